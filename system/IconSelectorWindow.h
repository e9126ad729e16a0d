#pragma once

#include "library/IconSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The content of the ICONS dialog: the icon library. Choosing an icon ends the dialog with 1
// and keeps the icon's file name for the caller.
class IconSelectorWindow : public juce::Component,
                           public juce::ChangeListener
{
public:
    IconSelectorWindow();
    ~IconSelectorWindow() override;

    // The file name (inside the icons folder) of the icon chosen last.
    const juce::String& getChosenIcon() const noexcept { return chosenIcon; }
    IconSelector& getIconList() noexcept { return iconList; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    IconSelector iconList;
    juce::String chosenIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconSelectorWindow)
};
