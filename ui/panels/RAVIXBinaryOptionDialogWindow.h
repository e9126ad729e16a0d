/*
 * Declares a panel that offers two choices and answers its hosting dialog with the one clicked.
 * The panel holds its buttons and labels as members and is their listener, privately, so outside
 * code reaches the parts through the getters.
 */
#pragma once

#include "InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A title, a message and two choices: the first (right-hand) ends the hosting dialog with 1,
// the second (left-hand) with 2.
class RAVIXBinaryOptionDialogWindow : public juce::Component,
                                      private juce::Button::Listener
{
public:
    RAVIXBinaryOptionDialogWindow (const juce::String& message, const juce::String& firstOptionText,
                                   const juce::String& secondOptionText, const juce::String& titleText);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Index 0 gives the first option; every other index, negative ones included, gives the second.
    juce::TextButton& getOptionButton (int index) { return index == 0 ? firstOption : secondOption; }
    juce::Label& getTitleLabel() { return titleLabel; }
    juce::Label& getMessageLabel() { return messageLabel; }

private:
    void buttonClicked (juce::Button* button) override;

    InputSelectorTextWindow_Textbutton firstOption { "option1" }, secondOption { "option2" };
    juce::Label titleLabel { "title" }, messageLabel { "Message" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXBinaryOptionDialogWindow)
};
