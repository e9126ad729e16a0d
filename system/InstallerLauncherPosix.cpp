/*
 * Carries out the checks on open descriptors but replaces the launch itself with a note in a list.
 * Both start and openThroughShell add to that list, which is shared by the whole process and
 * guarded by one mutex; callers read or clear it through the static functions. A start is recorded
 * only after startWhileHeld has passed the file.
 */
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

// Appends until read reports the end with 0. The descriptor is then left at the end of the file,
// where a signature check receives it.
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

InstallerLauncher::Outcome InstallerLauncher::startWhileHeld (const std::vector<HeldFile>& files,
                                                              const std::function<bool()>& startProgram)
{
    std::vector<int> held;
    const auto release = [&held] {
        for (const int descriptor : held)
            ::close (descriptor);
    };
    for (const auto& entry : files)
    {
        // O_CLOEXEC keeps the descriptor from leaking into programs that startProgram may execute.
        const int descriptor = ::open (entry.file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
        {
            release();
            return Outcome::missing;
        }
        held.push_back (descriptor);
        juce::MemoryBlock bytes;
        // The check takes a void pointer, so it gets the address of this local, valid only during
        // the call.
        int heldFile = descriptor;
        if (! readWhole (descriptor, bytes) || ! entry.contentTrusted (bytes)
            || (entry.signatureTrusted && ! entry.signatureTrusted (&heldFile, entry.file)))
        {
            release();
            return Outcome::refused;
        }
    }
    const bool started = startProgram();
    release();
    return started ? Outcome::started : Outcome::startFailed;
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
    // trimEnd drops the separating space when there are no arguments.
    recordStart ((program.getFullPathName() + " " + arguments).trimEnd());
    return true;
}

juce::StringArray InstallerLauncher::getRecordedStarts()
{
    const std::lock_guard<std::mutex> locked (recordLock);
    // The copy is made while the lock is held.
    return recordedStarts;
}

void InstallerLauncher::clearRecordedStarts()
{
    const std::lock_guard<std::mutex> locked (recordLock);
    recordedStarts.clear();
}
