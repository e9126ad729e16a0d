#include "InstallerLauncher.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace
{
std::mutex recordLock;
juce::StringArray recordedStarts;

void recordStart (const juce::String& commandLine)
{
    const std::lock_guard<std::mutex> locked (recordLock);
    recordedStarts.add (commandLine);
}

} // namespace

// The held file is a pointer to its descriptor.
void* InstallerLauncher::openHeld (const juce::File& file)
{
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    return descriptor < 0 ? nullptr : new int (descriptor);
}

bool InstallerLauncher::readHeld (void* heldFile, juce::MemoryBlock& bytes)
{
    const int descriptor = *static_cast<int*> (heldFile);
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

void InstallerLauncher::closeHeld (void* heldFile)
{
    auto* descriptor = static_cast<int*> (heldFile);
    ::close (*descriptor);
    delete descriptor;
}

InstallerLauncher::Outcome InstallerLauncher::start (const juce::File& installer, const ContentCheck& contentTrusted,
                                                     const SignatureCheck& signatureTrusted)
{
    return startWhileHeld ({ { installer, contentTrusted, signatureTrusted } }, [&installer] {
        recordStart (installer.getFullPathName());
        return true;
    });
}

bool InstallerLauncher::openThroughShell (const juce::File& program, const juce::String& arguments)
{
    recordStart ((program.getFullPathName() + " " + arguments).trimEnd());
    return true;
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
