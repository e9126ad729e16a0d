/*
 * Paints the settings sliders and lays out their value boxes. drawLinearSlider is the entry: it
 * fills the component, leaves bar styles to the V3 look, and otherwise paints track, then thumb,
 * through virtual calls that a derived look can replace. Vertical and horizontal styles are drawn
 * with the shared slider geometry; other styles fall back to the framework. getSliderThumbRadius
 * feeds track, thumb and layout alike, so all three move together when it changes.
 */
#include "SettingsFaderLookAndFeel.h"

#include "LookColours.h"
#include "SliderLookGeometry.h"
#include "SliderPainter.h"
#include "UiScale.h"

void SettingsFaderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The V3 call paints the whole bar, so the return keeps a track and thumb from being drawn
    // over it.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        juce::LookAndFeel_V3::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);
        return;
    }

    // Strip and field together cover the whole component, so they must come before track and
    // thumb.
    if (style == juce::Slider::LinearVertical)
        SliderPainter::paintStripAndField (g, slider, LookColours::titleBar, LookColours::panel);

    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SettingsFaderLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                           float sliderPos, float minSliderPos, float maxSliderPos,
                                                           juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto track = SliderPainter::sliderColourOr (slider, juce::Slider::trackColourId, LookColours::accent);
    const int r = getSliderThumbRadius (slider);

    // The colour order differs by direction. Vertically the value colour lies beneath and the dark
    // cover hides the part above the thumb; horizontally the dark groove lies beneath and the
    // value colour is painted up to the thumb.
    if (style == juce::Slider::LinearVertical)
        SliderPainter::paintVerticalTrack (g, x, y, width, height, sliderPos, r, track, LookColours::darkField);
    else if (style == juce::Slider::LinearHorizontal)
        SliderPainter::paintHorizontalTrack (g, x, y, width, height, sliderPos, r, LookColours::darkField, track);
    else
        juce::LookAndFeel_V3::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                          style, slider);
}

void SettingsFaderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float minSliderPos, float maxSliderPos,
                                                      juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // A diameter, not a radius: radius 16 gives a circle 17 pixels across, the same r + 1 by which
    // the layout insets the slider area.
    const int d = getSliderThumbRadius (slider) + 1;
    g.setColour (SliderPainter::sliderColourOr (slider, juce::Slider::thumbColourId, LookColours::accent));

    if (style == juce::Slider::LinearVertical)
        g.fillEllipse (SliderLookGeometry::verticalThumb (x, width, sliderPos, d).toFloat());
    else if (style == juce::Slider::LinearHorizontal)
        g.fillEllipse (SliderLookGeometry::horizontalThumb (y, height, sliderPos, d).toFloat());
    else
        juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                     style, slider);
}

int SettingsFaderLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return SliderLookGeometry::settingsThumbRadius (uiScale);
}

juce::Label* SettingsFaderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // A raw pointer, since the slider that asks for the box takes ownership of it.
    auto* box = new SliderLabelComp();
    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    // Label and editor text both take the track colour, so the number matches the track.
    const auto value = SliderPainter::sliderColourOr (slider, juce::Slider::trackColourId, LookColours::accent);
    SliderPainter::styleValueBox (*box, slider, { value, value });
    SliderPainter::setValueBoxFont (*box);
    return box;
}

juce::Slider::SliderLayout SettingsFaderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return SliderPainter::settingsLayout (*this, slider);
}
