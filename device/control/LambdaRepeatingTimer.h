#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// A message-thread timer that calls a stored function on every tick.
class LambdaRepeatingTimer : public juce::Timer
{
public:
    explicit LambdaRepeatingTimer (std::function<void()> tick) : function (std::move (tick)) {}
    ~LambdaRepeatingTimer() override { stopTimer(); }

    void timerCallback() override
    {
        if (function)
            function();
    }

private:
    std::function<void()> function;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LambdaRepeatingTimer)
};
