#include "StreamDeckCommandQueue.h"

StreamDeckCommandQueue::StreamDeckCommandQueue (Runner runner) : run (std::move (runner))
{}

StreamDeckCommandQueue::~StreamDeckCommandQueue()
{
    cancelPendingUpdate();
    stopTimer();
}

void StreamDeckCommandQueue::push (Command command)
{
    bool wasEmpty = false;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        wasEmpty = pending.empty();
        pending.push_back (std::move (command));
    }
    // A slice under way, or the timer before the next one, takes the rest.
    if (wasEmpty)
        triggerAsyncUpdate();
}

void StreamDeckCommandQueue::handleAsyncUpdate()
{
    // This message can overtake what the last command posted; the message posted after that
    // runs the next command instead.
    if (! nextPosted && ! isTimerRunning())
        runSlice();
}

void StreamDeckCommandQueue::timerCallback()
{
    stopTimer();
    runSlice();
}

void StreamDeckCommandQueue::postNextCommand()
{
    nextPosted = true;
    juce::MessageManager::callAsync ([this, living = std::weak_ptr<bool> (alive)] {
        if (living.expired())
            return;
        nextPosted = false;
        runSlice();
    });
}

void StreamDeckCommandQueue::runSlice()
{
    // The command under way decides what follows when it returns.
    if (running)
        return;
    Command next;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (pending.empty())
        {
            sliceStart = -1.0;
            return;
        }
        next = std::move (pending.front());
        pending.pop_front();
    }
    if (sliceStart < 0.0)
        sliceStart = juce::Time::getMillisecondCounterHiRes();
    running = true;
    run (next);
    running = false;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        if (pending.empty())
        {
            sliceStart = -1.0;
            return;
        }
    }
    // The next command comes behind whatever this one posted; after a slice, from the timer,
    // not from a posted message: between the two the message loop reaches the window's input,
    // which posted messages would keep waiting.
    if (juce::Time::getMillisecondCounterHiRes() - sliceStart < sliceMilliseconds)
        postNextCommand();
    else
    {
        sliceStart = -1.0;
        startTimer (1);
    }
}
