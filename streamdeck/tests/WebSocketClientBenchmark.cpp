// How fast a Stream Deck key reaches the application: from a keyUp frame leaving the plugin to
// its command running on the message thread, with the message thread idle and with it busy
// (a timer that keeps it 2 ms out of every 4); how long the link takes to answer a burst of
// 200 appearing routing keys, each of which reads the route the model holds; how long a click
// waits while the plugin floods the link with 10,000 toggle keys whose clicks arrive later on
// the message thread and cost it half a millisecond each, answering each key's request for its
// settings as the plugin does (Linux: the click is a descriptor the message loop watches as it
// watches the display's connection, answered when the repaint timer it starts is called;
// scripts/measure-key-flood.sh measures the whole application); and how long the
// link takes to refuse one 30 MB frame of ten million empty arrays.
#include "streamdeck/WebSocketClient.h"

#include "core/Identifiers.h"

#include "LoopbackStreamDeckServer.h"
#include "TestCommandTarget.h"
#include "testing/BenchmarkInTemporaryHome.h"

#include <benchmark/benchmark.h>

#include "streamdeck/IncomingStreamDeckMessage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#if JUCE_LINUX
#include <unistd.h>
#endif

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

#if JUCE_LINUX
// The window's input: the message loop reads it only when no posted message is waiting. The
// click is answered when the repaint it asks for runs, from a timer as the window's does.
struct InputChannel : private juce::Timer
{
    InputChannel()
    {
        if (::pipe (fds) != 0)
            fds[0] = fds[1] = -1;
        juce::LinuxEventLoop::registerFdCallback (fds[0], [this] (int fd) {
            char byte = 0;
            if (::read (fd, &byte, 1) == 1)
                startTimer (1);
        });
    }
    ~InputChannel() override
    {
        juce::LinuxEventLoop::unregisterFdCallback (fds[0]);
        ::close (fds[0]);
        ::close (fds[1]);
    }
    void click()
    {
        clickedAt = Clock::now();
        [[maybe_unused]] const auto written = ::write (fds[1], "c", 1);
    }
    bool answered() const { return answeredAt > clickedAt.load(); }

    int fds[2] {};
    std::atomic<Clock::time_point> clickedAt { Clock::time_point::max() };
    Clock::time_point answeredAt;

private:
    void timerCallback() override
    {
        stopTimer();
        answeredAt = Clock::now();
    }
};

// A toggle: its click, posted to the message thread, costs it about what a route sent to the
// device does.
struct CostlyCommand : TimedCommand
{
    using TimedCommand::TimedCommand;
    bool perform (const InvocationInfo& info) override
    {
        juce::MessageManager::callAsync ([this, info] {
            const auto until = Clock::now() + std::chrono::microseconds (500);
            while (Clock::now() < until)
            {}
            TimedCommand::perform (info);
        });
        return true;
    }
};

void clickDuringKeyFlood (benchmark::State& state)
{
    LoopbackStreamDeckServer server;
    juce::ApplicationCommandManager commands;
    CostlyCommand target { commands, { { "RoutingTable", "Toggle:Mic:Headphones" } } };
    juce::ValueTree mixer { Ids::mixerTree };
    WebSocketClient client;
    client.setCommandManager (&commands);
    client.setMixerTree (mixer);
    client.connect (server.address());
    const auto runUntil = [] (const std::function<bool()>& done) {
        while (! done())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    };
    runUntil ([&] { return client.isOpen() && server.isConnected(); });
    // Each released key brings its settings back, as the plugin sends them.
    server.answerGetSettingsWith (R"({"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"})");
    InputChannel input;
    constexpr size_t keys = 10000;
    for (auto _ : state)
    {
        const auto before = target.getPerformed().size();
        input.clickedAt = Clock::time_point::max();
        for (size_t i = 0; i < keys; ++i)
            server.sendText (keyUpFrame);
        // The user clicks while the flood is being handled, whatever the message thread does then.
        std::thread user ([&] {
            while (target.getPerformed().size() < before + 200)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            input.click();
        });
        runUntil ([&] { return input.answered(); });
        user.join();
        state.SetIterationTime (std::chrono::duration<double> (input.answeredAt - input.clickedAt.load()).count());
        runUntil ([&] { return target.getPerformed().size() >= before + keys; });
    }
}
#endif

void refuseHugeFrame (benchmark::State& state)
{
    std::string frame = "[";
    frame.reserve (30'000'002);
    for (int i = 0; i < 10'000'000; ++i)
        frame += i == 0 ? "[]" : ",[]";
    frame += "]";
    for (auto _ : state)
        benchmark::DoNotOptimize (IncomingStreamDeckMessage::read (frame, true));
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

#if JUCE_LINUX
BENCHMARK (clickDuringKeyFlood)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1)->Repetitions (3);
#endif
BENCHMARK (refuseHugeFrame)->Unit (benchmark::kMillisecond)->Iterations (3);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
