/*
 * Keeps one content component for the window's whole life: the close button and Escape end in the
 * same hiding step, so showing the window again brings back the same content.
 */
#include "DriverRepairWizard.h"

#include "ui/lookandfeel/DialogWindowLookAndFeel.h"

DriverRepairWizard::DriverRepairWizard (const juce::String& title, juce::Colour backgroundColour)
    : juce::DialogWindow (title, backgroundColour, true, false)
{
    setLookAndFeel (DialogWindowLookAndFeel::getInstance());
    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setResizable (false, false);
    setContentNonOwned (&content, false);
    activeWindowStatusChanged();
}

DriverRepairWizard::~DriverRepairWizard()
{
    // The content member is destroyed before the base window, which must let go of it first.
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void DriverRepairWizard::closeButtonPressed()
{
    setVisible (false);
}

bool DriverRepairWizard::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

void DriverRepairWizard::activeWindowStatusChanged()
{
    juce::DialogWindow::activeWindowStatusChanged();
    if (auto* close = getCloseButton())
        close->setEnabled (true);
}
