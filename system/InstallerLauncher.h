#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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

    // Where no installer can run (the POSIX stand-in): the installers that would have been
    // started, in order; nothing is started.
    static juce::StringArray getRecordedStarts();
    static void clearRecordedStarts();
};
