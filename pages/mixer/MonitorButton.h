#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The headphones button with which an output is heard in the headphones: one of a radio
// group, so that only one output is monitored at a time. The routing table and the mix
// assignment panel show the same buttons.
class MonitorButton : public juce::DrawableButton
{
public:
    MonitorButton (const juce::String& name, const juce::String& tooltip);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorButton)
};
