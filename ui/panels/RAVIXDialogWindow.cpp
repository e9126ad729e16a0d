#include "RAVIXDialogWindow.h"

#include "DialogPanelPainter.h"

#include "core/TranslationManager.h"

RAVIXDialogWindow::RAVIXDialogWindow (const juce::String& text, bool withCancel) : message (text)
{
    okButton.setButtonText (translateText ("OK"));
    okButton.onClick = [this] { finish (1); };
    addAndMakeVisible (okButton);
    cancelButton.setButtonText (translateText ("Cancel"));
    cancelButton.onClick = [this] { finish (0); };
    addChildComponent (cancelButton);
    cancelButton.setVisible (withCancel);
}

void RAVIXDialogWindow::finish (int result)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}

void RAVIXDialogWindow::resized()
{
    auto row = getLocalBounds().removeFromBottom (56).reduced (16, 10);
    okButton.setBounds (row.removeFromRight (110));
    row.removeFromRight (12);
    cancelButton.setBounds (row.removeFromRight (110));
}

void RAVIXDialogWindow::paint (juce::Graphics& g)
{
    DialogPanelPainter::paintMessage (g, getLocalBounds().withTrimmedBottom (56), message);
}
