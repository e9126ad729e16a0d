#pragma once

#include <juce_core/juce_core.h>

// What the main window's close button does for the setting "exitBehaviour", and what the
// answer of the "Close App" question does.
class CloseBehaviour
{
public:
    enum class Action
    {
        ask,
        exit,
        minimise,
        nothing
    };

    // The setting is compared in lower case: "show" and "first_time" ask.
    static Action actionFor (const juce::String& exitBehaviour);

    // Results of the question: 2 Exit, 3 Minimize, 1 Cancel, 0 closed.
    static constexpr int answerExit = 2;
    static constexpr int answerMinimise = 3;
    static constexpr int answerCancel = 1;

    struct Outcome
    {
        bool quit = false;
        bool hide = false;
        juce::String remember; // the new "exitBehaviour", empty to keep it
    };

    // Only an exact "first_time" remembers the answer.
    static Outcome outcomeFor (int answer, const juce::String& exitBehaviour);
};
