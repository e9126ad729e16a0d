/*
 * Rebuilds the value box only when something it is made from differs from the last time.
 * currentSource() records the present inputs, and lookAndFeelChanged() compares them with the
 * stored record, then either does just the layout and repaint or passes the call on and stores the
 * new record.
 */
#include "ValueBoxSlider.h"

#include "ui/lookandfeel/UiScale.h"

bool ValueBoxSlider::BoxSource::operator== (const BoxSource& other) const
{
    return look == other.look && style == other.style && position == other.position && width == other.width
           && height == other.height && editable == other.editable && scale == other.scale && tooltip == other.tooltip
           && colours == other.colours && specified == other.specified;
}

ValueBoxSlider::BoxSource ValueBoxSlider::currentSource()
{
    BoxSource source;
    source.look = &getLookAndFeel();
    source.style = getSliderStyle();
    source.position = getTextBoxPosition();
    source.width = getTextBoxWidth();
    source.height = getTextBoxHeight();
    source.editable = isTextBoxEditable();
    source.scale = uiScale;
    source.tooltip = getTooltip();
    // Every colour of the slider, and whether the slider has its own: the looks make the box from
    // some of them, some only from the slider's own.
    const int ids[] { backgroundColourId,
                      thumbColourId,
                      trackColourId,
                      rotarySliderFillColourId,
                      rotarySliderOutlineColourId,
                      textBoxTextColourId,
                      textBoxBackgroundColourId,
                      textBoxHighlightColourId,
                      textBoxOutlineColourId };
    for (size_t i = 0; i < source.colours.size(); ++i)
    {
        // findColour() falls back to the look's colour, so the flag is needed to tell a colour of
        // the slider's own from an equal one it inherits.
        source.colours[i] = findColour (ids[i]);
        source.specified[i] = isColourSpecified (ids[i]);
    }
    return source;
}

void ValueBoxSlider::lookAndFeelChanged()
{
    auto source = currentSource();
    // An empty boxMadeFrom equals no source, so the first call goes to the framework. Sliders
    // without a box or with increment buttons go there each time.
    if (source.position != NoTextBox && source.style != IncDecButtons && boxMadeFrom == source)
    {
        // What the framework does besides making the box.
        resized();
        repaint();
        return;
    }
    juce::Slider::lookAndFeelChanged();
    boxMadeFrom = std::move (source);
}

void ValueBoxSlider::colourChanged()
{
    // Sends colour changes through the same comparison, so one that leaves the inputs equal keeps
    // the box.
    lookAndFeelChanged();
}
