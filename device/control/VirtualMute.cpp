/*
 * Turns presses, releases and the hold timer into mute states, keeping the previous state and
 * function for the owner's decisions.
 */
#include "VirtualMute.h"

VirtualMute::VirtualMute (VirtualMuteOwner& muteOwner, int32_t muteIndex, int32_t mixerChannel, bool toggles)
    : owner (muteOwner), index (muteIndex), toggleMode (toggles), channel (mixerChannel)
{}

VirtualMute::~VirtualMute()
{
    stopTimer();
}

void VirtualMute::timerCallback()
{
    // A JUCE timer repeats, so it is stopped here to report one hold once.
    stopTimer();
    // Set before the owner is called, whose release() then takes the hold branch.
    held = true;
    owner.muteButtonReleased (index);
}

void VirtualMute::setFunction (int32_t code)
{
    previousFunction = function;
    function = code;
}

void VirtualMute::setState (int32_t newState)
{
    previousState = state;
    state = newState;
}

void VirtualMute::toggleAfterHold()
{
    setState (state == 2 ? 0 : 2);
}

void VirtualMute::toggleAfterPress()
{
    setState (state == 0 ? 1 : 0);
}

void VirtualMute::press()
{
    startTimer (kHoldMilliseconds);
}

int32_t VirtualMute::release()
{
    if (held)
    {
        toggleAfterHold();
    }
    else
    {
        stopTimer();
        toggleAfterPress();
    }
    held = false;
    return state;
}
