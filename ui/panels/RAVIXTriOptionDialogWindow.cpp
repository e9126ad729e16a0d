/*
 * Offers a message with three buttons and turns the clicked one into the result of the hosting
 * dialog. The position in the buttons array ties the steps together: captions are assigned in that
 * order, buttonClicked() finds the index by pointer, and resultForOption() maps it to the code.
 * The order on screen is a different one, set in resized().
 */
#include "RAVIXTriOptionDialogWindow.h"

#include "DialogPanelStyle.h"

#include "ui/lookandfeel/UiScale.h"

RAVIXTriOptionDialogWindow::RAVIXTriOptionDialogWindow (const juce::String& message,
                                                        const juce::String& firstOptionText,
                                                        const juce::String& secondOptionText,
                                                        const juce::String& thirdOptionText,
                                                        const juce::String& nameOfComponent)
    : juce::Component (nameOfComponent)
{
    const juce::String captions[] = { firstOptionText, secondOptionText, thirdOptionText };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setButtonText (captions[i]);
        DialogPanelStyle::applyButtonColours (*buttons[i]);
        addAndMakeVisible (*buttons[i]);
        // The listener is not removed again: the buttons are members, destroyed before the
        // listener base.
        buttons[i]->addListener (this);
    }

    DialogPanelStyle::setUpMessageLabel (messageLabel, message);
    addAndMakeVisible (messageLabel);
}

void RAVIXTriOptionDialogWindow::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (button == buttons[i])
            DialogPanelStyle::answer (*this, resultForOption ((int) i));
}

void RAVIXTriOptionDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
}

void RAVIXTriOptionDialogWindow::resized()
{
    const auto area = getLocalBounds();
    // A larger offset lies further left, so from left to right the order is second, first, third,
    // in steps of 116.
    thirdOption.setBounds (DialogPanelStyle::bottomButtonBounds (area, 124.0f));
    firstOption.setBounds (DialogPanelStyle::bottomButtonBounds (area, 240.0f));
    secondOption.setBounds (DialogPanelStyle::bottomButtonBounds (area, 356.0f));
    messageLabel.setFont (DialogPanelStyle::font (13.0f, 0.05f));
    // At scale 1 a 566 x 186 panel gives a label of 534 x 101, leaving 85 at the bottom for the
    // buttons.
    messageLabel.setBounds (scaledLength (16.0f), 0, getWidth() - scaledLength (32.0f),
                            getHeight() - scaledLength (85.0f));
}
