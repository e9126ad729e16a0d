/*
 * Opens and checks files one after another, keeps them all open while the caller's start function
 * runs, then closes them. The first file that cannot be opened or fails a check ends the run
 * before anything starts.
 */
#include "InstallerLauncher.h"

InstallerLauncher::Outcome InstallerLauncher::startWhileHeld (const std::vector<HeldFile>& files,
                                                              const std::function<bool()>& startProgram)
{
    std::vector<void*> held;
    const auto release = [&held] {
        for (auto* heldFile : held)
            closeHeld (heldFile);
    };
    for (const auto& entry : files)
    {
        auto* heldFile = openHeld (entry.file);
        if (heldFile == nullptr)
        {
            release();
            return Outcome::missing;
        }
        // Added before the checks, so release also closes a file that fails them.
        held.push_back (heldFile);
        juce::MemoryBlock bytes;
        if (! readHeld (heldFile, bytes) || ! entry.contentTrusted (bytes)
            || (entry.signatureTrusted && ! entry.signatureTrusted (heldFile, entry.file)))
        {
            release();
            return Outcome::refused;
        }
    }
    const bool started = startProgram();
    release();
    return started ? Outcome::started : Outcome::startFailed;
}
