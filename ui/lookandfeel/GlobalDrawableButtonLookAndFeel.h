#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Icon buttons: a flat face and, for image-above-text buttons, a caption band.
class GlobalDrawableButtonLookAndFeel : public juce::LookAndFeel_V4,
                                        public juce::DeletedAtShutdown,
                                        public LookAndFeelSingleton<GlobalDrawableButtonLookAndFeel>
{
public:
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool highlighted, bool down) override;
};
