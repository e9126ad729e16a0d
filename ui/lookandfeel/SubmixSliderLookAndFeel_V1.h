#pragma once

#include "DoubleShutdownRegistration.h"
#include "SettingsFaderLookAndFeel.h"

// The mixer's submix level sliders: the settings slider with the vertical thumb
// resting on the value and the slider area kept 11 pixels clear of a value box below.
RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE
class SubmixSliderLookAndFeel_V1 : public SettingsFaderLookAndFeel,
                                   public juce::DeletedAtShutdown,
                                   public LookAndFeelSingleton<SubmixSliderLookAndFeel_V1>
{
public:
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    using LookAndFeelSingleton<SubmixSliderLookAndFeel_V1>::getInstance;

    // Space between the slider area and a value box below it.
    static constexpr int valueBoxGap = 11;
};
RAVIX_END_REPEATED_SHUTDOWN_BASE
