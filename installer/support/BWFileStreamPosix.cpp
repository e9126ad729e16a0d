#include "BWFileStream.h"
#include "BWUtfConversion.h"

#include <cerrno>
#include <string>

namespace brenwick
{

// POSIX has no sharing restrictions on open files; the mode is accepted and ignored. A path
// that is not well-formed UTF-16 names no file here.
std::FILE* BWOpenFileStream(const BWWChar* path, const char* mode, BWShareMode)
{
    std::string utf8;
    if (BWUtf16ToUtf8(path, utf8) != BWSTATUS_SUCCESS)
    {
        errno = EILSEQ;
        return nullptr;
    }
    return std::fopen(utf8.c_str(), mode);
}

} // namespace brenwick
