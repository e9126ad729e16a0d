/*
 * Reads the exit code out of one XML result file and reduces the codes of several packages to a
 * single one. LoadResult walks the document in a fixed order, root element, format version, then
 * the one ExitCode element, and returns at the first thing that does not fit.
 * ProcessTaskResultList works on plain numbers and knows nothing of the XML, so its codes can be
 * collected over several LoadResult calls. No state is kept between calls.
 */
#include "TaskResults.h"

#include "installer/support/BWXmlDocument.h"
#include "InstallerLog.h"
#include "ResultCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using brenwick::BWSTATUS;

namespace bwica
{
namespace
{
constexpr uint32_t kImplementedMajor = 1;
// LoadResult does not compare the minor version: it is unsigned and so cannot be below 0. A higher
// value here would need a test of its own there.
constexpr uint32_t kImplementedMinor = 0;
constexpr uint32_t kDeclined = 7;

// The codes the reduction knows, highest rank first.
constexpr uint32_t kReductionOrder[] = {9, 8, 19, 20, 21, 18, 10, 11, 12, 13, 16, 17, 2, 1};

// Refuses 3 to 6, 14, 15 and whatever is above 21. Each accepted code except 0 and 7 also stands
// in kReductionOrder; one added only here would get no rank and could end as Success.
bool IsAcceptedCode(uint32_t code)
{
    return code <= 2 || (code >= 7 && code <= 13) || (code >= 16 && code <= 21);
}

// The runner's numbers are read as C's "%u" reads them: blanks skipped, the leading digits
// taken, whatever follows ignored.
bool ReadUnsigned(const char* text, uint32_t& value)
{
    // "12abc" gives 12, "abc" fails. value is written only on success.
    unsigned int number = 0;
    if (text == nullptr || std::sscanf(text, "%u", &number) != 1)
        return false;
    value = number;
    return true;
}

const tinyxml2::XMLElement* FindRoot(const tinyxml2::XMLDocument& document)
{
    for (const tinyxml2::XMLElement* element = document.FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        // Takes the first top-level element of that name, so other elements before it do no harm.
        if (std::strcmp(element->Name(), kTaskResultRootName) == 0)
            return element;
    }
    return nullptr;
}

BWSTATUS ReadVersion(const tinyxml2::XMLElement& root, const char* name, uint32_t& value)
{
    const char* text = root.Attribute(name);
    BWSTATUS status = 0;
    if (text == nullptr)
        status = brenwick::BWSTATUS_NOT_FOUND;
    else if (!ReadUnsigned(text, value))
        status = brenwick::BWSTATUS_INVALID_FORMAT;
    if (status != 0)
        LogError(status, "Failed with {} to get attribute '{}' of the root.", status, name);
    return status;
}

BWSTATUS ReadExitCodeValue(const tinyxml2::XMLElement* element, uint32_t& value)
{
    if (element == nullptr)
        return brenwick::BWSTATUS_NOT_OPENED;
    const tinyxml2::XMLNode* content = element->FirstChild();
    if (content == nullptr)
        return brenwick::BWSTATUS_NO_DATA;
    // The element must hold one text node and nothing else: "2" passes, but "2" followed by an XML
    // comment or a nested element is refused.
    if (content->NextSibling() != nullptr || content->ToText() == nullptr || !ReadUnsigned(content->Value(), value))
        return brenwick::BWSTATUS_INVALID_FORMAT;
    return 0;
}
} // namespace

// The pointers belong to the XML document and are valid only as long as it lives.
BWSTATUS GetChildElements(const tinyxml2::XMLElement* element, const char* name,
                          std::vector<const tinyxml2::XMLElement*>& children)
{
    children.clear();
    if (element == nullptr)
        return brenwick::BWSTATUS_NOT_OPENED;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(name); child != nullptr;
         child = child->NextSiblingElement(name))
        children.push_back(child);
    return 0;
}

BWSTATUS LoadResult(uint32_t& exitCode, const brenwick::BWWString& path)
{
    Log("Loading result file '{}'", path);
    brenwick::BWXmlDocument document;
    const BWSTATUS loaded = document.LoadContentFromFile(path.c_str());
    if (loaded != 0)
    {
        LogError(loaded, "LoadContentFromFile failed with {} for file '{}'.", loaded, path);
        return loaded;
    }

    const tinyxml2::XMLElement* root = FindRoot(document.document());
    if (root == nullptr)
    {
        LogError(brenwick::BWSTATUS_INVALID_FORMAT, "No root element '{}' found.", kTaskResultRootName);
        return brenwick::BWSTATUS_INVALID_FORMAT;
    }

    uint32_t major = 0;
    uint32_t minor = 0;
    if (const BWSTATUS status = ReadVersion(*root, "FormatVersionMajor", major); status != 0)
        return status;
    if (const BWSTATUS status = ReadVersion(*root, "FormatVersionMinor", minor); status != 0)
        return status;
    if (major != kImplementedMajor)
    {
        LogError(brenwick::BWSTATUS_INVALID_FORMAT,
                 "XML result file format version is {}.{}. Implemented version is {}.{}. File major version must be "
                 "identical. File minor version must be greater than or equal.",
                 major, minor, kImplementedMajor, kImplementedMinor);
        return brenwick::BWSTATUS_INVALID_FORMAT;
    }
    Log("XML result file format version is {}.{}. Implemented version is {}.{}.", major, minor, kImplementedMajor,
        kImplementedMinor);

    std::vector<const tinyxml2::XMLElement*> exitCodes;
    if (const BWSTATUS status = GetChildElements(root, "ExitCode", exitCodes); status != 0)
    {
        const BWSTATUS form = HResultForm(status);
        LogError(form, "GetChildElements failed with {} to get exit code elements.", form);
        return form;
    }
    // front() below needs exactly this check. With two elements it would be unclear which code
    // counts.
    if (exitCodes.size() != 1)
    {
        LogError(brenwick::BWSTATUS_INVALID_FORMAT, "Expected 1 element for exit code, found {}.", exitCodes.size());
        return brenwick::BWSTATUS_INVALID_FORMAT;
    }

    // Failures before this point leave the caller's value untouched, later ones leave 0, which is
    // also the success code. Only the returned status tells them apart.
    exitCode = 0;
    if (const BWSTATUS status = ReadExitCodeValue(exitCodes.front(), exitCode); status != 0)
    {
        LogError(status, "GetValue failed with {} to get exit code.", status);
        return status;
    }
    return 0;
}

uint32_t ProcessTaskResultList(const std::vector<uint32_t>& codes)
{
    // Has to come before the kDeclined test: all_of is true for an empty list, so without this
    // line an empty list would yield 7 instead of Success.
    if (std::all_of(codes.begin(), codes.end(), [](uint32_t code) { return code == 0; }))
        return SetupResult::Success;
    // One unknown code outweighs every ranked one: {2, 5} gives 3.
    for (const uint32_t code : codes)
    {
        if (!IsAcceptedCode(code))
        {
            Log("Result code {} for a package of the task detected. This is handled as error.", code);
            return SetupResult::Error;
        }
    }
    if (std::all_of(codes.begin(), codes.end(), [](uint32_t code) { return code == kDeclined; }))
        return kDeclined;
    // The place in the table decides, not the number: {2, 18} gives 18, {20, 19} gives 19. 7 has
    // no rank, so {7, 2} gives 2.
    for (const uint32_t ranked : kReductionOrder)
    {
        if (std::find(codes.begin(), codes.end(), ranked) != codes.end())
            return ranked;
    }
    // Reached when the list mixes 0 and 7 and holds nothing else.
    return SetupResult::Success;
}
} // namespace bwica
