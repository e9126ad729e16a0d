#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <map>
#include <memory>

class VirtualAudioDeviceType;

// The devices behind the virtual audio device type, shared by the types it makes and the test
// that drives them. The open device renders when the test steps it, or on a thread of its own
// while free-running, so that callbacks keep coming while the message thread waits.
class VirtualAudioHost : private juce::Thread
{
public:
    struct Settings
    {
        juce::StringArray outputNames { "Speakers (Virtual)", "Sample (Ravix Virtual)", "Reserved (Ravix Virtual)" };
        juce::StringArray inputNames { "Speakers (Virtual)", "Sample (Ravix Virtual)", "Reserved (Ravix Virtual)" };
        double sampleRate = 48000.0;
        int blockSize = 512;
        int inputChannels = 2;
        int outputChannels = 2;
        // Devices whose opening fails.
        juce::StringArray refusingDevices;
    };

    // Sample of an input channel at a frame counted from the opening of the device.
    using InputSignal = std::function<float (int channel, juce::int64 frame)>;

    explicit VirtualAudioHost (juce::String typeName);
    ~VirtualAudioHost() override;

    // A new device type over this host, for a device manager's list of types.
    std::unique_ptr<juce::AudioIODeviceType> createType();
    const juce::String& getTypeName() const { return typeName; }

    Settings getSettings() const;
    // Takes effect at the next opening; the types hear of a changed list of names.
    void setSettings (const Settings& newSettings);
    // Tells every type's listeners that the device list changed.
    void announceDeviceListChange();

    void setInput (InputSignal signal);
    static InputSignal silence();
    static InputSignal tone (double frequency, float amplitude, double sampleRate, juce::int64 startFrame = 0);

    // Renders blocks on the caller's thread; false without an open, started device.
    bool step (int blocks = 1);
    void startFreeRunning();
    void stopFreeRunning();

    // The output rendered since the last take (channels as the device has them).
    juce::AudioBuffer<float> takeCapture();
    juce::String getOpenDeviceName() const;
    int getOpenAttempts (const juce::String& deviceName) const;
    // How often a type of this host listed its devices (a system's scan is slow).
    int getScans() const;

    // For the devices of the types.
    bool open (const juce::String& outputName, const juce::String& inputName);
    void close();
    void setCallback (juce::AudioIODeviceCallback* callback);
    void registerType (VirtualAudioDeviceType* type);
    void unregisterType (VirtualAudioDeviceType* type);
    void countScan();

private:
    void run() override;
    void renderBlock();

    const juce::String typeName;
    mutable juce::CriticalSection lock;
    Settings settings;
    InputSignal input = silence();
    juce::String openOutput;
    bool isOpen = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::int64 frame = 0;
    juce::AudioBuffer<float> capture;
    int capturedFrames = 0;
    std::map<juce::String, int> openAttempts;
    int scans = 0;
    juce::Array<VirtualAudioDeviceType*> types;
};
