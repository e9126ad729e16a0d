/*
 * Draws linear sliders and makes their value boxes for looks that differ in their
 * EqualiserSliderFamily. Drawing starts in drawLinearSlider, which paints the fills and then calls
 * the look's virtual background and thumb methods; those overrides lead back to drawBackground and
 * drawThumb here. shapeFor makes the vertical, horizontal or framework choice for all three, so
 * fills, track and thumb agree on it. The methods are static and keep nothing between calls.
 */
#include "EqualiserSliderFamily.h"

#include "LookColours.h"
#include "SettingsFaderLookAndFeel.h"
#include "SliderLookGeometry.h"
#include "SliderPainter.h"

EqualiserSliderPainter::Shape EqualiserSliderPainter::shapeFor (const EqualiserSliderFamily& family,
                                                                juce::Slider::SliderStyle style)
{
    // Without fineTune the style is ignored, so even LinearHorizontal is drawn as vertical; with
    // it, a style such as LinearBar goes to the framework.
    if (! family.fineTune)
        return Shape::vertical;

    if (style == juce::Slider::LinearVertical)
        return Shape::vertical;

    if (style == juce::Slider::LinearHorizontal)
        return Shape::horizontal;

    return Shape::framework;
}

EqualiserSliderPainter::Fills EqualiserSliderPainter::fillsFor (const EqualiserSliderFamily& family,
                                                                juce::Slider::SliderStyle style)
{
    switch (shapeFor (family, style))
    {
        case Shape::vertical:
            return { true, juce::Colour (family.strip), juce::Colour (family.field) };
        // Strip and field share a shade here, so no separate strip shows behind the value box.
        case Shape::horizontal:
            return { true, juce::Colour (family.field), juce::Colour (family.field) };
        case Shape::framework:
        default:
            return { false, {}, {} };
    }
}

void EqualiserSliderPainter::drawLinearSlider (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family,
                                               juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                               juce::Slider& slider)
{
    // The order is back to front: fillAll covers the whole clip area, so it has to come before the
    // strip, the track and the thumb.
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const auto fills = fillsFor (family, style);
    if (fills.paint)
        SliderPainter::paintStripAndField (g, slider, fills.strip, fills.field);

    look.drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    look.drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void EqualiserSliderPainter::drawBackground (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family,
                                             juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                             juce::Slider& slider)
{
    // A look without trackFollowsSlider keeps the accent even when its slider has a track colour
    // of its own.
    const auto track = family.trackFollowsSlider
                           ? SliderPainter::sliderColourOr (slider, juce::Slider::trackColourId, LookColours::accent)
                           : LookColours::accent;
    const int r = look.getSliderThumbRadius (slider);

    switch (shapeFor (family, style))
    {
        case Shape::vertical:
            SliderPainter::paintVerticalTrack (g, x, y, width, height, sliderPos, r, track,
                                               juce::Colour (family.cover));
            break;
        // The cover comes before the track here, the reverse of the vertical call; both are
        // colours, so a swap would still compile.
        case Shape::horizontal:
            SliderPainter::paintHorizontalTrack (g, x, y, width, height, sliderPos, r, juce::Colour (family.cover),
                                                 track);
            break;
        // The qualified name skips virtual dispatch; a plain call would reach the look's override,
        // return here and recurse without end.
        case Shape::framework:
            look.juce::LookAndFeel_V3::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos,
                                                                   maxSliderPos, style, slider);
            break;
    }
}

void EqualiserSliderPainter::drawThumb (juce::LookAndFeel_V3& look, const EqualiserSliderFamily& family,
                                        juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                        juce::Slider& slider)
{
    const int r = look.getSliderThumbRadius (slider);
    g.setColour (LookColours::accent);

    switch (shapeFor (family, style))
    {
        // The vertical thumb is asked for with one more than r and the horizontal one with one
        // less: an r of 8 gives 9 and 7.
        case Shape::vertical:
            g.fillEllipse (SliderLookGeometry::verticalThumb (x, width, sliderPos, r + 1).toFloat());
            break;
        case Shape::horizontal:
            g.fillEllipse (SliderLookGeometry::horizontalThumb (y, height, sliderPos, r - 1).toFloat());
            break;
        case Shape::framework:
            look.juce::LookAndFeel_V2::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos,
                                                              maxSliderPos, style, slider);
            break;
    }
}

juce::Label* EqualiserSliderPainter::createSliderTextBox (const EqualiserSliderFamily& family, juce::Slider& slider)
{
    // The caller takes ownership of the box, as juce::Slider does with the text box its look
    // creates.
    auto* box = new SettingsFaderLookAndFeel::SliderLabelComp();
    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    const auto style = slider.getSliderStyle();

    // A fine-tune slider of a style other than the two tested below gets no value box styling,
    // just the justification, keyboard and font.
    if (! family.fineTune)
        SliderPainter::styleValueBox (*box, slider, { LookColours::accent, LookColours::accent });
    else if (style == juce::Slider::LinearVertical)
        SliderPainter::styleValueBox (*box, slider, { LookColours::accent, LookColours::lightText });
    else if (style == juce::Slider::LinearHorizontal)
        SliderPainter::styleValueBox (*box, slider, { LookColours::lightText, LookColours::lightText });

    SliderPainter::setValueBoxFont (*box);
    return box;
}
