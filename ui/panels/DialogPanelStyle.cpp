/*
 * Gives the dialog panels one look and one way to answer. Panels call the colour helpers while
 * they are built, and ask for fonts and button bounds again at each layout. A click ends in
 * answer(), which passes its number to the window's modal loop.
 */
#include "DialogPanelStyle.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

void DialogPanelStyle::applyButtonColours (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (frameColour));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (frameColour));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (bodyTextColour));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (bodyTextColour));
}

juce::Font DialogPanelStyle::font (float points, float extraKerning)
{
    // The limit applies after scaling, so a zero or negative size still yields a height of 0.1.
    return fontWithHeight (appRegularFont, juce::jlimit (0.1f, 10000.0f, scaledPointSize (points)), extraKerning);
}

void DialogPanelStyle::setUpMessageLabel (juce::Label& label, const juce::String& text)
{
    // No font is set here; the panels set it in resized().
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (bodyTextColour));
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setJustificationType (juce::Justification::centred);
}

juce::Rectangle<int> DialogPanelStyle::bottomButtonBounds (juce::Rectangle<int> panel, float rightOffset)
{
    // At a scale of 1, a 350 by 202 panel and offset 124 give x 226 to 334 and y 149 to 186, 16
    // units from both edges.
    return { panel.getWidth() - scaledLength (rightOffset), panel.getHeight() - scaledLength (53.0f),
             scaledLength (108.0f), scaledLength (37.0f) };
}

void DialogPanelStyle::answer (juce::Component& panel, int result)
{
    if (auto* dialog = panel.findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}
