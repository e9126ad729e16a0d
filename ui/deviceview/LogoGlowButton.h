#pragma once

#include "GlowButton.h"

// The lit logo "logoX": a glow button that starts cyan.
class LogoGlowButton : public GlowButton
{
public:
    LogoGlowButton (juce::Component* owner, const juce::String& elementName, juce::ValueTree* model);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoGlowButton)
};
