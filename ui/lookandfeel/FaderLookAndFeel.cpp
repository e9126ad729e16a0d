/*
 * Handles the track and thumb stages of JUCE's linear slider drawing, which calls the background
 * method before the thumb method. LinearVertical gets a picture cap and no track, LinearHorizontal
 * the framework's track with a glass sphere, and other styles the framework's track and thumb. One
 * radius method serves both thumbs and also JUCE's layout, which keeps that much space free at the
 * ends of the travel.
 */
#include "FaderLookAndFeel.h"

#include "LookColours.h"
#include "LookResources.h"
#include "SliderLookGeometry.h"

void FaderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The device picture shows the fader's slot; a vertical fader draws no track.
    if (style == juce::Slider::LinearVertical)
        return;

    juce::LookAndFeel_V3::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                      style, slider);
}

void FaderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                              juce::Slider& slider)
{
    if (style == juce::Slider::LinearVertical)
    {
        // If the picture is not valid the method still returns, leaving no thumb rather than the
        // framework's.
        const auto cap = LookResources::image ("fader_png");
        const auto area = SliderLookGeometry::faderCapArea (x, width, sliderPos, getSliderThumbRadius (slider));

        if (cap.isValid())
            g.drawImageWithin (cap, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                               juce::RectanglePlacement::centred, false);
        return;
    }

    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
        return;
    }

    // The framework's glass thumb, in the colour the slider's state gives.
    const bool enabled = slider.isEnabled();
    // Each state flag is combined with enabled, so a disabled slider gets its colour with focus,
    // hover and press all false.
    const auto colour = baseColourForState (
        slider.findColour (juce::Slider::thumbColourId), slider.hasKeyboardFocus (false) && enabled,
        slider.isMouseOverOrDragging() && enabled, slider.isMouseButtonDown() && enabled);
    const float radius = (float) (getSliderThumbRadius (slider) - 2);
    const float centreY = (float) y + (float) height * 0.5f;
    // drawGlassSphere takes the top left corner and the diameter: a thumb radius of 9 gives a
    // sphere 14 wide, centred on sliderPos.
    drawGlassSphere (g, sliderPos - radius, centreY - radius, radius * 2.0f, colour, enabled ? 0.8f : 0.3f);
}

int FaderLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    return SliderLookGeometry::faderThumbRadius (slider.getSliderStyle() == juce::Slider::LinearVertical,
                                                 slider.getWidth(), slider.getHeight());
}
