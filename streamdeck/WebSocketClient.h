#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The client of the Stream Deck link. Until the WebSocket endpoint is built a connect
// attempt fails at once (no id), so the link shows as not connected; the content
// component's connect and reconnect policy works on this interface.
class WebSocketClient
{
public:
    enum Status
    {
        closed = 0,
        open = 1,
        connecting = 2,
        failed = 3
    };

    WebSocketClient() = default;
    virtual ~WebSocketClient() = default;

    // Starts a connection to the address; its id, or -1 when it cannot even start.
    virtual int connect (const juce::String& address);
    virtual int getStatus() const { return closed; }
    // The next failed connection shows the "Connection Failure" message.
    virtual void setNotifyOnFailure (bool notify);
    bool getNotifyOnFailure() const { return notifyOnFailure; }

    // The model's "mixerTree" for the action handler and the notifier; kept once per client.
    virtual void setMixerTree (juce::ValueTree mixerTree);
    const juce::ValueTree& getMixerTree() const { return mixerTree; }

    // Set while a profile loads; the link's keys ask for their settings again once it ends.
    virtual void setProfileLoading (bool loading) { profileLoading = loading; }
    bool isProfileLoading() const { return profileLoading; }

protected:
    bool notifyOnFailure = false;
    bool profileLoading = false;
    juce::ValueTree mixerTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebSocketClient)
};
