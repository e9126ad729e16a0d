#include "IconSelectorWindow.h"

#include "ui/lookandfeel/UiScale.h"

IconSelectorWindow::IconSelectorWindow()
{
    addAndMakeVisible (iconList);
    iconList.addChangeListener (this);
}

IconSelectorWindow::~IconSelectorWindow()
{
    iconList.removeChangeListener (this);
}

void IconSelectorWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    chosenIcon = iconList.selectedIcon;
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (1);
}

void IconSelectorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));
}

void IconSelectorWindow::resized()
{
    // The icons folder setting may have changed since the last time the dialog was shown.
    iconList.updateIconFolder();
    iconList.setBounds (scaledLength (24.0f), scaledLength (267.0f), getWidth() - scaledLength (48.0f),
                        getHeight() - scaledLength (291.0f));
}
