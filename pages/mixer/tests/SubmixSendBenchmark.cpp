// What the input strips' level moves cost against a device that answers after 50 ms: how many
// slider moves one 0x806 command carries (the coalescing of the strips' workers), the
// message thread's time per move, and how often the eight workers wake up on an idle page.
#include "ServicesHost.h"

#include "pages/mixer/ChannelSettings.h"

#include "core/ModelTree.h"
#include "core/UserSettings.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace
{
// Voluntary context switches of every thread of this process (Linux; 0 elsewhere).
long voluntarySwitches()
{
    long total = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        std::ifstream status (task.getChildFile ("status").getFullPathName().toStdString());
        std::string line;
        while (std::getline (status, line))
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol (line.substr (line.find (':') + 1));
    }
    return total;
}

// The fader strips of the input page, on the host's device.
struct InputPage
{
    explicit InputPage (ServicesHost& servicesHost, juce::ValueTree& root) : host (servicesHost), page (root)
    {
        host.setSize (1800, 300);
        page.setSize (1800, 300);
        host.addAndMakeVisible (page);
    }
    ~InputPage() { host.removeChildComponent (&page); }
    ServicesHost& host;
    ChannelSettings page;
};

ServicesHost* servicesHost = nullptr;
juce::ValueTree* modelRoot = nullptr;
int simulatedDevice = -1;

// One second of the message loop per iteration; the counter is per second.
void idleWakeups (benchmark::State& state, bool withPage)
{
    std::unique_ptr<InputPage> page;
    if (withPage)
        page = std::make_unique<InputPage> (*servicesHost, *modelRoot);
    long switches = 0;
    for (auto _ : state)
    {
        const auto before = voluntarySwitches();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        switches += voluntarySwitches() - before;
    }
    state.counters["voluntary_switches"] = benchmark::Counter ((double) switches, benchmark::Counter::kIsRate);
}

// One iteration moves every strip's first slider once against a device that answers after
// 50 ms. The time is the message thread's: the moves, and what a drag's 5 ms between mouse
// events (while the strips' model writes run) took beyond those 5 ms.
void levelMoves (benchmark::State& state)
{
    InputPage page (*servicesHost, *modelRoot);
    const auto& strips = page.page.getChannelMixer().getStrips();
    RavixSim_setOption (simulatedDevice, RavixSimOptionResponseDelayMs, 50);
    RavixSim_clearCommandLog (simulatedDevice);
    int move = 0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        for (const auto& strip : strips)
            strip->getSlider (0).setValue (move % 2 == 0 ? move : 100 - move, juce::sendNotificationSync);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        state.SetIterationTime (std::max (0.0, juce::Time::getMillisecondCounterHiRes() - start - 5.0) / 1000.0);
        ++move;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    const auto moves = (double) state.iterations() * (double) strips.size();
    const int sends = RavixSim_commandCount (simulatedDevice);
    RavixSim_setOption (simulatedDevice, RavixSimOptionResponseDelayMs, 0);
    state.SetItemsProcessed ((int64_t) moves);
    state.counters["moves_per_0x806"] = sends > 0 ? moves / sends : 0.0;
    state.SetLabel (std::to_string (strips.size()) + " moves per iteration");
}
} // namespace

BENCHMARK_CAPTURE (idleWakeups, withoutPage, false)->UseRealTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (idleWakeups, withEightStrips, true)->UseRealTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (levelMoves)->UseManualTime()->Iterations (100)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    TemporaryHome home;
    UserSettings::open();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        std::cerr << "the simulated driver could not be registered\n";
        return 1;
    }
    RavixSim_reset();
    simulatedDevice = RavixSim_plug (RavixSimModelFull);

    juce::ValueTree root (ModelTree::rootType);
    ServicesHost host;
    host.device = std::make_shared<DiceInterface>();
    host.device->attachDevice();
    auto* deviceInterface = host.device.get();
    // The bridge stays disconnected: every level command the device logs is a strip's own.
    host.bridge = std::make_shared<ControlValueChangeListener> ([deviceInterface] { return deviceInterface; }, root);
    servicesHost = &host;
    modelRoot = &root;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    host.bridge.reset();
    host.device.reset();
    RavixSim_reset();
    UserSettings::close();
    return 0;
}
