#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

// A slider that keeps its value box through a look-and-feel change sent to a whole page (a tab
// sends one to its page each time it becomes current) when nothing the box is made from has
// changed: the framework would delete the box and make a new one, twice (for the look and for
// the colours). A new look, colour, style, box style, tooltip or interface scale still makes a
// new box.
class ValueBoxSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    void lookAndFeelChanged() override;
    void colourChanged() override;

private:
    struct BoxSource
    {
        juce::LookAndFeel* look = nullptr;
        SliderStyle style {};
        TextEntryBoxPosition position {};
        int width = 0, height = 0;
        bool editable = false;
        float scale = 0.0f;
        juce::String tooltip;
        std::array<juce::Colour, 9> colours {};
        std::array<bool, 9> specified {};

        bool operator== (const BoxSource&) const;
    };

    BoxSource currentSource();

    std::optional<BoxSource> boxMadeFrom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBoxSlider)
};
