// Stand-in for development builds: backslashes separate folders as on Windows, and errors
// are reported with the Windows codes the callers expect.
#include "EmptyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace bwica
{
namespace
{
std::string Utf8Path(const brenwick::BWWString& path)
{
    std::string out;
    for (size_t i = 0; i < path.size(); ++i)
    {
        uint32_t c = path[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < path.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (path[++i] - 0xDC00);
        if (c == '\\')
            out += '/';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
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
    const int file = ::open(Utf8Path(path).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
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
