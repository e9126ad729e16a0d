#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The section strip of the fader lighting page: the panels behind SCREEN, FADER and MUTE, with
// SCREEN left out and the other two moved left for the Mini, which has no screens.
class ChannelStyleViewportComponent : public juce::Component
{
public:
    ChannelStyleViewportComponent();

    // The device in use as the settings last recorded it.
    static bool isMiniConnected();

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelStyleViewportComponent)
};
