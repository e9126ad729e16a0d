/*
 * Turns the stored close setting into an action, and the answer of the question into quitting or
 * hiding plus an optional new setting; neither call keeps state.
 */
#include "CloseBehaviour.h"

CloseBehaviour::Action CloseBehaviour::actionFor (const juce::String& exitBehaviour)
{
    const auto choice = exitBehaviour.toLowerCase();
    if (choice == "show" || choice == "first_time")
        return Action::ask;
    if (choice == "exit")
        return Action::exit;
    if (choice == "minimize")
        return Action::minimise;
    return Action::nothing;
}

CloseBehaviour::Outcome CloseBehaviour::outcomeFor (int answer, const juce::String& exitBehaviour)
{
    Outcome outcome;
    if (answer == 0 || answer == answerCancel)
        return outcome;

    // Compared with case, unlike in actionFor: "First_Time" asks, but its answer is not
    // remembered.
    const bool remember = exitBehaviour == "first_time";
    if (answer == answerExit)
    {
        outcome.quit = true;
        if (remember)
            outcome.remember = "Exit";
    }
    else
    {
        // An answer other than 0, 1 and 2 hides, not just 3.
        outcome.hide = true;
        if (remember)
            outcome.remember = "Minimize";
    }
    return outcome;
}
