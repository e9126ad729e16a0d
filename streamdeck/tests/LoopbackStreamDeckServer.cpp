/*
 * Runs a WebSocket server on a background thread while the test's own thread scripts it. The
 * handlers run on that network thread and note connection state and incoming text frames in the
 * Impl, and the public methods read or change the same state under its mutex. Outgoing frames go
 * through one send helper, whether they come from the test, from an automatic settings answer or
 * from the flood thread. The destructor has to end the flood and free a held handshake before it
 * can stop and join the network thread.
 */
#include "LoopbackStreamDeckServer.h"

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
using ServerType = websocketpp::server<websocketpp::config::asio>;
}

struct LoopbackStreamDeckServer::Impl
{
    ServerType server;
    std::thread thread;
    std::uint16_t port = 0;

    // Guards the plain members from holding down to settingsAnswer, which the network thread and
    // the callers share. The port needs no lock because it is written before the thread starts,
    // and flooding is atomic.
    mutable std::mutex mutex;
    std::condition_variable handshakeReleased;
    bool holding = false;
    // A weak handle: it does not keep the connection alive, so it may outlast the connection it
    // names.
    websocketpp::connection_hdl connection;
    bool connected = false;
    std::vector<std::string> received;
    int closeCode = -1;
    int opened = 0;
    std::string settingsAnswer;

    std::thread flood;
    std::atomic<bool> flooding { false };

    // Copies the handle under the lock and sends after releasing it, so the mutex is not held
    // while the library does its work.
    void send (const std::string& payload, websocketpp::frame::opcode::value opcode)
    {
        websocketpp::connection_hdl target;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            target = connection;
        }
        // The overload with an error code does not throw, so a send before a client has connected
        // or after it has gone is simply dropped.
        websocketpp::lib::error_code ignored;
        server.send (target, payload, opcode, ignored);
    }
};

LoopbackStreamDeckServer::LoopbackStreamDeckServer (std::uint16_t wantedPort) : impl (std::make_unique<Impl>())
{
    auto& server = impl->server;
    auto* state = impl.get();
    server.clear_access_channels (websocketpp::log::alevel::all);
    server.clear_error_channels (websocketpp::log::elevel::all);
    server.init_asio();
    server.set_reuse_addr (true);

    // Blocks the network thread itself while handshakes are held, so no other handler runs and a
    // stop cannot take effect until releaseHandshakes wakes it.
    server.set_validate_handler ([state] (websocketpp::connection_hdl) {
        std::unique_lock<std::mutex> lock (state->mutex);
        state->handshakeReleased.wait (lock, [state] { return ! state->holding; });
        return true;
    });
    server.set_open_handler ([state] (websocketpp::connection_hdl handle) {
        const std::lock_guard<std::mutex> lock (state->mutex);
        state->connection = handle;
        state->connected = true;
        ++state->opened;
    });
    server.set_close_handler ([state] (websocketpp::connection_hdl handle) {
        auto connection = state->server.get_con_from_hdl (handle);
        const std::lock_guard<std::mutex> lock (state->mutex);
        state->closeCode = connection->get_remote_close_code();
        state->connected = false;
    });
    server.set_fail_handler ([state] (websocketpp::connection_hdl) {
        const std::lock_guard<std::mutex> lock (state->mutex);
        state->connected = false;
    });
    // Text is recorded even if it is not JSON; other opcodes leave no trace. The answer is copied
    // out so that the lock is free again before send, which takes the same non-recursive mutex and
    // would otherwise deadlock.
    server.set_message_handler ([state] (websocketpp::connection_hdl, ServerType::message_ptr message) {
        if (message->get_opcode() != websocketpp::frame::opcode::text)
            return;
        std::string answer;
        {
            const std::lock_guard<std::mutex> lock (state->mutex);
            state->received.push_back (message->get_payload());
            answer = state->settingsAnswer;
        }
        if (answer.empty())
            return;
        // With exceptions off, malformed text gives a discarded value, which is not an object and
        // so ends here.
        const auto frame = nlohmann::json::parse (message->get_payload(), nullptr, false);
        if (! frame.is_object() || frame.value ("event", "") != "getSettings")
            return;
        // Action and context are echoed from the request so that the client can match the reply to
        // its key. The scripted settings must be valid JSON, because this inner parse throws.
        const nlohmann::json reply { { "event", "didReceiveSettings" },
                                     { "action", frame.value ("action", "") },
                                     { "context", frame.value ("context", "") },
                                     { "device", "dev" },
                                     { "payload", { { "settings", nlohmann::json::parse (answer) } } } };
        state->send (reply.dump(), websocketpp::frame::opcode::text);
    });

    // Port 0 lets the system pick a free port, which is why the real one is read back from the
    // endpoint. Listening begins before the thread exists, so a client may connect as soon as the
    // constructor returns.
    server.listen (asio::ip::tcp::endpoint (asio::ip::address_v4::loopback(), wantedPort));
    websocketpp::lib::error_code error;
    impl->port = server.get_local_endpoint (error).port();
    server.start_accept();
    impl->thread = std::thread ([&server] { server.run(); });
}

