/*
 * Stateless painting and layout helpers that slider looks call with their own colours. Track
 * painting takes its rectangles from SliderLookGeometry and draws them back to front with
 * fillRounded. Colours come by two routes: sliderColourOr uses the caller's fallback, while
 * styleValueBox asks findColour, which can fall back on the slider's look.
 */
#include "SliderPainter.h"

#include "AppFonts.h"
#include "SliderLookGeometry.h"
#include "UiScale.h"

void SliderPainter::fillRounded (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // A cover above a thumb at the very top has no height left.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // The path limits the corner to half of each side, so a track 2 pixels wide gets round ends
    // rather than 5 pixel corners.
    juce::Path path;
    path.addRoundedRectangle (area, SliderLookGeometry::trackCornerSize);
    g.setColour (colour);
    g.fillPath (path);
}

void SliderPainter::paintVerticalTrack (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                        int thumbRadius, juce::Colour track, juce::Colour cover)
{
    const auto shapes = SliderLookGeometry::verticalTrack (x, y, width, height, sliderPos, thumbRadius);
    fillRounded (g, shapes.back, track);
    // The cover is 4 wide over a track of 2, so no coloured edge shows beside it.
    fillRounded (g, shapes.front, cover);
}

void SliderPainter::paintHorizontalTrack (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          int thumbRadius, juce::Colour groove, juce::Colour fill)
{
    const auto shapes = SliderLookGeometry::horizontalTrack (x, y, width, height, sliderPos, thumbRadius);
    fillRounded (g, shapes.back, groove);
    fillRounded (g, shapes.front, fill);
}

void SliderPainter::paintStripAndField (juce::Graphics& g, juce::Slider& slider, juce::Colour strip, juce::Colour field)
{
    // Without a value box the strip has no height, whatever height the slider keeps for a box.
    const int tbh = slider.getTextBoxPosition() == juce::Slider::NoTextBox ? 0 : slider.getTextBoxHeight();
    const int w = slider.getWidth(), h = slider.getHeight();
    g.setColour (strip);
    g.fillRect (SliderLookGeometry::valueStrip (w, h, tbh));
    g.setColour (field);
    g.fillRect (SliderLookGeometry::sliderField (w, h, tbh));
}

juce::Colour SliderPainter::sliderColourOr (juce::Slider& slider, int colourId, juce::Colour fallback)
{
    // A colour set only on the look does not count here; plain findColour would return it instead
    // of the fallback.
    return slider.isColourSpecified (colourId) ? slider.findColour (colourId) : fallback;
}

void SliderPainter::styleValueBox (juce::Label& box, juce::Slider& slider, ValueBoxColours colours)
{
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    box.setColour (juce::Label::textColourId, colours.labelText);
    box.setColour (juce::Label::backgroundColourId, background);
    box.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    // The label passes its explicit colours to the editor it opens, so these TextEditor colours
    // show only while the value is being typed.
    box.setColour (juce::TextEditor::textColourId, colours.editorText);
    box.setColour (juce::TextEditor::backgroundColourId, background);
    box.setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    box.setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
}

void SliderPainter::setValueBoxFont (juce::Label& box)
{
    box.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f));
}

juce::Slider::SliderLayout SliderPainter::settingsLayout (juce::LookAndFeel_V2& look, juce::Slider& slider)
{
    // The qualified call skips virtual dispatch: a plain getSliderLayout would land in the
    // settings look's override, which calls back here without end. The base code still asks the
    // look for its thumb radius, so radius 16 insets a non-bar slider by 16 and the step below
    // makes it 17.
    auto layout = look.juce::LookAndFeel_V2::getSliderLayout (slider);

    if (! slider.isBar())
    {
        if (slider.isHorizontal())
            layout.sliderBounds.reduce (1, 0);
        else if (slider.isVertical())
            layout.sliderBounds.reduce (0, 1);
    }

    return layout;
}
