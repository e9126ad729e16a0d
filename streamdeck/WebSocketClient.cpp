/*
 * Runs the WebSocket endpoint on its own thread and passes its events to the notifier and the
 * action handler. connect sets the handlers before the thread starts; onOpen hands the client to
 * the notifier and announces the application, and onMessage gives each readable frame to handle,
 * which replies through send. Since send refuses unless status is open, status has to change
 * before the first reply. Many key answers take two steps: getSettings goes out, and the
 * didReceiveSettings that comes back leads to setState.
 */
#include "WebSocketClient.h"

#include "IncomingStreamDeckMessage.h"
#include "MessageThreadGate.h"
#include "StreamDeckActionHandler.h"
#include "StreamDeckMessages.h"
#include "StreamdeckNotifier.h"

#include "core/StatusPosting.h"
#include "core/TranslationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include <iostream>
#include <thread>

using nlohmann::json;

namespace
{
using EndpointType = websocketpp::client<websocketpp::config::asio_client>;

// Shared by all clients and used on the message thread, when showFailureBox runs.
WebSocketClient::FailureNotice failureNotice;

void showFailureBox()
{
    if (failureNotice)
    {
        failureNotice();
        return;
    }
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, translateText ("Connection Failure"),
                                            translateText ("Failed to Connect to Stream Deck Application"),
                                            translateText ("OK"));
}

// Posted from the message thread, so that a status bar still being built when the link
// changes (the first connection is asked for while the main content is made) shows it too.
void postLinkStatus (const char* text)
{
    // The text is translated on the calling thread, as the lambda is made; only the posting to the
    // status bar waits for the message thread.
    juce::MessageManager::callAsync (
        [statusText = translateText (text)] { StatusPosting::post (statusText, StatusPosting::right); });
}
} // namespace

// Keeps the websocketpp types out of the header. The thread has to be joined before this is
// destroyed, since destroying a joinable std::thread ends the program.
struct WebSocketClient::Endpoint
{
    EndpointType client;
    std::thread thread;
    // A weak handle: it names the connection without keeping it alive.
    websocketpp::connection_hdl handle;
};

void WebSocketClient::setFailureNotice (FailureNotice notice)
{
    failureNotice = std::move (notice);
}

WebSocketClient::WebSocketClient()
    : endpoint (std::make_unique<Endpoint>()), gate (std::make_shared<MessageThreadGate>()),
      notifier (std::make_shared<StreamdeckNotifier>()), actionHandler (std::make_shared<StreamDeckActionHandler>())
{
    auto& client = endpoint->client;
    client.clear_access_channels (websocketpp::log::alevel::all);
    client.clear_error_channels (websocketpp::log::elevel::all);
    websocketpp::lib::error_code error;
    // Has to come before start_perpetual and get_connection, which need the io_service it sets up.
    client.init_asio (error);
    client.set_max_message_size (maxFrameBytes);
    // Kept busy so that the run loop waits for work instead of returning while idle.
    client.start_perpetual();
}

WebSocketClient::~WebSocketClient()
{
    // From here on the network thread never waits for the message thread, which is about to
    // wait for it.
    gate->beginTeardown();
    // The notifier is shared and could outlive the client, so it must not keep a pointer to it.
    notifier->setClient (nullptr);
    auto& client = endpoint->client;
    // Lets run return once the remaining work is done; in the open case that work is the closing
    // handshake posted below.
    client.stop_perpetual();

    // The closing handshake starts on the network thread, the only one that touches the
    // connection's state. Anything else (an attempt under way, a failed or idle endpoint) is
    // abandoned at once, so that no connection opens while the thread is waited for.
    if (status.load() == open && endpoint->thread.joinable())
        asio::post (client.get_io_service(), [&client, handle = endpoint->handle] {
            websocketpp::lib::error_code error;
            client.close (handle, websocketpp::close::status::going_away, "", error);
            // If the close cannot start, no close event will end the run loop, and the join below
            // would wait without end.
            if (error)
                client.stop();
        });
    else
        client.stop();

    // Not joinable when connect never got as far as starting the thread. The join must come before
    // the members go, because the handlers use this object.
    if (endpoint->thread.joinable())
        endpoint->thread.join();
}

