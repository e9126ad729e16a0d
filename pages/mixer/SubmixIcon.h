#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small tag in a routing row that names the mix the output takes ("A" or "B") in the
// mix's colour.
class SubmixIcon : public juce::Component
{
public:
    SubmixIcon();

    void setMixColour (juce::Colour colour);
    void setText (const juce::String& text);

    juce::Colour getMixColour() const noexcept { return mixColour; }
    juce::String getText() const { return label.getText(); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Colour mixColour { 0xff59b1b6 };
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubmixIcon)
};
