#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What sets one equaliser slider look apart from the others: its shades and
// whether it also draws the horizontal fine-tune slider.
struct EqualiserSliderFamily
{
    juce::uint32 strip; // behind the value box of vertical sliders
    juce::uint32 field; // the slider area
    juce::uint32 cover; // over the track above the thumb
    bool trackFollowsSlider; // the slider's own track colour, when set, replaces the accent
    bool fineTune; // draws vertical and horizontal sliders; other styles as the framework
};

// The drawing all six equaliser looks share, driven by the family.
class EqualiserSliderPainter
{
public:
    static void drawLinearSlider (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family, juce::Graphics& g,
                                  int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                  float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider);
    static void drawBackground (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family, juce::Graphics& g,
                                int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider);
    static void drawThumb (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family, juce::Graphics& g, int x,
                           int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider);
    static juce::Label* createSliderTextBox (const EqualiserSliderFamily& family, juce::Slider& slider);

    // The fill colours a slider of this family paints for the style: strip, then field.
    struct Fills
    {
        bool paint;
        juce::Colour strip, field;
    };
    static Fills fillsFor (const EqualiserSliderFamily& family, juce::Slider::SliderStyle style);

    // Which shape the family draws for the style.
    enum class Shape
    {
        vertical,
        horizontal,
        framework
    };
    static Shape shapeFor (const EqualiserSliderFamily& family, juce::Slider::SliderStyle style);
};
