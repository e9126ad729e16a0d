#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What takes the place of the Stream Deck plugin in tests: a WebSocket server on 127.0.0.1 and
// a free port (or the one given), on a thread of its own, that records every frame a client
// sends and sends what the test scripts. One client at a time.
class LoopbackStreamDeckServer
{
public:
    explicit LoopbackStreamDeckServer (std::uint16_t port = 0);
    ~LoopbackStreamDeckServer();

    std::uint16_t port() const;
    // "ws://127.0.0.1:<port>/?RAVIXApp"
    std::string address() const;

    // Holds every opening handshake until releaseHandshakes (or the server's end).
    void holdHandshakes();
    void releaseHandshakes();

    bool isConnected() const;
    void sendText (const std::string& text);
    void sendBinary (const std::string& bytes);
    void close (std::uint16_t code);

    // Answers every "getSettings" the client sends with "didReceiveSettings" of that key and
    // these settings (a JSON object), as the plugin does; an empty text stops the answers.
    void answerGetSettingsWith (const std::string& settings);

    // Sends the frames over and over, as fast as the connection takes them, until stopFlood.
    void startFlood (std::vector<std::string> frames);
    void stopFlood();

    // The text frames received, in order.
    std::vector<std::string> received() const;
    std::size_t receivedCount() const;
    void clearReceived();
    // The close code the client sent, or -1 before any close; the number of connections opened.
    int closeCodeFromClient() const;
    int connectionsOpened() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
