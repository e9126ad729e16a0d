#pragma once

#include "VirtualFaderMix.h"
#include "VirtualMute.h"

// One strip of the virtual mixer: its levels, its mute (indexed by the fader holding the
// strip) and the link of its two mixes. The submix sliders write the input's link state
// into the link value; a level the device reports for one mix of a linked input then also
// refreshes the other mix.
class VirtualChannelStrip
{
public:
    VirtualChannelStrip (VirtualMuteOwner& muteOwner, int32_t channel)
        : levels (channel), mute (muteOwner, -1, channel, true), deviceChannel (channel)
    {}

    int32_t getFaderIndex() const noexcept { return faderIndex; }
    void setFaderIndex (int32_t index) noexcept
    {
        faderIndex = index;
        mute.setIndex (index);
    }
    int32_t getDeviceChannel() const noexcept { return deviceChannel; }

    bool isLinked() const { return (bool) linked.getValue(); }
    void setLinked (bool on) { linked = on; }
    juce::Value& getLinkValue() noexcept { return linked; }

    VirtualFaderMix levels;
    VirtualMute mute;

private:
    int32_t faderIndex = -1;
    int32_t deviceChannel;
    juce::Value linked { juce::var (false) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualChannelStrip)
};
