/*
 * Draws a titled panel with one OK button at its bottom right, whose press ends the modal state of
 * the enclosing dialog window, if there is one.
 */
#include "GainSetupWindow.h"

#include "core/TranslationManager.h"

GainSetupWindow::GainSetupWindow (juce::Component* contentComponent, const juce::String& name,
                                  std::shared_ptr<juce::ValueTree> modelRoot)
    : owner (contentComponent), root (std::move (modelRoot))
{
    setName (name);
    okButton.setButtonText (translateText ("OK"));
    okButton.onClick = [this] {
        if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (1);
    };
    addAndMakeVisible (okButton);
}

void GainSetupWindow::resized()
{
    // The 56 pixel strip is the same height that paint() trims off for the title, so change both
    // together.
    okButton.setBounds (getLocalBounds().removeFromBottom (56).reduced (16, 10).removeFromRight (110));
}

void GainSetupWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
    g.setColour (juce::Colour (0x7fd7d7d7));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawText (translateText ("MIC SETUP"), getLocalBounds().withTrimmedBottom (56), juce::Justification::centred,
                false);
}
