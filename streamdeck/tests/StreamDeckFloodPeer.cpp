// A plugin that floods Ravix App with released routing keys, for scripts/measure-key-flood.sh:
//     ravix_streamdeck_flood_peer <port> <keys> <seconds>
// Listens on 127.0.0.1:<port> for the application, answers every "getSettings" as the plugin
// does, sends <keys> keyUp frames of one routing key at every SIGUSR1, and ends after <seconds>
// or at SIGTERM. Prints one "flood-s <sent> <last> <frames>" line per flood: when its frames
// were sent and when the application last wrote after them (seconds after the peer's start),
// and how many frames it wrote meanwhile (the key is on show, so the application asks for its
// settings whenever its route changes, besides answering each key).
#include "LoopbackStreamDeckServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
std::atomic<int> floodsAsked { 0 };
std::atomic<bool> stopAsked { false };
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s <port> <keys> <seconds>\n", argv[0]);
        return 2;
    }
    const auto port = (std::uint16_t) std::atoi (argv[1]);
    const int keys = std::atoi (argv[2]);
    const double seconds = std::atof (argv[3]);
    std::signal (SIGUSR1, [] (int) { ++floodsAsked; });
    std::signal (SIGTERM, [] (int) { stopAsked = true; });

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto elapsed = [start] { return std::chrono::duration<double> (Clock::now() - start).count(); };
    const std::string settings = R"({"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"})";
    const std::string key =
        R"("action":"com.ostwerk.ravix.routingtable","context":"flood","device":"dev","payload":{"settings":)"
        + settings + "}}";

    LoopbackStreamDeckServer server (port);
    server.answerGetSettingsWith (settings);
    bool appeared = false;
    int floodsSent = 0;
    double sentAt = -1.0, lastFrame = -1.0;
    std::size_t count = 0, countAtFlood = 0;
    const auto report = [&] {
        if (sentAt >= 0.0)
            std::printf ("flood-s %.3f %.3f %zu\n", sentAt, lastFrame, count - countAtFlood);
        std::fflush (stdout);
    };
    while (elapsed() < seconds && ! stopAsked)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        if (! server.isConnected())
            continue;
        if (! appeared)
        {
            server.sendText (R"({"event":"willAppear",)" + key);
            appeared = true;
        }
        if (const auto now = server.receivedCount(); now != count)
        {
            count = now;
            lastFrame = elapsed();
        }
        if (floodsSent < floodsAsked.load())
        {
            report();
            ++floodsSent;
            for (int i = 0; i < keys; ++i)
                server.sendText (R"({"event":"keyUp",)" + key);
            sentAt = lastFrame = elapsed();
            countAtFlood = count;
        }
    }
    report();
    return 0;
}
