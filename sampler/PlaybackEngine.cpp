#include "PlaybackEngine.h"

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
