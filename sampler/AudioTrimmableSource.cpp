#include "AudioTrimmableSource.h"

#include "AudioTrack.h"

AudioTrimmableSource::AudioTrimmableSource (float startSeconds, float endSeconds)
    : startTime (startSeconds), endTime (endSeconds), fadeInEnd (startSeconds), fadeOutStart (endSeconds)
{
    finished.addListener (this);
}

AudioTrimmableSource::~AudioTrimmableSource()
{
    finished.removeListener (this);
    setSource (nullptr);
}

double AudioTrimmableSource::getLength() const
{
    return getTotalLength() > 0 ? getLengthInSeconds() : 0.0;
}

void AudioTrimmableSource::setStartPosition (float percent)
{
    startTime = (float) (percent / 100.0 * getLength());
    fadeInEnd = startTime + fadeInSeconds;
    if (getLength() > 0.0)
        setPosition (startTime);
}

void AudioTrimmableSource::setEndPosition (float percent)
{
    endTime = (float) (percent / 100.0 * getLength());
}

void AudioTrimmableSource::setFadeOutStartPosition (float percent)
{
    fadeOutStart = juce::jmin ((float) (percent / 100.0 * getLength()), endTime.load());
}

void AudioTrimmableSource::setGain (float newGain)
{
    gain = juce::jlimit (0.0f, 2.0f, newGain);
}

void AudioTrimmableSource::play()
{
    // Both under the lock: a block rendered between the two would find the transport stopped
    // with "finished" clear, and mark the new play finished before it sounds.
    const juce::ScopedLock sl (lock);
    start();
    finished = false;
}

void AudioTrimmableSource::requestStop()
{
    const juce::ScopedLock sl (lock);
    finished = true;
}

void AudioTrimmableSource::setSourceLocked (juce::PositionableAudioSource* newSource, double newSourceSampleRate)
{
    const juce::ScopedLock sl (lock);
    playedSource = newSource;
    playedSourceRate = newSourceSampleRate;
    applySource();
}

void AudioTrimmableSource::setSourceLocked (AudioTrack* newTrack)
{
    const juce::ScopedLock sl (lock);
    track = newTrack;
    playedSource = newTrack != nullptr ? newTrack->getReaderSource() : nullptr;
    playedSourceRate = newTrack != nullptr ? newTrack->sampleRate : 0.0;
    applySource();
}

void AudioTrimmableSource::applySource()
{
    // A source at the output rate is read directly: the transport's resampler reads a few
    // samples ahead, which would shift every trim and fade by them.
    const bool sameRate = outputRate > 0.0 && juce::approximatelyEqual (playedSourceRate, outputRate);
    setSource (playedSource, 0, nullptr, sameRate ? 0.0 : playedSourceRate);
}

void AudioTrimmableSource::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    const bool rateChanged = ! juce::approximatelyEqual (newSampleRate, outputRate);
    outputRate = newSampleRate;
    AudioTransportSource::prepareToPlay (samplesPerBlockExpected, newSampleRate);
    if (rateChanged && playedSource != nullptr)
    {
        const juce::ScopedLock sl (lock);
        applySource();
    }
}

bool AudioTrimmableSource::isFinished() const
{
    const juce::ScopedLock sl (lock);
    return (bool) finished.getValue();
}

void AudioTrimmableSource::markFinished()
{
    // The listener hears of it asynchronously, on the message thread.
    finished = true;
}

float AudioTrimmableSource::gainAt (double time) const
{
    // Sample times are products of a sample index and the sample duration: a sample that
    // falls on the end within rounding is past it.
    constexpr double roundingOfSampleTimes = 1.0e-9;
    if (time >= endTime - roundingOfSampleTimes)
        return 0.0f;
    double result = gain;
    if (fadeInEnd > startTime && time < fadeInEnd)
        result *= juce::jmax (0.0, time - startTime) / (fadeInEnd - startTime);
    if (endTime > fadeOutStart && time > fadeOutStart)
        result *= (endTime - time) / (endTime - fadeOutStart);
    return (float) result;
}

void AudioTrimmableSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& block)
{
    const juce::ScopedLock sl (lock);
    // The block's gains follow the time of its first sample.
    const double blockStart = getCurrentPosition();
    AudioTransportSource::getNextAudioBlock (block);

    const auto totalSamples = getTotalLength();
    const double length = getLength();
    if ((bool) finished.getValue() || ! isPlaying() || totalSamples <= 0 || length <= 0.0)
    {
        // Stopped by itself at the end of the source, or nothing to play.
        block.clearActiveBufferRegion();
        if (! (bool) finished.getValue())
            markFinished();
        return;
    }

    const double secondsPerSample = length / (double) totalSamples;
    auto& buffer = *block.buffer;
    for (int i = 0; i < block.numSamples; ++i)
    {
        const float sampleGain = gainAt (blockStart + i * secondsPerSample);
        if (sampleGain == 1.0f)
            continue;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, block.startSample + i,
                              buffer.getSample (channel, block.startSample + i) * sampleGain);
    }

    if (gainAt (blockStart + block.numSamples * secondsPerSample) <= 0.0f)
        markFinished();
}

void AudioTrimmableSource::valueChanged (juce::Value& value)
{
    if (! value.refersToSameSourceAs (finished) || ! isFinished())
        return;
    // Waits until the audio thread has seen the stop.
    stop();
    if (getLength() > 0.0)
        setPosition (startTime);
}
