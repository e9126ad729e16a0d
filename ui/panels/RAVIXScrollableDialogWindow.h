#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A long read-only text in a framed box with scroll bars; it has no buttons, the host's close
// button ends it.
class RAVIXScrollableDialogWindow : public juce::Component
{
public:
    explicit RAVIXScrollableDialogWindow (const juce::String& text);
    ~RAVIXScrollableDialogWindow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TextEditor& getEditor() { return editor; }

private:
    juce::TextEditor editor { "Message" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RAVIXScrollableDialogWindow)
};
