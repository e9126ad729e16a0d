#pragma once

#include "InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A message with "OK" (ends the hosting dialog with 1) and, on request, "Cancel" (0). The
// panel is named nameOfComponent, which hosts show as the dialog's title.
class RAVIXDialogWindow : public juce::Component,
                          private juce::Button::Listener
{
public:
    RAVIXDialogWindow (const juce::String& message, bool showCancel, const juce::String& nameOfComponent);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }
    juce::Label& getMessageLabel() { return messageLabel; }

private:
    void buttonClicked (juce::Button* button) override;

    InputSelectorTextWindow_Textbutton okButton { "okButton" }, cancelButton { "cancelButton" };
    juce::Label messageLabel { "Message" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXDialogWindow)
};
