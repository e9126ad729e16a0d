#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An icon button with its caption below the icon (the image-above-label style),
// whose image leaves the bottom of the button to the caption.
class GlobalSettingsDrawableButton : public juce::DrawableButton
{
public:
    GlobalSettingsDrawableButton (const juce::String& name, ButtonStyle buttonStyle);

    static juce::Rectangle<float> imageArea (int width, int height, int indent, ButtonStyle buttonStyle);

    juce::Rectangle<float> getImageBounds() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalSettingsDrawableButton)
};
