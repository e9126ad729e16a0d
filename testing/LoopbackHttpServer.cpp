/*
 * Serves scripted HTTP replies on the loopback address, so that client code can be tried against
 * slow, cut-off, silent or endless answers. One thread accepts a connection, reads the request,
 * records it while choosing the reply for its path, sends that reply and closes; the next
 * connection waits until then. Callers set scripts and read the received requests from other
 * threads, with one mutex over that shared state. The destructor stops the thread and joins it.
 */
#include "LoopbackHttpServer.h"

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

struct LoopbackHttpServer::Impl
{
    // The sockets are used through synchronous calls only, so the context is never run. It is
    // declared first because the acceptor is built from it and must be destroyed before it.
    asio::io_context context;
    asio::ip::tcp::acceptor acceptor { context };
    std::thread thread;
    std::atomic<bool> stopping { false };

    mutable std::mutex lock;
    std::vector<Request> received;
    std::map<std::string, std::vector<Reply>> scripts;
    std::map<std::string, std::size_t> answered;

    void serve()
    {
        while (! stopping)
        {
            asio::ip::tcp::socket socket (context);
            asio::error_code error;
            acceptor.accept (socket, error);
            if (error || stopping)
                continue;
            handle (socket);
        }
    }

    static std::string lowerCase (std::string text)
    {
        std::transform (text.begin(), text.end(), text.begin(),
                        [] (unsigned char c) { return (char) std::tolower (c); });
        return text;
    }

    static std::string trimmed (const std::string& text)
    {
        const auto first = text.find_first_not_of (" \t");
        const auto last = text.find_last_not_of (" \t\r");
        return first == std::string::npos ? std::string() : text.substr (first, last - first + 1);
    }

    void handle (asio::ip::tcp::socket& socket)
    {
        asio::error_code error;
        std::string data;
        std::size_t headerEnd;
        char buffer[4096];
        while ((headerEnd = data.find ("\r\n\r\n")) == std::string::npos)
        {
            const auto n = socket.read_some (asio::buffer (buffer), error);
            if (error)
                return;
            data.append (buffer, n);
        }

        Request request;
        std::size_t lineStart = 0;
        bool firstLine = true;
        while (lineStart < headerEnd)
        {
            const auto lineEnd = data.find ("\r\n", lineStart);
            const auto line = data.substr (lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 2;
            if (firstLine)
            {
                // For "POST /a HTTP/1.1" the spaces at 4 and 7 give the method POST and the path
                // /a, 7 - 4 - 1 = 2 characters long.
                const auto space1 = line.find (' ');
                const auto space2 = line.find (' ', space1 + 1);
                request.method = line.substr (0, space1);
                request.path = line.substr (space1 + 1, space2 - space1 - 1);
                firstLine = false;
            }
            else if (const auto colon = line.find (':'); colon != std::string::npos)
            {
                request.headers[lowerCase (line.substr (0, colon))] = trimmed (line.substr (colon + 1));
            }
        }

        // Clients that wait for the go-ahead before a large body get it at once.
        if (lowerCase (request.headers["expect"]) == "100-continue")
            asio::write (socket, asio::buffer (std::string ("HTTP/1.1 100 Continue\r\n\r\n")), error);

        // A missing header reads as an empty string, which gives a length of 0 and no further
        // reading.
        const auto length = (std::size_t) std::strtoul (request.headers["content-length"].c_str(), nullptr, 10);
        request.body = data.substr (headerEnd + 4);
        while (request.body.size() < length && ! error)
        {
            const auto n = socket.read_some (asio::buffer (buffer), error);
            request.body.append (buffer, n);
        }

        // Recorded before the reply is sent, so a client that has its answer can already find the
        // request in requests().
        const auto reply = record (request);
        if (reply.delay.count() > 0)
            std::this_thread::sleep_for (reply.delay);
        if (reply.closeEarly)
            return;
        if (reply.neverAnswer)
        {
            holdSilently (socket);
            return;
        }

        // A claimed length of 100 with a 10-byte body makes the client see the connection end 90
        // bytes short. Zero counts as a claim; a negative value means the true size.
        const auto claimed = reply.claimedLength >= 0 ? (std::size_t) reply.claimedLength : reply.body.size();
        const auto lengthHeader = reply.withoutLength || reply.endlessBody
                                      ? std::string()
                                      : "Content-Length: " + std::to_string (claimed) + "\r\n";
        const auto head = "HTTP/1.1 " + std::to_string (reply.status) + " Scripted\r\n" + lengthHeader
                          + "Connection: close\r\n\r\n";
        if (reply.trickle.count() > 0)
        {
            asio::write (socket, asio::buffer (head), error);
            for (std::size_t i = 0; i < reply.body.size() && ! error && ! stopping; ++i)
            {
                std::this_thread::sleep_for (reply.trickle);
                asio::write (socket, asio::buffer (&reply.body[i], 1), error);
            }
        }
        else
            asio::write (socket, asio::buffer (head + reply.body), error);
        if (reply.endlessBody && ! error)
            sendEndlessly (socket, reply.body);
        socket.shutdown (asio::ip::tcp::socket::shutdown_both, error);
    }

    // Sends the body again and again until the client leaves, stops reading for two seconds (a
    // client that gave up without closing), or the server stops.
    void sendEndlessly (asio::ip::tcp::socket& socket, const std::string& body)
    {
        asio::error_code error;
        // Non-blocking, so that a full send buffer reports would_block and the loop can look at
        // the clock and the stop flag.
        socket.non_blocking (true, error);
        std::size_t offset = 0;
        auto lastProgress = std::chrono::steady_clock::now();
        // An empty body would leave nothing to send and make the modulo below divide by zero.
        while (! stopping && ! body.empty()
               && std::chrono::steady_clock::now() - lastProgress < std::chrono::seconds (2))
        {
            const auto n = socket.write_some (asio::buffer (body.data() + offset, body.size() - offset), error);
            if (error == asio::error::would_block)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
                continue;
            }
            if (error)
                return;
            // A write may take only part of the rest: with a 10-byte body at offset 4, 3 bytes
            // written lead on to 7, and 6 wrap round to 0.
            offset = (offset + n) % body.size();
            lastProgress = std::chrono::steady_clock::now();
        }
    }

