/*
 * Shows a title, a message and two choices, and reports the chosen one as the dialog's result. The
 * constructor sets texts and colours, while resized() sets fonts and positions because both depend
 * on the interface scale. A click passes through buttonClicked() to the hosting dialog window.
 */
#include "RAVIXBinaryOptionDialogWindow.h"

#include "DialogPanelStyle.h"

#include "ui/lookandfeel/UiScale.h"

RAVIXBinaryOptionDialogWindow::RAVIXBinaryOptionDialogWindow (const juce::String& message,
                                                              const juce::String& firstOptionText,
                                                              const juce::String& secondOptionText,
                                                              const juce::String& titleText)
{
    firstOption.setButtonText (firstOptionText);
    secondOption.setButtonText (secondOptionText);
    for (auto* button : { &firstOption, &secondOption })
    {
        DialogPanelStyle::applyButtonColours (*button);
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    titleLabel.setText (titleText, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (DialogPanelStyle::headingTextColour));
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    DialogPanelStyle::setUpMessageLabel (messageLabel, message);
    addAndMakeVisible (messageLabel);
}

void RAVIXBinaryOptionDialogWindow::buttonClicked (juce::Button* button)
{
    // The choices answer 1 and 2, never 0, so a host can tell either from a modal loop that ended
    // with 0.
    DialogPanelStyle::answer (*this, button == &firstOption ? 1 : 2);
}

void RAVIXBinaryOptionDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
}

void RAVIXBinaryOptionDialogWindow::resized()
{
    const auto area = getLocalBounds();
    firstOption.setBounds (DialogPanelStyle::bottomButtonBounds (area, 124.0f));
    secondOption.setBounds (DialogPanelStyle::bottomButtonBounds (area, 240.0f));
    // Leaves a margin of 16 units on both sides.
    const auto labelWidth = getWidth() - scaledLength (32.0f);
    titleLabel.setFont (DialogPanelStyle::font (16.0f, 0.1f));
    // At a scale of 1 the title covers y 40 to 60 and the message 75 to 109, whatever the panel's
    // height; only the buttons follow the bottom edge.
    titleLabel.setBounds (scaledLength (16.0f), scaledLength (40.0f), labelWidth, scaledLength (20.0f));
    messageLabel.setFont (DialogPanelStyle::font (13.0f, 0.05f));
    messageLabel.setBounds (scaledLength (16.0f), scaledLength (75.0f), labelWidth, scaledLength (34.0f));
}
