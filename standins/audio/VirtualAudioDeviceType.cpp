/*
 * Offers the named devices of a shared VirtualAudioHost to JUCE, which can list, create, open and
 * start them. A scan copies the names from the host, and createDevice accepts names from that
 * copy. The device it makes renders nothing itself: it passes opening, closing and its callback on
 * to the host, which calls the callback for each block. A device has to be opened before start has
 * an effect, and the host must outlive both the type and its devices.
 */
#include "VirtualAudioDeviceType.h"

#include "VirtualAudioHost.h"

namespace
{
// Channel counts, sample rate and block size are answered from a copy of the settings taken at
// construction, so later changes to the host's settings show in the answers of newly created
// devices.
class VirtualAudioDevice : public juce::AudioIODevice
{
public:
    VirtualAudioDevice (VirtualAudioHost& hostToUse, const juce::String& ofType, const juce::String& outputName,
                        const juce::String& inputName)
        : AudioIODevice (outputName.isNotEmpty() ? outputName : inputName, ofType), host (hostToUse),
          output (outputName), input (inputName), settings (hostToUse.getSettings())
    {}

    // Ends playback and releases the host while the members that close() uses still exist.
    ~VirtualAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return channelNames (settings.outputChannels); }
    juce::StringArray getInputChannelNames() override
    {
        // Without an input name the device reports no inputs, whatever the settings say, and
        // open() then clears every requested input bit below 64.
        return input.isNotEmpty() ? channelNames (settings.inputChannels) : juce::StringArray();
    }
    juce::Array<double> getAvailableSampleRates() override { return { settings.sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { settings.blockSize }; }
    int getDefaultBufferSize() override { return settings.blockSize; }

    // The requested rate and block size are ignored, because the device offers exactly one of
    // each. An empty string means success.
    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double,
                       int) override
    {
        close();
        if (! host.open (output, input))
            return "The device refused to open";
        activeInputs = inputChannels;
        // Drops requested channels that don't exist. With 2 inputs this clears bits 2 to 65, so a
        // request of binary 1111 becomes 0011.
        activeInputs.setRange (getInputChannelNames().size(), 64, false);
        activeOutputs = outputChannels;
        activeOutputs.setRange (settings.outputChannels, 64, false);
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        // The host is shared, so a device that never opened must not close it under another one.
        if (opened)
            host.close();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (! opened || newCallback == nullptr)
            return;
        // The callback has to be prepared before the host knows it: a free-running host may render
        // a block as soon as setCallback returns.
        newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
        host.setCallback (newCallback);
    }

    void stop() override
    {
        if (callback == nullptr)
            return;
        // The host holds its lock while rendering, so once this returns to another thread no block
        // is still using the callback, and it can be told that the device stopped.
        host.setCallback (nullptr);
        // The member is cleared before the call, so isPlaying() is already false inside
        // audioDeviceStopped() and a nested stop() returns at once.
        std::exchange (callback, nullptr)->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return settings.blockSize; }
    double getCurrentSampleRate() override { return settings.sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    // Names count from one: a count of 2 gives "Channel 1" and "Channel 2", and zero gives an
    // empty list.
    static juce::StringArray channelNames (int count)
    {
        juce::StringArray names;
        for (int i = 0; i < count; ++i)
            names.add ("Channel " + juce::String (i + 1));
        return names;
    }

    VirtualAudioHost& host;
    const juce::String output;
    const juce::String input;
    const VirtualAudioHost::Settings settings;
    juce::BigInteger activeInputs;
    juce::BigInteger activeOutputs;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
};
} // namespace

VirtualAudioDeviceType::VirtualAudioDeviceType (VirtualAudioHost& hostToUse)
    : AudioIODeviceType (hostToUse.getTypeName()), host (hostToUse)
{
    // The host keeps a plain pointer for announcing list changes, which is why the destructor has
    // to take it out again.
    host.registerType (this);
}

VirtualAudioDeviceType::~VirtualAudioDeviceType()
{
    host.unregisterType (this);
}

void VirtualAudioDeviceType::scanForDevices()
{
    host.countScan();
    const auto settings = host.getSettings();
    outputNames = settings.outputNames;
    // Without input channels no input names are listed, so createDevice refuses any input name.
    inputNames = settings.inputChannels > 0 ? settings.inputNames : juce::StringArray();
}

juce::StringArray VirtualAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputNames : outputNames;
}

int VirtualAudioDeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int VirtualAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
}

juce::AudioIODevice* VirtualAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                           const juce::String& inputDeviceName)
{
    // An empty name means that this side is not wanted and passes the check. Before the first scan
    // both lists are empty, so any other name gives null.
    if (outputDeviceName.isNotEmpty() && ! outputNames.contains (outputDeviceName))
        return nullptr;
    if (inputDeviceName.isNotEmpty() && ! inputNames.contains (inputDeviceName))
        return nullptr;
    return new VirtualAudioDevice (host, getTypeName(), outputDeviceName, inputDeviceName);
}
