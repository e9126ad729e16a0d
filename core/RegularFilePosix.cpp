/*
 * Looks up the file type with stat, which follows links, and flushes through a short-lived
 * descriptor.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RegularFile::isRegular (const juce::File& file)
{
    struct stat info
    {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool RegularFile::flushToDisk (const juce::File& file)
{
    // Reading rights are enough for fsync, and without O_CREAT a missing file fails here.
    const int descriptor = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = fsync (descriptor) == 0;
    close (descriptor);
    return flushed;
}
