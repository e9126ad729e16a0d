#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// The commands of released keys on their way to the message thread, in the order the keys
// came. The message thread runs them in short slices and leaves the message loop between
// slices, instead of one posted message per key ahead of everything else; none is dropped or
// reordered. Within a slice each command follows what the one before it posted (a toggle's
// click arrives later on the message thread), so that work stays in the keys' order and never
// piles up ahead of the window's input and repaints.
class StreamDeckCommandQueue : private juce::AsyncUpdater,
                               private juce::Timer
{
public:
    struct Command
    {
        juce::String category, shortName;
    };
    // Runs one command on the message thread.
    using Runner = std::function<void (const Command&)>;

    explicit StreamDeckCommandQueue (Runner runner);
    ~StreamDeckCommandQueue() override;

    // Any thread.
    void push (Command command);

private:
    // How long one slice may run before the window gets its turn.
    static constexpr double sliceMilliseconds = 10.0;

    void handleAsyncUpdate() override;
    void timerCallback() override;
    void runSlice();
    void postNextCommand();

    Runner run;
    mutable std::mutex mutex;
    std::deque<Command> pending;
    // A command that runs a modal loop must not see the commands after it start inside it.
    bool running = false;
    // Message thread only: a message that runs the next command is on its way, and when the
    // slice under way began (negative between slices).
    bool nextPosted = false;
    double sliceStart = -1.0;
    // Gone with the queue: a message posted for the next command then does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StreamDeckCommandQueue)
};
