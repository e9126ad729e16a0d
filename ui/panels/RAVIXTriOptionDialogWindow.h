#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A message with three choices. The first ends the enclosing dialog with 2, the second
// with 3, the third with 1 (0 stays for a dialog closed otherwise).
class RAVIXTriOptionDialogWindow : public juce::Component
{
public:
    RAVIXTriOptionDialogWindow (const juce::String& message, const juce::String& option1, const juce::String& option2,
                                const juce::String& option3, const juce::String& name);

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton& getOptionButton (int index) { return *buttons[(size_t) index]; }
    const juce::String& getMessage() const { return message; }

    static constexpr int resultForOption (int index) { return index == 0 ? 2 : index == 1 ? 3 : 1; }

private:
    juce::String message;
    std::array<std::unique_ptr<juce::TextButton>, 3> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXTriOptionDialogWindow)
};
