#include "WebSocketClient.h"

#include <StatusUpdater.h>

int WebSocketClient::connect (const juce::String&)
{
    StatusUpdater::getInstance()->postStatus ("Not Connected to Stream Deck App", StatusUpdater::right);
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
