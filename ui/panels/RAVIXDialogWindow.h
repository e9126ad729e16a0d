#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A message panel with "OK" (ends the dialog with 1) and, on request, "Cancel" (0).
class RAVIXDialogWindow : public juce::Component
{
public:
    RAVIXDialogWindow (const juce::String& message, bool withCancel);

    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton& getOkButton() { return okButton; }
    const juce::String& getMessage() const { return message; }

private:
    void finish (int result);

    juce::String message;
    juce::TextButton okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXDialogWindow)
};
