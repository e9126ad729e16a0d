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
    runSlice();
}

void StreamDeckCommandQueue::timerCallback()
{
    stopTimer();
    runSlice();
}

void StreamDeckCommandQueue::runSlice()
{
    if (running)
        return;
    running = true;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    bool more = true;
    while (juce::Time::getMillisecondCounterHiRes() - start < sliceMilliseconds)
    {
        Command next;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (pending.empty())
            {
                more = false;
                break;
            }
            next = std::move (pending.front());
            pending.pop_front();
        }
        run (next);
    }
    running = false;
    // The next slice comes from the timer, not from a posted message: between the two the
    // message loop reaches the window's input, which posted messages would keep waiting.
    if (more)
        startTimer (1);
}
