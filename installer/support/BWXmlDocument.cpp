/*
 * Loads a tinyxml2 document from a file or a string and saves it again, turning C runtime and
 * parser failures into status codes. All methods work on the one document_ member, so a load
 * replaces what an earlier one left there. Saving can change the document too, since a missing
 * declaration is inserted into it.
 */
#include "BWXmlDocument.h"

#include "BWScopedHandle.h"

#include <cerrno>

namespace brenwick
{

namespace
{
// The text between the declaration's brackets; tinyxml2 writes the brackets itself.
constexpr const char* kDeclaration = "xml version=\"1.0\" encoding=\"UTF-8\"";
}

BWXmlDocument::BWXmlDocument()
    : document_(true, tinyxml2::PRESERVE_WHITESPACE)
{}

BWXmlDocument::~BWXmlDocument() = default;

BWSTATUS BWXmlDocument::LoadContentFromFile(const BWWChar* path)
{
    // Cleared so that the number of an earlier failure is not reported for this open.
    errno = 0;
    BWScopedCrtFile file(path != nullptr ? BWOpenFileStream(path, "rb", BWShareMode::DenyNone) : nullptr);
    if (!file.IsSet())
        return BWStatusFromErrno(path != nullptr ? errno : EINVAL);
    if (document_.LoadFile(file.Get()) != tinyxml2::XML_SUCCESS)
        return BWSTATUS_READ_FILE_FAILED;
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWXmlDocument::LoadContentFromString(const char* text)
{
    // Done before the check, so a null or empty text also leaves no old content behind.
    document_.Clear();
    if (text == nullptr || *text == 0)
        return BWSTATUS_INVALID_DATA;
    if (document_.Parse(text) != tinyxml2::XML_SUCCESS)
    {
        document_.Clear();
        return BWSTATUS_INVALID_DATA;
    }
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWXmlDocument::SaveContentToFile(const BWWChar* path, BWShareMode share)
{
    errno = 0;
    BWScopedCrtFile file(path != nullptr ? BWOpenFileStream(path, "wb", share) : nullptr);
    if (!file.IsSet())
        return BWStatusFromErrno(path != nullptr ? errno : EINVAL);
    // One declaration only, however often the document is saved.
    const tinyxml2::XMLNode* first = document_.FirstChild();
    if (first == nullptr || first->ToDeclaration() == nullptr)
        document_.InsertFirstChild(document_.NewDeclaration(kDeclaration));
    // False asks for the indented form instead of the compact one.
    if (document_.SaveFile(file.Get(), false) != tinyxml2::XML_SUCCESS)
        return BWSTATUS_WRITE_FILE_FAILED;
    // Write errors surface when the buffered stream is flushed.
    if (std::fflush(file.Get()) != 0 || std::ferror(file.Get()))
        return BWSTATUS_WRITE_FILE_FAILED;
    return BWSTATUS_SUCCESS;
}

} // namespace brenwick
