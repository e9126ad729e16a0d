#pragma once

#include <cstdint>

// What the virtual mixer decided, reported to the one who talks to the device.
// Indexes are 1-4 for a fader's mute and 5 for the cough button.
class MixerListener
{
public:
    virtual ~MixerListener() = default;

    virtual void channelMuteChanged (int32_t channel) = 0;
    virtual void muteStateChanged (int32_t index) = 0;
    virtual void muteReleased (int32_t index) = 0;
    virtual void muteFunctionChanged (int32_t index) = 0;
    virtual void levelChanged (int32_t channel, int32_t mix) = 0;
    virtual void faderAssignmentChanged (int32_t index) = 0;
};
