#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The process-wide carrier of status-bar texts. Any thread posts "l:", "c:" or "r:" followed
// by the text; the bar and the main content listen. A click of a button it listens to asks
// for a Stream Deck reconnect ("ConnectStreamdeck").
class StatusUpdater : public juce::DeletedAtShutdown,
                      public juce::ActionBroadcaster,
                      public juce::Button::Listener
{
public:
    enum Position
    {
        left = 0,
        centre = 1,
        right = 2
    };

    ~StatusUpdater() override;

    // Created on first use, also again after the bar let go of it with clearSingletonInstance,
    // which forgets the instance without deleting it (it stays registered for deletion at shutdown).
    JUCE_DECLARE_SINGLETON (StatusUpdater, false)

    void postStatus (const juce::String& text, int position);
    static juce::String statusMessage (const juce::String& text, int position);

    void buttonClicked (juce::Button*) override;

private:
    StatusUpdater() = default;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusUpdater)
};
