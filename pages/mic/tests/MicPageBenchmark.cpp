/*
 * Measures two costs of the mic page: rebuilding it for another product, and loading a mic profile
 * as far as the simulated device. productSwitch() needs the page and its tree alone, while
 * profileLoad() sets up a driver, a device, a bridge and a page, empties the command log and then
 * times one load by hand. main() provides the temporary home, the framework and the slider kinds
 * that both rely on, and takes them down after the last run.
 */
#include "MicTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "device/control/tests/CommandTrace.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <chrono>

// Figures for the mic page: the equaliser rebuilt on a product switch, and a mic profile load
// against the simulated device, timed to its last vendor command and counted against the fewest
// commands that could carry it.
namespace
{
using Clock = std::chrono::steady_clock;

void productSwitch (benchmark::State& state)
{
    MicTab tab (kelva::dice::kProductIdFull);
    auto appTree = tab.root->getOrCreateChildWithName ("AppTree", nullptr);
    // The page starts as full-size, so round 0 switches to the Mini, round 1 back, and so on. Each
    // iteration is then a real change; a tree does not notify its listeners when a property is set
    // to the value it already has.
    int round = 0;
    for (auto _ : state)
        appTree.setProperty ("ConnectedDeviceID",
                             round++ % 2 == 0 ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull, nullptr);
}

// The argument is the simulated model. One load per run: a second load of the same profile
// would change nothing on the device.
void profileLoad (benchmark::State& state)
{
    const auto model = (int) state.range (0);
    // Starts from an empty simulation, whatever an earlier run left plugged in.
    RavixSim_reset();
    // Any result but 0 is a failure. The benchmark is marked as skipped and left before its loop
    // begins.
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        state.SkipWithError ("the simulated driver could not be registered");
        return;
    }
    const int device = RavixSim_plug (model);
    DiceInterface dice;
    dice.attachDevice();
    auto root = std::make_shared<juce::ValueTree> (makeFixtureModel());
    // The lambda hands out the address of a local. The bridge and the page are declared after dice
    // and so are destroyed before it.
    auto bridge = std::make_shared<ControlValueChangeListener> ([&dice] { return &dice; }, *root);
    bridge->setDeviceConnected (true);
    bridge->flushPendingChanges();
    const auto productId = model == RavixSimModelMini ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull;
    MicTab tab (productId, root);
    tab.manager.setControlBridge (bridge);
    // Lets the page's starting messages run, so that the flush below can send their changes before
    // the log is emptied.
    settle (200);
    bridge->flushPendingChanges();
    RavixSim_clearCommandLog (device);

    for (auto _ : state)
    {
        // The profile is built and written before the clock is read, which keeps the file
        // preparation out of the figure.
        auto dsp = makeMicModel()->getChildWithName (Ids::dspTree);
        dsp.setProperty (Ids::MIC_COMP_THRESHOLD, -24, nullptr);
        const auto file = writeMicProfileFile ("Benchmark", { dsp });
        const auto start = Clock::now();
        tab.manager.loadMicProfile (file);
        // A short polling step keeps the wait from adding much to the measured time.
        eventually ([&] { return (int) tab.dsp()[Ids::MIC_COMP_THRESHOLD] == -24; }, std::chrono::seconds (5),
                    std::chrono::milliseconds (1));
        bridge->flushPendingChanges();
        // Handed over by hand because the benchmark is registered with UseManualTime().
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
    }

    // Taken after the loop, so reading and counting the log is not timed.
    const auto commands = vendorCommandsOf (device);
    state.counters["commands"] = (double) commands.size();
    state.counters["minimum"] = (double) fewestCommands (commands);
    state.SetLabel (model == RavixSimModelMini ? "Mini" : "full-size");
    RavixSim_reset();
}
} // namespace

BENCHMARK (productSwitch)->Unit (benchmark::kMillisecond);
BENCHMARK (profileLoad)
    ->ArgName ("model")
    ->Arg (RavixSimModelFull)
    ->Arg (RavixSimModelMini)
    ->Iterations (1)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // Made first and therefore destroyed last, so the temporary home is there for as long as the
    // framework runs.
    TemporaryHome home;
    JuceTestEnvironment framework;
    framework.SetUp();
    ValueEntrySliders::registerKinds();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ValueEntrySliders::unregisterKinds();
    // The settings are closed while the framework is still up and the temporary home still exists.
    UserSettings::close();
    framework.TearDown();
    return 0;
}
