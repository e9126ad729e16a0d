#include "WebSocketClient.h"

#include <StatusUpdater.h>

#include <juce_events/juce_events.h>

int WebSocketClient::connect (const juce::String&)
{
    // Reported later, as a real attempt would be, so that the status bar built after the
    // first attempt shows it too.
    juce::MessageManager::callAsync ([] {
        StatusUpdater::getInstance()->postStatus ("Not Connected to Stream Deck App", StatusUpdater::right);
    });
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
