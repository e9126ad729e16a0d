#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The framework reads the X display's events when its connection has data to read. An X round
// trip made elsewhere on the message thread (a pointer query of a timer, a paint's wait for its
// shared memory) reads the events that arrived meanwhile into Xlib's queue, where they wait
// unseen until more data comes: a click on a tab, with the pointer then resting, went
// unanswered for seconds. At each vertical blank of the window this hands such waiting events
// to the framework by having the display send one more event (an empty client message to the
// window). Elsewhere than under X it does nothing.
class QueuedEventWake
{
public:
    explicit QueuedEventWake (juce::Component& window);
    ~QueuedEventWake();

    // How often it found events waiting.
    int getWakeCount() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (QueuedEventWake)
};