    // Reads and drops whatever the client sends until it closes the connection or the server
    // stops; never answers.
    void holdSilently (asio::ip::tcp::socket& socket)
    {
        asio::error_code error;
        socket.non_blocking (true, error);
        char buffer[1024];
        while (! stopping)
        {
            socket.read_some (asio::buffer (buffer), error);
            if (error == asio::error::would_block)
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            else if (error)
                return;
        }
    }

    // A script's last reply repeats: with two replies, the first four requests get indexes 0, 1,
    // 1, 1. A path without replies gets 404. The lock is released on return, so delays and slow
    // sends do not hold up callers.
    Reply record (Request request)
    {
        const std::lock_guard<std::mutex> locked (lock);
        Reply reply;
        reply.status = 404;
        if (auto found = scripts.find (request.path); found != scripts.end() && ! found->second.empty())
        {
            auto& count = answered[request.path];
            reply = found->second[std::min (count, found->second.size() - 1)];
            ++count;
        }
        received.push_back (std::move (request));
        return reply;
    }
};

LoopbackHttpServer::LoopbackHttpServer (std::uint16_t port) : impl (std::make_unique<Impl>())
{
    const asio::ip::tcp::endpoint endpoint (asio::ip::address_v4::loopback(), port);
    impl->acceptor.open (endpoint.protocol());
    impl->acceptor.set_option (asio::ip::tcp::acceptor::reuse_address (true));
    impl->acceptor.bind (endpoint);
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor is done.
    impl->acceptor.listen();
    impl->thread = std::thread ([this] { impl->serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set before the waking connection, or the thread could go back to a blocking accept and the
    // join would not return.
    impl->stopping = true;
    // A connection of our own wakes the blocking accept.
    asio::error_code error;
    asio::ip::tcp::socket waker (impl->context);
    waker.connect ({ asio::ip::address_v4::loopback(), port() }, error);
    impl->thread.join();
    // Closed only after the join, since serve() accepts on it until then and port() above reads
    // its address.
    impl->acceptor.close (error);
}

std::uint16_t LoopbackHttpServer::port() const
{
    // With port 0 given to the constructor the system picks a free one; asking the bound socket
    // gives the real number.
    return impl->acceptor.local_endpoint().port();
}

std::string LoopbackHttpServer::baseAddress() const
{
    return "http://127.0.0.1:" + std::to_string (port());
}

void LoopbackHttpServer::script (const std::string& path, std::vector<Reply> replies)
{
    const std::lock_guard<std::mutex> locked (impl->lock);
    impl->scripts[path] = std::move (replies);
    // Starts the path's count afresh, so a new script begins with its first reply.
    impl->answered[path] = 0;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    const std::lock_guard<std::mutex> locked (impl->lock);
    return impl->received;
}

std::size_t LoopbackHttpServer::requestCount() const
{
    const std::lock_guard<std::mutex> locked (impl->lock);
    return impl->received.size();
}
