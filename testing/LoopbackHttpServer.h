#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 and a free port for tests of network services: it
// records every request and answers each path from a script. One connection at a time, each
// closed after its answer.
class LoopbackHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay { 0 };
        // Close the connection without any answer.
        bool closeEarly = false;
        // No Content-Length: the body ends where the connection closes.
        bool withoutLength = false;
        // Keep the connection open without a word until the client leaves or the server stops.
        bool neverAnswer = false;
        // The body sent again and again until the client leaves or the server stops.
        bool endlessBody = false;
        // A Content-Length that differs from the body sent (negative: the body's own).
        long long claimedLength = -1;
        // The body sent one byte at a time with this pause between bytes (0: all at once).
        std::chrono::milliseconds trickle { 0 };
    };

    struct Request
    {
        std::string method, path, body;
        std::map<std::string, std::string> headers; // names in lower case
    };

    // Port 0 takes a free one; a given port opens a server again where one was before.
    explicit LoopbackHttpServer (std::uint16_t port = 0);
    ~LoopbackHttpServer();

    std::uint16_t port() const;
    // "http://127.0.0.1:<port>"
    std::string baseAddress() const;

    // The answers for a path, in order; the last one repeats. A path without a script gets 404.
    void script (const std::string& path, std::vector<Reply> replies);

    std::vector<Request> requests() const;
    std::size_t requestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
