#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tutorial panel, opened on "WelcomeConnected", "WelcomeNotConnected" or
// "TutorialContinue". "NEXT" ends the enclosing dialog with 1, "CLOSE" with 0.
class TutorialWindow : public juce::Component
{
public:
    TutorialWindow (const juce::String& name, const juce::String& page, juce::Component* owner);

    const juce::String& getPage() const noexcept { return page; }
    juce::TextButton& getNextButton() { return nextButton; }
    juce::TextButton& getCloseButton() { return closeButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void finish (int result);

    juce::String page;
    juce::Component* owner;
    juce::TextButton nextButton, closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TutorialWindow)
};
