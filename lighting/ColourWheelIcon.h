#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small copy of the shared wheel picture, for the picker's view toggle.
class ColourWheelIcon : public juce::Component
{
public:
    // The cache key of the icon-sized copy.
    static constexpr int iconImageHashCode = 17;

    explicit ColourWheelIcon (const juce::String& nameOfComponent);

    // Rescales the shared wheel picture to the icon's size.
    void updateImage();

    void resized() override { updateImage(); }
    void paint (juce::Graphics&) override;

    juce::Image picture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourWheelIcon)
};
