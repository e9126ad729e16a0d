#include "PlaybackEngine.h"

#include "core/Identifiers.h"

namespace
{
const char* const padNames[] { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight" };
const juce::StringArray bankNames { "sampleStackA", "sampleStackB", "sampleStackC" };
} // namespace

PlaybackEngine::~PlaybackEngine()
{
    stopTimer();
    deviceManager.closeAudioDevice();
}

void PlaybackEngine::setRootTree (std::shared_ptr<juce::ValueTree> root)
{
    rootTree = std::move (root);
}

void PlaybackEngine::closeAudioDevice()
{
    deviceManager.closeAudioDevice();
    ready = false;
    resumeTimerStarted = false;
}

void PlaybackEngine::startResumeTimer()
{
    if (resumeTimerStarted)
        return;
    startTimer (resumeDelayMs);
    resumeTimerStarted = true;
}

void PlaybackEngine::timerCallback()
{
    stopTimer();
    deviceManager.restartLastAudioDevice();
    ready = true;
}

void PlaybackEngine::handleSampleButton (int, int)
{}

void PlaybackEngine::requestDeleteSampleTracks (int pad)
{
    if (rootTree == nullptr || pad < 0 || pad > 3)
        return;
    auto requests = rootTree->getChildWithName (Ids::volatileTree);
    if (! requests.isValid())
        return;

    auto bank =
        rootTree->getChildWithName (Ids::selectedContext).getProperty ("selectedSampleStack", bankNames[0]).toString();
    if (! bankNames.contains (bank))
        bank = bankNames[0];
    // Removed first, so that a repeated request for the same pad still arrives as a change.
    requests.removeProperty ("deleteSampleTracksButtonName", nullptr);
    requests.setProperty ("deleteSampleTracksBankName", bank, nullptr);
    requests.setProperty ("deleteSampleTracksButtonName", padNames[pad], nullptr);
}
