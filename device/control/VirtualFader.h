#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

// A strip's place on the mixer: whether its levels are parked by a mute, and which
// product it drives (the full-size model silences parked levels, the Mini mutes itself).
// Follows "lastConnectedProdID" of the settings file.
class VirtualFader : public juce::ChangeListener
{
public:
    explicit VirtualFader (int32_t deviceChannel);
    ~VirtualFader() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    bool isMuted() const noexcept { return muted; }
    int32_t getProductId() const noexcept { return productId; }
    bool isFullSize() const noexcept;
    int32_t getDeviceChannel() const noexcept { return deviceChannel; }

protected:
    bool muted = false;

private:
    int32_t productId = 0;
    juce::PropertiesFile* settings = nullptr;
    int32_t deviceChannel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFader)
};
