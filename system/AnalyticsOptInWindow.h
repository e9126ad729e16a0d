#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The analytics opt-in panel. Its toggle is the setting "AnalyticsParticipate"; "OK" ends
// the enclosing dialog with 1.
class AnalyticsOptInWindow : public juce::Component
{
public:
    explicit AnalyticsOptInWindow (const juce::String& name);

    juce::ToggleButton& getParticipateToggle() { return participateToggle; }
    juce::TextButton& getOkButton() { return okButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    juce::ToggleButton participateToggle;
    juce::TextButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnalyticsOptInWindow)
};
