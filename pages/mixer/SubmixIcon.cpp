/*
 * Draws a rounded tag in the mix's colour with a centred letter on top, both set from outside by
 * the routing table.
 */
#include "SubmixIcon.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

SubmixIcon::SubmixIcon()
{
    auto font = appBoldFont;
    font.setHeight ((float) scaledLength (18.0f));
    font.setExtraKerningFactor (0.28f);
    label.setFont (font);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff252927));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    // Icon and letter both let the mouse through, so hovering reaches the component below, whose
    // tooltip explains the mix.
    setInterceptsMouseClicks (false, false);
}

void SubmixIcon::setMixColour (juce::Colour colour)
{
    mixColour = colour;
    repaint();
}

void SubmixIcon::setText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
}

void SubmixIcon::paint (juce::Graphics& g)
{
    g.setColour (mixColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

void SubmixIcon::resized()
{
    label.setBounds (3, 0, getWidth(), getHeight() - 2);
}