int WebSocketClient::connect (const juce::String& address)
{
    status = connecting;
    auto& client = endpoint->client;
    websocketpp::lib::error_code error;
    // Only parses the address and makes the connection object; nothing touches the network until
    // client.connect.
    auto connection = client.get_connection (address.toStdString(), error);
    if (error || connection == nullptr)
        return -1;

    // Ids count up from 0, so an id of 0 is a valid connection and only -1 means failure.
    const int id = nextConnectionId++;
    connectionId = id;
    uri = address;
    // Stored before the connection starts, because onOpen already replies through it on the
    // network thread.
    endpoint->handle = connection->get_handle();

    // The handlers capture the bare pointer, which holds because the destructor joins the thread
    // that calls them.
    connection->set_open_handler ([this] (websocketpp::connection_hdl) { onOpen(); });
    connection->set_fail_handler ([this] (websocketpp::connection_hdl) { onFail(); });
    connection->set_close_handler ([this] (websocketpp::connection_hdl) { onClose(); });
    connection->set_message_handler ([this] (websocketpp::connection_hdl, EndpointType::message_ptr message) {
        onMessage (message->get_payload(), message->get_opcode() == websocketpp::frame::opcode::text);
    });

    client.connect (connection);
    // Started at most once per client, after the first connection is queued, so the loop has it to
    // work on.
    if (! endpoint->thread.joinable())
        endpoint->thread = std::thread ([&client] { client.run(); });
    return id;
}

void WebSocketClient::setNotifyOnFailure (bool notify)
{
    // Locked because onFail reads and clears the flag on the network thread.
    const std::lock_guard<std::mutex> lock (mutex);
    notifyOnFailure = notify;
}

bool WebSocketClient::getNotifyOnFailure() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return notifyOnFailure;
}

void WebSocketClient::setMixerTree (juce::ValueTree tree)
{
    // The first valid tree stays here, while the call is passed on each time; the notifier ignores
    // it while it has a tree attached.
    if (! mixerTree.isValid())
        mixerTree = tree;
    actionHandler->setMixerTree (tree);
    notifier->setMixerTree (tree);
}

void WebSocketClient::setCommandManager (juce::ApplicationCommandManager* commands)
{
    actionHandler->setCommandManager (commands);
}

void WebSocketClient::setProfileLoading (bool loading)
{
    notifier->setProfileLoading (loading);
}

void WebSocketClient::send (int id, const std::string& text)
{
    // The id serves the printed line only; the frame goes to the current handle whatever id is
    // given.
    if (status.load() != open)
    {
        std::cout << "> Connection is not open for id " << id << std::endl;
        return;
    }
    // The link can close between the status test and this call. Passing an error code makes
    // websocketpp report that here instead of throwing, and the text is dropped.
    websocketpp::lib::error_code ignored;
    endpoint->client.send (endpoint->handle, text, websocketpp::frame::opcode::text, ignored);
}

void WebSocketClient::send (const std::string& text)
{
    send (connectionId.load(), text);
}

void WebSocketClient::logMessage (const std::string& text)
{
    send (StreamDeckMessages::toText (StreamDeckMessages::makeLogMessage (text)));
}

void WebSocketClient::onOpen()
{
    // Comes first: both the announcement below and the notifier's canPush depend on it.
    status = open;
    notifier->setClient (this);
    reply (StreamDeckMessages::toText (StreamDeckMessages::makeConnectionAnnouncement()));
    postLinkStatus ("Connected to Stream Deck");
}

void WebSocketClient::onClose()
{
    // Without this the run loop would go on waiting for work after the connection has ended.
    endpoint->client.stop_perpetual();
    status = closed;
    // The records belong to this connection; the next one fills the map anew from its connection
    // event and willAppear messages.
    notifier->clearInstances();
    {
        // During teardown the message thread waits in the destructor and touches nothing.
        const MessageThreadGate::Access access (*gate);
        if (access.isOpen() || gate->isTearingDown())
        {
            notifier->clearModelTree();
            actionHandler->clearModelTree();
        }
    }
    postLinkStatus ("Not Connected to Stream Deck App");
}