// The order matters: the flood thread uses the server, and a handler waiting in a held handshake
// would keep run from returning, so join would hang.
LoopbackStreamDeckServer::~LoopbackStreamDeckServer()
{
    stopFlood();
    releaseHandshakes();
    impl->server.stop();
    impl->thread.join();
}

std::uint16_t LoopbackStreamDeckServer::port() const
{
    return impl->port;
}

std::string LoopbackStreamDeckServer::address() const
{
    return "ws://127.0.0.1:" + std::to_string (impl->port) + "/?RAVIXApp";
}

void LoopbackStreamDeckServer::holdHandshakes()
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    impl->holding = true;
}

void LoopbackStreamDeckServer::releaseHandshakes()
{
    {
        const std::lock_guard<std::mutex> lock (impl->mutex);
        impl->holding = false;
    }
    impl->handshakeReleased.notify_all();
}

bool LoopbackStreamDeckServer::isConnected() const
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->connected;
}

void LoopbackStreamDeckServer::sendText (const std::string& text)
{
    impl->send (text, websocketpp::frame::opcode::text);
}

void LoopbackStreamDeckServer::sendBinary (const std::string& bytes)
{
    impl->send (bytes, websocketpp::frame::opcode::binary);
}

// Starts the closing handshake and returns at once; isConnected turns false later, when the close
// handler runs on the network thread.
void LoopbackStreamDeckServer::close (std::uint16_t code)
{
    websocketpp::connection_hdl target;
    {
        const std::lock_guard<std::mutex> lock (impl->mutex);
        target = impl->connection;
    }
    websocketpp::lib::error_code ignored;
    impl->server.close (target, code, "", ignored);
}

void LoopbackStreamDeckServer::answerGetSettingsWith (const std::string& settings)
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    impl->settingsAnswer = settings;
}

// A running flood is joined first, since assigning to a joinable std::thread terminates the
// program. The flag is set before the thread starts, or its loop could end at once.
void LoopbackStreamDeckServer::startFlood (std::vector<std::string> frames)
{
    stopFlood();
    impl->flooding = true;
    impl->flood = std::thread ([state = impl.get(), frames = std::move (frames)] {
        while (state->flooding)
        {
            for (const auto& frame : frames)
                state->send (frame, websocketpp::frame::opcode::text);
            // Lets the writes drain so the queue of a connection that no longer reads stays small.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
}

// Waits for the round of frames in progress to finish; without a flood it does nothing, so the
// destructor can call it unconditionally.
void LoopbackStreamDeckServer::stopFlood()
{
    impl->flooding = false;
    if (impl->flood.joinable())
        impl->flood.join();
}

std::vector<std::string> LoopbackStreamDeckServer::received() const
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->received;
}

std::size_t LoopbackStreamDeckServer::receivedCount() const
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->received.size();
}

// Empties the list of frames but leaves the close code and the connection count as they were.
void LoopbackStreamDeckServer::clearReceived()
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    impl->received.clear();
}

int LoopbackStreamDeckServer::closeCodeFromClient() const
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->closeCode;
}

int LoopbackStreamDeckServer::connectionsOpened() const
{
    const std::lock_guard<std::mutex> lock (impl->mutex);
    return impl->opened;
}
