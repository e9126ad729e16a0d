/*
 * Adjusts the settings slider look in its thumb and its layout. The inherited drawLinearSlider
 * reaches the thumb override through a virtual call, after painting strip, field and track as
 * before. A horizontal thumb keeps its place but takes the fixed accent colour.
 */
#include "SubmixSliderLookAndFeel_V1.h"

#include "LookColours.h"
#include "SliderLookGeometry.h"
#include "SliderPainter.h"

void SubmixSliderLookAndFeel_V1::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const int d = getSliderThumbRadius (slider) + 1;

    if (style == juce::Slider::LinearVertical)
    {
        g.setColour (SliderPainter::sliderColourOr (slider, juce::Slider::thumbColourId, LookColours::accent));
        // A 17 pixel thumb at position 100 covers 83 to 100.
        g.fillEllipse (SliderLookGeometry::thumbAboveValue (x, width, sliderPos, d).toFloat());
    }
    else if (style == juce::Slider::LinearHorizontal)
    {
        g.setColour (LookColours::accent);
        g.fillEllipse (SliderLookGeometry::horizontalThumb (y, height, sliderPos, d).toFloat());
    }
    else
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
    }
}

juce::Slider::SliderLayout SubmixSliderLookAndFeel_V1::getSliderLayout (juce::Slider& slider)
{
    auto layout = SettingsFaderLookAndFeel::getSliderLayout (slider);

    // This replaces the bottom inset rather than adding to it: on a slider 200 high with a 30
    // pixel box the area ends at 159, not at 153 as with a thumb radius of 16.
    if (slider.getTextBoxPosition() == juce::Slider::TextBoxBelow && ! slider.isBar())
        layout.sliderBounds.setBottom (slider.getHeight() - layout.textBoxBounds.getHeight() - valueBoxGap);

    return layout;
}
