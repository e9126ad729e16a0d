#include "LogoGlowButton.h"

LogoGlowButton::LogoGlowButton (juce::Component* ownerComponent, const juce::String& elementName,
                                juce::ValueTree* modelTree)
    : GlowButton (ownerComponent, elementName, modelTree)
{
    getProperties().set ("colour0", "ff00ffff");
    // Through the button's own handling: cyan on, its dimmed form off.
    getElementTree().setProperty (elementName + "colour0", "ff00ffff", nullptr);
    setSize (60, 24);
}
