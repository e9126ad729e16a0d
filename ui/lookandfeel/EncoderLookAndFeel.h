#pragma once

#include "CachedSettings.h"
#include "EncoderGeometry.h"
#include "LookAndFeelSingleton.h"
#include "core/SettingKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The device picture's rotary encoders: value arcs snapped to 13 detents under
// the ring and knob pictures of the device's colour, with translucent shading.
// Draws only sliders that carry an EncoderLookState.
class EncoderLookAndFeel : public juce::LookAndFeel_V3,
                           public juce::DeletedAtShutdown,
                           public LookAndFeelSingleton<EncoderLookAndFeel>
{
public:
    EncoderLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    const EncoderGeometry::PositionTable positionToAngle;
    const EncoderGeometry::PositionTable positionToStep;

private:
    CachedSettings settings { { SettingKeys::RavixColor, "black" } };
};
