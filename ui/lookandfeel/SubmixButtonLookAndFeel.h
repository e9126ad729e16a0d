#pragma once

#include "DoubleShutdownRegistration.h"
#include "RavixLookAndFeel.h"

// The "A" and "B" submix buttons: the main look with a larger caption and
// rounded outer corners.
RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE
class SubmixButtonLookAndFeel : public RavixLookAndFeel,
                                public juce::DeletedAtShutdown,
                                public LookAndFeelSingleton<SubmixButtonLookAndFeel>
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    using LookAndFeelSingleton<SubmixButtonLookAndFeel>::getInstance;
};
RAVIX_END_REPEATED_SHUTDOWN_BASE
