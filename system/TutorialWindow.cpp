#include "TutorialWindow.h"

#include "core/TranslationManager.h"

TutorialWindow::TutorialWindow (const juce::String& name, const juce::String& tutorialPage,
                                juce::Component* ownerComponent)
    : page (tutorialPage), owner (ownerComponent)
{
    setName (name);
    nextButton.setButtonText (translateText ("NEXT"));
    nextButton.onClick = [this] { finish (1); };
    closeButton.setButtonText (translateText ("CLOSE"));
    closeButton.onClick = [this] { finish (0); };
    addAndMakeVisible (nextButton);
    addAndMakeVisible (closeButton);
}

void TutorialWindow::finish (int result)
{
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}

void TutorialWindow::resized()
{
    auto row = getLocalBounds().removeFromBottom (56).reduced (16, 10);
    nextButton.setBounds (row.removeFromRight (110));
    row.removeFromRight (12);
    closeButton.setBounds (row.removeFromRight (110));
}

void TutorialWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
    g.setColour (juce::Colour (0x7fd7d7d7));
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.drawText (translateText ("TUTORIAL"), getLocalBounds().withTrimmedBottom (56), juce::Justification::centred,
                false);
}
