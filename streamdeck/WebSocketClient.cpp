#include "WebSocketClient.h"

#include "core/StatusPosting.h"

#include <juce_events/juce_events.h>

int WebSocketClient::connect (const juce::String&)
{
    // Reported later, as a real attempt would be, so that the status bar built after the
    // first attempt shows it too.
    juce::MessageManager::callAsync (
        [] { StatusPosting::post ("Not Connected to Stream Deck App", StatusPosting::right); });
    return -1;
}

void WebSocketClient::setNotifyOnFailure (bool notify)
{
    notifyOnFailure = notify;
}

void WebSocketClient::setMixerTree (juce::ValueTree tree)
{
    if (! mixerTree.isValid())
        mixerTree = tree;
}
