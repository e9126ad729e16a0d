#pragma once

#include "ui/panels/InputSelectorTextWindow_Textbutton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The content of the "Analytics" dialog: the policy and the participation switch, which
// writes "AnalyticsParticipate" at once. DONE ends the hosting dialog with 1; closing it
// otherwise gives 0 and keeps what the switch stored.
class AnalyticsOptInWindow : public juce::Component,
                             private juce::Button::Listener
{
public:
    explicit AnalyticsOptInWindow (const juce::String& nameOfComponent);
    ~AnalyticsOptInWindow() override;

    juce::ToggleButton& getParticipateToggle() { return participateToggle; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::Label& getHeader() { return header; }
    juce::Label& getMessage() { return message; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;

    InputSelectorTextWindow_Textbutton okButton { "okButton" };
    juce::Label header { "Header" }, message { "Message" };
    juce::ToggleButton participateToggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsOptInWindow)
};
