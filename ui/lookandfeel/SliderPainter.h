#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the settings-style slider looks (settings fader, equaliser,
// submix): tracks, thumbs, value boxes and the layout rule.
class SliderPainter
{
public:
    static void fillRounded (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    static void paintVerticalTrack (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    int thumbRadius, juce::Colour track, juce::Colour cover);
    static void paintHorizontalTrack (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      int thumbRadius, juce::Colour groove, juce::Colour fill);

    // The strip behind the value box and the field above it.
    static void paintStripAndField (juce::Graphics& g, juce::Slider& slider, juce::Colour strip, juce::Colour field);

    // A slider colour when the slider has it, else the fallback.
    static juce::Colour sliderColourOr (juce::Slider& slider, int colourId, juce::Colour fallback);

    struct ValueBoxColours
    {
        juce::Colour labelText, editorText;
    };

    // Colours and font of a value box; the box itself is made by the look.
    static void styleValueBox (juce::Label& box, juce::Slider& slider, ValueBoxColours colours);
    static void setValueBoxFont (juce::Label& box);

    // The framework's layout with the slider area one more pixel in at each end.
    static juce::Slider::SliderLayout settingsLayout (juce::LookAndFeel_V2& look, juce::Slider& slider);
};
