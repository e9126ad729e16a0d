/*
 * Declares a JUCE device type that lists and creates devices from names copied out of a
 * VirtualAudioHost at each scan.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class VirtualAudioHost;

// A device type whose devices are the virtual host's named devices.
class VirtualAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit VirtualAudioDeviceType (VirtualAudioHost& host);
    ~VirtualAudioDeviceType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

    // The base class keeps its notifying method protected; this opens it to the host.
    void announceDeviceListChange() { callDeviceChangeListeners(); }

private:
    // Must outlive this object, whose destructor still calls it.
    VirtualAudioHost& host;
    // Both lists are empty until scanForDevices() runs.
    juce::StringArray outputNames;
    juce::StringArray inputNames;
};
