#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

// Starts a downloaded installer, without arguments, only when its checks pass on the very file
// that is started: the file is opened and held (no one may write to it) from the first byte read
// until the start has returned.
class InstallerLauncher
{
public:
    enum class Outcome
    {
        started,
        missing,
        refused,
        startFailed
    };

    // Gets the installer's bytes as read through the held file.
    using ContentCheck = std::function<bool (const juce::MemoryBlock& bytes)>;
    // Gets the platform's handle of the held file.
    using SignatureCheck = std::function<bool (void* heldFile, const juce::File& installer)>;

    static Outcome start (const juce::File& installer, const ContentCheck& contentTrusted,
                          const SignatureCheck& signatureTrusted);

    // One file that must pass its checks before something is started; a missing signature
    // check means the content alone decides.
    struct HeldFile
    {
        juce::File file;
        ContentCheck contentTrusted;
        SignatureCheck signatureTrusted;
    };

    // Opens and holds every file (no one may write to it), checks each on the held file, and
    // only when all pass calls startProgram, while they are still held. startFailed when
    // startProgram returns false.
    static Outcome startWhileHeld (const std::vector<HeldFile>& files, const std::function<bool()>& startProgram);

    // Opens a program or script through the shell with the arguments, without waiting for it;
    // false when the shell could not start it. The POSIX stand-in records "<path> <arguments>"
    // with the recorded starts and starts nothing.
    static bool openThroughShell (const juce::File& program, const juce::String& arguments);

    // Where no installer can run (the POSIX stand-in): the installers that would have been
    // started, in order; nothing is started.
    static juce::StringArray getRecordedStarts();
    static void clearRecordedStarts();
};
