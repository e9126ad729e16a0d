/*
 * Asks the system in two steps whether a path is a disk file, and flushes through a handle opened
 * just for that.
 */
#include "RegularFile.h"

#include <windows.h>

bool RegularFile::isRegular (const juce::File& file)
{
    const auto path = file.getFullPathName().toWideCharPointer();
    const auto attributes = GetFileAttributesW (path);
    // Folders and missing paths are turned away here, before anything is opened.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    // Reserved names ("CON", "NUL") and pipes pass the attribute test; only a disk file has a disk type.
    const auto handle = CreateFileW (path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool onDisk = GetFileType (handle) == FILE_TYPE_DISK;
    CloseHandle (handle);
    return onDisk;
}

bool RegularFile::flushToDisk (const juce::File& file)
{
    // FlushFileBuffers needs a handle with write access, so a read-only file gives false.
    // OPEN_EXISTING keeps a missing file missing, and the sharing flags let others go on using the
    // file meanwhile.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = FlushFileBuffers (handle) != 0;
    CloseHandle (handle);
    return flushed;
}
