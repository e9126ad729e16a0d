#pragma once

#include "VirtualMuteOwner.h"

#include <juce_events/juce_events.h>

#include <cstdint>

// One mute button's state machine: 0 unmuted, 1 muted, 2 muted by a hold. A short press
// toggles between 0 and 1; holding for the hold time mutes with 2 (the button blinks), and
// the next press or hold clears it. The timer firing counts as the release of a hold.
class VirtualMute : public juce::Timer
{
public:
    static constexpr int kHoldMilliseconds = 1500;
    static constexpr int32_t kNoFunction = 5;

    VirtualMute (VirtualMuteOwner& owner, int32_t index, int32_t channel, bool toggleMode);
    ~VirtualMute() override;

    void timerCallback() override;
    void setFunction (int32_t code);
    int32_t getState() const noexcept { return state; }
    void setState (int32_t newState);
    void toggleAfterHold();
    void toggleAfterPress();

    void press();
    int32_t release();

    int32_t getFunction() const noexcept { return function; }
    int32_t getPreviousFunction() const noexcept { return previousFunction; }
    int32_t getPreviousState() const noexcept { return previousState; }
    bool isHeld() const noexcept { return held; }
    bool isMutedToChat() const noexcept { return mutedToChat; }
    void setMutedToChat (bool muted) noexcept { mutedToChat = muted; }
    bool isToggleMode() const noexcept { return toggleMode; }
    void setToggleMode (bool on) noexcept { toggleMode = on; }
    int32_t getIndex() const noexcept { return index; }
    void setIndex (int32_t newIndex) noexcept { index = newIndex; }
    int32_t getChannel() const noexcept { return channel; }

private:
    VirtualMuteOwner& owner;
    int32_t index;
    int32_t function = 0;
    int32_t previousFunction = kNoFunction;
    bool held = false;
    bool mutedToChat = false;
    int32_t state = 0;
    int32_t previousState = 1;
    bool toggleMode;
    int32_t channel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMute)
};
