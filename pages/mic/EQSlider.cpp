/*
 * Stacks a coloured title over a vertical gain slider and picks the look for its group. The
 * constructor sets texts, range and look once, while resized() sets all that depends on the UI
 * scale: title font, title height and value box. EQFineTuneSlider borrows lookForGroup() for its
 * own two sliders.
 */
#include "EQSlider.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/EQBassFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQBassSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleSliderLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
// A group outside 0 to 2 gets a transparent title, although lookForGroup() still gives it the mid
// look.
juce::Colour titleBackgroundFor (int group)
{
    switch (group)
    {
        case 0:
            return juce::Colour (0xff252927);
        case 1:
            return juce::Colour (0xff353937);
        case 2:
            return juce::Colour (0xff3b413f);
        default:
            return juce::Colours::transparentBlack;
    }
}
} // namespace

EQSlider::EQSlider (const juce::String& title, const juce::String& property, int group, double minimum, double maximum,
                    double step)
    : propertyName (property)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setColour (juce::Label::backgroundColourId, titleBackgroundFor (group));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    slider.setRange (minimum, maximum, step);
    slider.setScrollWheelEnabled (false);
    // A double click returns the slider to 0, so the range should include 0; otherwise the value
    // is clamped to the nearest end.
    slider.setDoubleClickReturnValue (true, 0.0);
    slider.setSliderSnapsToMousePosition (false);
    if (auto* look = lookForGroup (group, false))
        slider.setLookAndFeel (look);
    addAndMakeVisible (slider);
}

juce::LookAndFeel* EQSlider::lookForGroup (int group, bool fineTune)
{
    // The cast gives both branches of the conditional a common pointer type; without it the two
    // unrelated look classes would not compile together.
    if (group == 0)
        return fineTune ? static_cast<juce::LookAndFeel*> (EQBassFineTuneSliderLookAndFeel::getInstance())
                        : EQBassSliderLookAndFeel::getInstance();
    if (group == 2)
        return fineTune ? static_cast<juce::LookAndFeel*> (EQTrebleFineTuneSliderLookAndFeel::getInstance())
                        : EQTrebleSliderLookAndFeel::getInstance();
    if (fineTune)
        return group == 1 ? EQMidFineTuneSliderLookAndFeel::getInstance() : nullptr;
    return EQMidSliderLookAndFeel::getInstance();
}

void EQSlider::resized()
{
    titleLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f));
    const auto titleHeight = scaledLength (33.0f);
    titleLabel.setBounds (0, 0, getWidth(), titleHeight);
    slider.setBounds (0, titleHeight, getWidth(), getHeight() - titleHeight);
    // The value box is as tall as the title, so the track keeps the height less twice that length.
    // It is set again on each layout to follow width and scale.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, getWidth(), titleHeight);
}
