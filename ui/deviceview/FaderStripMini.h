#pragma once

#include "FaderMeter.h"
#include "GlowButton.h"

// A channel fader of the Mini's picture: fader meter and mute button.
class FaderStripMini : public juce::Component
{
public:
    FaderStripMini (const juce::String& stripName, juce::Component* owner, juce::ValueTree* model,
                    const juce::String& meterName, const juce::String& muteName);

    // The mute pictures of the skin "RavixColor" names.
    void updateImages();

    FaderMeter& getMeter() { return meter; }
    GlowButton& getMuteButton() { return muteButton; }

private:
    FaderMeter meter;
    GlowButton muteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderStripMini)
};