void WebSocketClient::onFail()
{
    status = failed;
    postLinkStatus ("Not Connected to Stream Deck App");

    bool notify = false;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Takes the flag and clears it in one step, so one setNotifyOnFailure (true) leads to one
        // box: a second failure finds false.
        std::swap (notify, notifyOnFailure);
    }
    // Posts a free function that captures nothing, so it can still run after this client is gone.
    if (notify)
        juce::MessageManager::callAsync (showFailureBox);
}

void WebSocketClient::onMessage (const std::string& frame, bool isText)
{
    const auto message = IncomingStreamDeckMessage::read (frame, isText);
    if (! message.has_value())
        return;
    try
    {
        handle (*message);
    }
    catch (const std::exception&)
    {
        // A member of the wrong type, or teardown: what was sent stays sent, the rest is dropped.
    }
}

void WebSocketClient::addActionInstance (const IncomingStreamDeckMessage& message)
{
    // A context that is missing or not text counts as unknown here and then throws in addInstance,
    // so onMessage drops a faulty willAppear before any reply is sent.
    if (! notifier->hasInstance (message.message))
        notifier->addInstance (message.message);
}

void WebSocketClient::handle (const IncomingStreamDeckMessage& message)
{
    using namespace StreamDeckMessages;
    const auto& event = message.event;
    const auto& action = message.action;
    const bool isProfileKey = action == profileActionId;
    const bool isRoutingKey = action == routingActionId;

    const auto sendProfileList = [this, &message] {
        // Built under the gate because the command list belongs to the message thread, but sent
        // after the access has ended, so the send does not prolong it.
        json list;
        {
            const MessageThreadGate::Access access (*gate);
            access.require();
            list = makeProfileListMessage (message.context, actionHandler->getCommandManager());
        }
        reply (toText (list));
    };
    const auto sendState = [this, &message] (bool active) {
        reply (toText (makeSetStateMessage (message.action, active ? 0 : 1, message.context)));
    };

    if (event == connectionEvent)
    {
        // A payload of another kind adds no keys, yet the keys already known are still asked
        // below. Their answers arrive as didReceiveSettings and set each key's state.
        if (message.payload.is_array())
            notifier->populateInstances (message.payload);
        notifier->sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (profileActionId, {}));
        notifier->sendMessageToAllInstancesOfAnAction (makeGetSettingsMessage (routingActionId, {}));
    }
    else if (event == "propertyInspectorDidAppear")
    {
        // A profile key gets the list before the settings request; any other action gets the
        // request alone.
        if (isProfileKey)
            sendProfileList();
        reply (toText (makeGetSettingsMessage (action, message.context)));
    }
    else if (event == "keyUp")
    {
        // The handler gets the action as it was received, while the tests here use the other form.
        actionHandler->handleKeyUp (message.payload, message.actionAsReceived);
        // A routing key asks for its settings after every release, a profile key only when the
        // message reads state 0. The state itself follows with didReceiveSettings.
        if ((isProfileKey && message.readState() == 0) || isRoutingKey)
            reply (toText (makeGetSettingsMessage (action, message.context)));
    }
    else if (event == "willAppear")
    {
        // Stays false for a key without settings or with another action, which is then sent state
        // 1.
        bool active = false;
        addActionInstance (message);
        if (isRoutingKey)
        {
            // A routing key may be sent its state twice: below from the settings in this message,
            // and again when the answer to this request arrives.
            reply (toText (makeGetSettingsMessage (action, message.context)));
            if (message.hasSettings)
                active = actionHandler->isRoutingActive (message.settings);
        }
        else if (isProfileKey)
        {
            sendProfileList();
            if (message.hasSettings)
                active = actionHandler->isProfileActive (message.settings);
        }
        sendState (active);
    }
    else if (event == "willDisappear")
    {
        notifier->removeInstance (message.message);
    }
    else if (event == "didReceiveSettings" && message.hasSettings)
    {
        // Keys of other actions get no answer here, unlike in willAppear.
        if (isRoutingKey)
            sendState (actionHandler->isRoutingActive (message.settings));
        else if (isProfileKey)
            sendState (actionHandler->isProfileActive (message.settings));
    }
}
