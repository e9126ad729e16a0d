// Stand-in for development builds: backslashes separate folders as on Windows, and errors
// are reported with the Windows codes the callers expect.
#include "EmptyFile.h"

#include "installer/support/BWUtfConversion.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace bwica
{
namespace
{
// A path that is not well-formed UTF-16 (a lone surrogate) names no file here: refused rather
// than created under another name.
bool Utf8Path(const brenwick::BWWString& path, std::string& out)
{
    if (brenwick::BWUtf16ToUtf8(path, out) != brenwick::BWSTATUS_SUCCESS)
        return false;
    for (char& c : out)
    {
        if (c == '\\')
            c = '/';
    }
    return true;
}

uint32_t WindowsError(int error)
{
    switch (error)
    {
        case ENOENT:
        case ENOTDIR:
            return 3; // ERROR_PATH_NOT_FOUND
        case EACCES:
        case EPERM:
        case EISDIR:
            return 5; // ERROR_ACCESS_DENIED
        default:
            return 31; // ERROR_GEN_FAILURE
    }
}
} // namespace

EmptyFileResult CreateEmptyFile(const brenwick::BWWString& path)
{
    EmptyFileResult result;
    std::string utf8;
    if (!Utf8Path(path, utf8))
    {
        result.createError = 123; // ERROR_INVALID_NAME
        return result;
    }
    const int file = ::open(utf8.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
    {
        result.createError = WindowsError(errno);
        return result;
    }
    if (::close(file) != 0)
        result.closeError = WindowsError(errno);
    return result;
}
} // namespace bwica
