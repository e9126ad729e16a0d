/*
 * Implements CreateEmptyFile over the Win32 file API: CreateFileW makes or truncates the file, and
 * the handle is closed at once because only the file's presence matters.
 */
#include "EmptyFile.h"

#include <windows.h>

namespace bwica
{
EmptyFileResult CreateEmptyFile(const brenwick::BWWString& path)
{
    EmptyFileResult result;
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        // Read at once, before another API call can replace the thread's last error; closeError
        // stays 0 because no handle was opened.
        result.createError = ::GetLastError();
        return result;
    }
    if (!::CloseHandle(file))
        result.closeError = ::GetLastError();
    return result;
}
} // namespace bwica
