#pragma once

#include "InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// A message with three choices: the first (middle) ends the hosting dialog with 2, the second
// (left) with 3, the third (right) with 1; 0 stays for a dialog closed otherwise.
class RAVIXTriOptionDialogWindow : public juce::Component,
                                   private juce::Button::Listener
{
public:
    RAVIXTriOptionDialogWindow (const juce::String& message, const juce::String& firstOptionText,
                                const juce::String& secondOptionText, const juce::String& thirdOptionText,
                                const juce::String& nameOfComponent);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& getOptionButton (int index) { return *buttons[(size_t) index]; }
    juce::Label& getMessageLabel() { return messageLabel; }

    static constexpr int resultForOption (int index) { return index == 0 ? 2 : index == 1 ? 3 : 1; }

private:
    void buttonClicked (juce::Button* button) override;

    InputSelectorTextWindow_Textbutton firstOption { "option1" }, secondOption { "option2" }, thirdOption { "option3" };
    const std::array<InputSelectorTextWindow_Textbutton*, 3> buttons { &firstOption, &secondOption, &thirdOption };
    juce::Label messageLabel { "Message" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXTriOptionDialogWindow)
};
