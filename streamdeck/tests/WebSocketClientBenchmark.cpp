// How fast a Stream Deck key reaches the application: from a keyUp frame leaving the plugin to
// its command running on the message thread, with the message thread idle and with it busy
// (a timer that keeps it 2 ms out of every 4); and how long the link takes to answer a burst of
// 200 appearing routing keys, each of which reads the model under the message-manager lock.
#include "streamdeck/WebSocketClient.h"

#include "core/Identifiers.h"

#include "LoopbackStreamDeckServer.h"
#include "TestCommandTarget.h"
#include "testing/BenchmarkInTemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

const std::string keyUpFrame =
    R"({"event":"keyUp","action":"com.ostwerk.ravix.routingtable","context":"k","device":"d","payload":{"settings":{"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"}}})";

// Keeps the message thread busy 2 ms out of every 4.
struct BusyMessageThread : juce::Timer
{
    void timerCallback() override
    {
        const auto until = Clock::now() + std::chrono::milliseconds (2);
        while (Clock::now() < until)
        {}
    }
};

// Records when its command ran.
struct TimedCommand : TestCommandTarget
{
    using TestCommandTarget::TestCommandTarget;
    bool perform (const InvocationInfo& info) override
    {
        ranAt = Clock::now();
        return TestCommandTarget::perform (info);
    }
    Clock::time_point ranAt;
};

struct Link
{
    Link()
    {
        client.setCommandManager (&commands);
        client.setMixerTree (mixer);
        client.connect (server.address());
        while (! client.isOpen() || ! server.isConnected())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    void runUntil (const std::function<bool()>& done)
    {
        while (! done())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    LoopbackStreamDeckServer server;
    juce::ApplicationCommandManager commands;
    TimedCommand target { commands, { { "RoutingTable", "Toggle:Mic:Headphones" } } };
    juce::ValueTree mixer { Ids::mixerTree };
    WebSocketClient client;
};

void keyUpToCommand (benchmark::State& state)
{
    Link link;
    BusyMessageThread busy;
    if (state.range (0) == 1)
        busy.startTimer (4);
    for (auto _ : state)
    {
        const auto before = link.target.getPerformed().size();
        const auto sent = Clock::now();
        link.server.sendText (keyUpFrame);
        link.runUntil ([&] { return link.target.getPerformed().size() > before; });
        state.SetIterationTime (std::chrono::duration<double> (link.target.ranAt - sent).count());
    }
    busy.stopTimer();
}

void burstOfAppearingKeys (benchmark::State& state)
{
    Link link;
    link.mixer.setProperty (Ids::micToHP, true, nullptr);
    int round = 0;
    for (auto _ : state)
    {
        link.server.clearReceived();
        const auto sent = Clock::now();
        for (int i = 0; i < 200; ++i)
            link.server.sendText (
                R"({"event":"willAppear","action":"com.ostwerk.ravix.routingtable","context":"r)"
                + std::to_string (round) + "-" + std::to_string (i) + R"(","device":"d","payload":)"
                + R"({"settings":{"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"}}})");
        link.runUntil ([&] { return link.server.receivedCount() >= 400; });
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - sent).count());
        ++round;
    }
}

double percentile99 (const std::vector<double>& values)
{
    auto sorted = values;
    std::sort (sorted.begin(), sorted.end());
    return sorted[(size_t) ((double) (sorted.size() - 1) * 0.99)];
}
} // namespace

BENCHMARK (keyUpToCommand)
    ->ArgName ("busy")
    ->Arg (0)
    ->Arg (1)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->Iterations (1)
    ->Repetitions (300)
    ->ComputeStatistics ("p99", percentile99)
    ->ReportAggregatesOnly();
BENCHMARK (burstOfAppearingKeys)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5)
    ->Repetitions (5)
    ->ReportAggregatesOnly();

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
