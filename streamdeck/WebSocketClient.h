#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class MessageThreadGate;
class StreamDeckActionHandler;
class StreamdeckNotifier;
struct IncomingStreamDeckMessage;

namespace juce
{
class ApplicationCommandManager;
}

// The link to the product's Stream Deck plugin: one WebSocket connection, run on a network
// thread of its own. It announces the application, answers the plugin's key events with key
// states, settings requests and the profile list, and hands released keys to its action
// handler. The content component owns one client at a time and replaces it to reconnect.
//
// The plugin's protocol has no authentication (a token would break what the plugin speaks):
// whatever answers on the address can only reach the commands of the two key actions, by their
// exact short names.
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

    // Shows the "Connection Failure" box; called on the message thread.
    using FailureNotice = std::function<void()>;

    // The plugin's largest message, the connection event, is a few kilobytes. A frame is held,
    // parsed and answered at a few times its size; one longer than this ends the link as too big
    // (close code 1009) before any of it is kept.
    static constexpr std::size_t maxFrameBytes = 2 * 1024 * 1024;

    WebSocketClient();
    virtual ~WebSocketClient();

    // Starts a connection to the address; its id, or -1 when it cannot even start.
    virtual int connect (const juce::String& address);
    virtual int getStatus() const { return status.load(); }
    bool isOpen() const { return getStatus() == open; }
    bool isConnecting() const { return getStatus() == connecting; }
    // The next failed connection shows the "Connection Failure" message.
    virtual void setNotifyOnFailure (bool notify);
    bool getNotifyOnFailure() const;

    // The model's "mixerTree" for the action handler and the notifier; kept once per client.
    virtual void setMixerTree (juce::ValueTree mixerTree);
    const juce::ValueTree& getMixerTree() const { return mixerTree; }

    // The commands the keys invoke and the profile list names; owned by the application.
    void setCommandManager (juce::ApplicationCommandManager* commands);
    // Set for the length of every profile load.
    void setProfileLoading (bool loading);

    // Sends one text frame on the current connection, or writes why not to the standard output.
    void send (int id, const std::string& text);
    void send (const std::string& text);
    void logMessage (const std::string& text);

    StreamDeckActionHandler& getActionHandler() { return *actionHandler; }
    StreamdeckNotifier& getNotifier() { return *notifier; }

    // Replaces how the failure box is shown; an empty function restores the real box.
    static void setFailureNotice (FailureNotice notice);

private:
    struct Endpoint;

    void onOpen();
    void onClose();
    void onFail();
    void onMessage (const std::string& frame, bool isText);
    void handle (const IncomingStreamDeckMessage& message);
    void addActionInstance (const IncomingStreamDeckMessage& message);
    void reply (const std::string& text) { send (connectionId, text); }

    std::atomic<int> status { closed };
    std::unique_ptr<Endpoint> endpoint;
    mutable std::mutex mutex;
    int nextConnectionId = 0;
    std::atomic<int> connectionId { 0 };
    bool notifyOnFailure = false;
    juce::String uri;
    juce::ValueTree mixerTree;
    std::shared_ptr<MessageThreadGate> gate;
    std::shared_ptr<StreamdeckNotifier> notifier;
    std::shared_ptr<StreamDeckActionHandler> actionHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebSocketClient)
};
