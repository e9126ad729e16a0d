#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The device picture's channel faders: no track, only the fader cap picture.
// Other slider styles draw as the framework's look does.
class FaderLookAndFeel : public juce::LookAndFeel_V3,
                         public juce::DeletedAtShutdown,
                         public LookAndFeelSingleton<FaderLookAndFeel>
{
public:
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
};
