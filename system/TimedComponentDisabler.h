#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A veil with a message over components that must not be used for a while: start() disables
// them and shows the veil for ten seconds, after which they are enabled again. Starting again
// while waiting waits the whole time anew.
class TimedComponentDisabler : public juce::Component,
                               public juce::Timer
{
public:
    static constexpr int waitMilliseconds = 10000;

    TimedComponentDisabler();

    void addComponent (juce::Component* component);
    void setMessage (const juce::String& text);
    void start();

    const juce::Label& getMessageLabel() const noexcept { return message; }

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::vector<juce::Component*> components;
    juce::Label message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimedComponentDisabler)
};
