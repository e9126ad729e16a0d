/*
 * Turns status texts and button clicks into action messages, which the broadcaster delivers later
 * on the message thread.
 */
#include "StatusUpdater.h"

StatusUpdater::~StatusUpdater()
{
    clearSingletonInstance();
}

JUCE_IMPLEMENT_SINGLETON (StatusUpdater)

juce::String StatusUpdater::statusMessage (const juce::String& text, int position)
{
    // A position outside the enum gives an empty prefix, so the message starts with its colon.
    const char* prefix = position == left ? "l" : position == centre ? "c" : position == right ? "r" : "";
    return juce::String (prefix) + ":" + text;
}

void StatusUpdater::postStatus (const juce::String& text, int position)
{
    sendActionMessage (statusMessage (text, position));
}

void StatusUpdater::buttonClicked (juce::Button*)
{
    sendActionMessage ("ConnectStreamdeck");
}
