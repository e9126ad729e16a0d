#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A channel fader of the device picture: a vertical slider without text box,
// drawn as the fader cap picture alone.
class FaderMeter : public juce::Slider
{
public:
    FaderMeter();
    ~FaderMeter() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderMeter)
};
