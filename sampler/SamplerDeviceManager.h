#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

// The sampler's audio device manager. Its list of device types comes from one factory that a
// test replaces with a virtual type, so that no test opens a system audio device.
class SamplerDeviceManager : public juce::AudioDeviceManager
{
public:
    using TypeFactory = std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)>;

    // The type the engine scans for its device: "Windows Audio" on Windows, "ALSA" elsewhere.
    static juce::String scannedTypeName();

    // Used by every manager made afterwards; an empty factory restores the system's types.
    static void setTypeFactory (TypeFactory factory);

    // Makes the system's types and lists their devices on the calling thread; the next manager
    // made without a factory takes them instead of making and listing its own. Listing a
    // system's devices is slow, and a thread of its own can do it while the window is built.
    // Not on Windows, where the types are objects of the thread that made them.
    static void prepareTypesAhead();

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};
