#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Title bars of the dialog windows: the name on the left and only a close button.
class DialogWindowLookAndFeel : public juce::LookAndFeel_V4,
                                public juce::DeletedAtShutdown,
                                public LookAndFeelSingleton<DialogWindowLookAndFeel>
{
public:
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
};
