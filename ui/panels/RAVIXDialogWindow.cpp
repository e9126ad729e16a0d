/*
 * Shows a centred message above an OK button and an optional Cancel button. Both buttons report to
 * buttonClicked(), which ends the hosting dialog's modal state with 1 or 0.
 */
#include "RAVIXDialogWindow.h"

#include "DialogPanelStyle.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/UiScale.h"

RAVIXDialogWindow::RAVIXDialogWindow (const juce::String& message, bool showCancel, const juce::String& nameOfComponent)
    : juce::Component (nameOfComponent)
{
    // OK alone takes the keyboard focus, so Return confirms and the panel never swallows keys.
    setWantsKeyboardFocus (false);
    for (auto* button : { &okButton, &cancelButton })
    {
        DialogPanelStyle::applyButtonColours (*button);
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    okButton.setButtonText (translateText ("OK"));
    cancelButton.setButtonText (translateText ("Cancel"));
    cancelButton.setWantsKeyboardFocus (false);
    // Must follow the loop, since addAndMakeVisible() there shows both buttons.
    cancelButton.setVisible (showCancel);

    DialogPanelStyle::setUpMessageLabel (messageLabel, message);
    addAndMakeVisible (messageLabel);
}

void RAVIXDialogWindow::buttonClicked (juce::Button* button)
{
    DialogPanelStyle::answer (*this, button == &okButton ? 1 : 0);
}

void RAVIXDialogWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (DialogPanelStyle::panelColour));
}

void RAVIXDialogWindow::resized()
{
    const auto area = getLocalBounds();
    // OK is on the left here and Cancel on the right; OK keeps its place when Cancel is hidden.
    okButton.setBounds (DialogPanelStyle::bottomButtonBounds (area, 240.0f));
    cancelButton.setBounds (DialogPanelStyle::bottomButtonBounds (area, 124.0f));
    messageLabel.setFont (DialogPanelStyle::font (13.0f, 0.05f));
    // The label starts at the top and ends 85 units above the bottom, 32 above the buttons, so the
    // message centres in the space left over.
    messageLabel.setBounds (scaledLength (16.0f), 0, getWidth() - scaledLength (32.0f),
                            getHeight() - scaledLength (85.0f));
}
