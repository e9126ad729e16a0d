/*
 * Takes the place of audio hardware: it computes input blocks from a signal function, passes them
 * to the current callback and appends the callback's output to a capture. Blocks are rendered by
 * step() on the caller's thread or by run() on the host's own. Both hold the lock for a whole
 * block, so settings, signal, callback and capture change only between blocks. Rendering needs a
 * callback, which a device sets after opening and which close() removes.
 */
#include "VirtualAudioHost.h"

#include "VirtualAudioDeviceType.h"

VirtualAudioHost::VirtualAudioHost (juce::String name)
    : juce::Thread ("Virtual audio device"), typeName (std::move (name))
{}

VirtualAudioHost::~VirtualAudioHost()
{
    // The thread uses the members, so it has to end before they are destroyed.
    stopFreeRunning();
}

std::unique_ptr<juce::AudioIODeviceType> VirtualAudioHost::createType()
{
    return std::make_unique<VirtualAudioDeviceType> (*this);
}

VirtualAudioHost::Settings VirtualAudioHost::getSettings() const
{
    const juce::ScopedLock sl (lock);
    return settings;
}

void VirtualAudioHost::setSettings (const Settings& newSettings)
{
    {
        // The lock covers just the assignment, so listeners that react slowly don't hold up
        // rendering.
        const juce::ScopedLock sl (lock);
        settings = newSettings;
    }
    announceDeviceListChange();
}

void VirtualAudioHost::announceDeviceListChange()
{
    for (auto* type : types)
        type->announceDeviceListChange();
}

void VirtualAudioHost::setInput (InputSignal signal)
{
    // The signal must be callable, since renderBlock() calls it without a check. It takes over
    // from the next block, and the frame count runs on.
    const juce::ScopedLock sl (lock);
    input = std::move (signal);
}

VirtualAudioHost::InputSignal VirtualAudioHost::silence()
{
    return [] (int, juce::int64) { return 0.0f; };
}

VirtualAudioHost::InputSignal VirtualAudioHost::tone (double frequency, float amplitude, double sampleRate,
                                                      juce::int64 startFrame)
{
    // The values are captured by copy, because the function outlives this call. The phase starts
    // at startFrame: 12000 Hz at a rate of 48000 reaches the full amplitude one frame later. All
    // channels get the same signal.
    return [=] (int, juce::int64 at) {
        if (at < startFrame)
            return 0.0f;
        return amplitude
               * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) (at - startFrame)
                                   / sampleRate);
    };
}

bool VirtualAudioHost::step (int blocks)
{
    for (int i = 0; i < blocks; ++i)
    {
        // Taken anew for each block, so another thread can stop the device in between. The result
        // is then false even though earlier blocks were rendered.
        const juce::ScopedLock sl (lock);
        if (callback == nullptr)
            return false;
        renderBlock();
    }
    return true;
}

void VirtualAudioHost::startFreeRunning()
{
    startThread();
}

void VirtualAudioHost::stopFreeRunning()
{
    // Signals the thread, which also wakes it from its wait, and gives it up to 2000 ms to finish
    // its block.
    stopThread (2000);
}

void VirtualAudioHost::run()
{
    while (! threadShouldExit())
    {
        int blockMs = 10;
        {
            const juce::ScopedLock sl (lock);
            if (callback != nullptr)
                renderBlock();
            // 512 frames at 48000 Hz last 10.67 ms, which rounds to 11.
            blockMs = juce::roundToInt (1000.0 * settings.blockSize / settings.sampleRate);
        }
        // Waits outside the lock so that other threads can get in. The minimum of 1 ms keeps very
        // short blocks, which round to 0, from making the loop spin.
        wait (juce::jmax (1, blockMs));
    }
}

// The caller must hold the lock and have checked that the callback is not null.
void VirtualAudioHost::renderBlock()
{
    const int frames = settings.blockSize;
    const int ins = settings.inputChannels;
    const int outs = settings.outputChannels;
    // One channel is allocated even when there are none, but the callback is told the true count.
    juce::AudioBuffer<float> inputs (juce::jmax (1, ins), frames);
    for (int channel = 0; channel < ins; ++channel)
        for (int i = 0; i < frames; ++i)
            inputs.setSample (channel, i, input (channel, frame + i));
    juce::AudioBuffer<float> outputs (juce::jmax (1, outs), frames);
    // A new buffer holds undefined samples; clearing it makes channels that the callback leaves
    // alone count as silence.
    outputs.clear();

    callback->audioDeviceIOCallbackWithContext (inputs.getArrayOfReadPointers(), ins, outputs.getArrayOfWritePointers(),
                                                outs, frames, {});
    frame += frames;

    // Doubling keeps copying rare: with 1024 frames stored and full, a block of 512 grows the
    // buffer to 2048, not 1536. Earlier frames are kept.
    if (capture.getNumSamples() < capturedFrames + frames || capture.getNumChannels() != outputs.getNumChannels())
        capture.setSize (outputs.getNumChannels(), juce::jmax (capturedFrames + frames, 2 * capture.getNumSamples()),
                         true, true);
    for (int channel = 0; channel < outputs.getNumChannels(); ++channel)
        capture.copyFrom (channel, capturedFrames, outputs, channel, 0, frames);
    capturedFrames += frames;
}

juce::AudioBuffer<float> VirtualAudioHost::takeCapture()
{
    const juce::ScopedLock sl (lock);
    juce::AudioBuffer<float> taken (juce::jmax (1, capture.getNumChannels()), capturedFrames);
    for (int channel = 0; channel < capture.getNumChannels(); ++channel)
        taken.copyFrom (channel, 0, capture, channel, 0, capturedFrames);
    // Only the count is reset; the buffer keeps its size for later blocks, and the input signal's
    // frame count is untouched.
    capturedFrames = 0;
    return taken;
}

juce::String VirtualAudioHost::getOpenDeviceName() const
{
    const juce::ScopedLock sl (lock);
    return isOpen ? openOutput : juce::String();
}

int VirtualAudioHost::getOpenAttempts (const juce::String& deviceName) const
{
    const juce::ScopedLock sl (lock);
    // A lookup with find adds no entry for names that were never tried.
    const auto found = openAttempts.find (deviceName);
    return found != openAttempts.end() ? found->second : 0;
}

int VirtualAudioHost::getScans() const
{
    const juce::ScopedLock sl (lock);
    return scans;
}

void VirtualAudioHost::countScan()
{
    const juce::ScopedLock sl (lock);
    ++scans;
}

bool VirtualAudioHost::open (const juce::String& outputName, const juce::String& inputName)
{
    const juce::ScopedLock sl (lock);
    // Counted before the refusal, so failed attempts are included. The key is the output name,
    // which is empty for an input-only device.
    ++openAttempts[outputName];
    if (settings.refusingDevices.contains (outputName) || settings.refusingDevices.contains (inputName))
        return false;
    openOutput = outputName;
    isOpen = true;
    // Restarts the input signal, while frames already captured stay until they are taken.
    frame = 0;
    return true;
}

void VirtualAudioHost::close()
{
    const juce::ScopedLock sl (lock);
    isOpen = false;
    callback = nullptr;
}

void VirtualAudioHost::setCallback (juce::AudioIODeviceCallback* newCallback)
{
    const juce::ScopedLock sl (lock);
    callback = newCallback;
}

void VirtualAudioHost::registerType (VirtualAudioDeviceType* type)
{
    types.addIfNotAlreadyThere (type);
}

void VirtualAudioHost::unregisterType (VirtualAudioDeviceType* type)
{
    types.removeFirstMatchingValue (type);
}
