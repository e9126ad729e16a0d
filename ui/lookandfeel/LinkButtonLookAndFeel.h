#pragma once

#include "DoubleShutdownRegistration.h"
#include "RavixLookAndFeel.h"

// Link and mix toggles: no face of their own, an outline only when joined to a neighbour.
RAVIX_BEGIN_REPEATED_SHUTDOWN_BASE
class LinkButtonLookAndFeel : public RavixLookAndFeel,
                              public juce::DeletedAtShutdown,
                              public LookAndFeelSingleton<LinkButtonLookAndFeel>
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    using LookAndFeelSingleton<LinkButtonLookAndFeel>::getInstance;
};
RAVIX_END_REPEATED_SHUTDOWN_BASE

// Turns a drawable button into the grey link icon: the drawing recoloured per
// state (an optional second drawing for the normal and over states) and this look.
// The drawings must stay in memory for the whole run (embedded files): each is parsed
// once and shared by every button that shows it.
void setupLinkButton (juce::DrawableButton& button, const void* imageData, int imageSize,
                      const void* overImageData = nullptr, int overImageSize = -1);
