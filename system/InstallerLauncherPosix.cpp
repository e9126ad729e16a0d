#include "InstallerLauncher.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace
{
std::mutex recordLock;
juce::StringArray recordedStarts;

bool readWhole (int descriptor, juce::MemoryBlock& bytes)
{
    char buffer[65536];
    for (;;)
    {
        const auto n = ::read (descriptor, buffer, sizeof (buffer));
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append (buffer, (size_t) n);
    }
}
} // namespace

InstallerLauncher::Outcome InstallerLauncher::start (const juce::File& installer, const ContentCheck& contentTrusted,
                                                     const SignatureCheck& signatureTrusted)
{
    const int descriptor = ::open (installer.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Outcome::missing;
    juce::MemoryBlock bytes;
    int heldFile = descriptor;
    const bool trusted = readWhole (descriptor, bytes) && contentTrusted (bytes)
                         && signatureTrusted (&heldFile, installer);
    if (trusted)
    {
        const std::lock_guard<std::mutex> locked (recordLock);
        recordedStarts.add (installer.getFullPathName());
    }
    ::close (descriptor);
    return trusted ? Outcome::started : Outcome::refused;
}

juce::StringArray InstallerLauncher::getRecordedStarts()
{
    const std::lock_guard<std::mutex> locked (recordLock);
    return recordedStarts;
}

void InstallerLauncher::clearRecordedStarts()
{
    const std::lock_guard<std::mutex> locked (recordLock);
    recordedStarts.clear();
}
