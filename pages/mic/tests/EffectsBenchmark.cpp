/*
 * Benchmarks saving a bank to a preset file, loading that file into the banks, and choosing a
 * style with a device attached. The first two need just a page and time their whole loop. The
 * third joins page, bridge and simulated device over one model root, and times by hand from the
 * click to the flushed changes, with command counts beside the time. main sets up the home, the
 * framework, the slider kinds and the alert handler before the benchmarks run.
 */
#include "EffectsTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "core/ModelTree.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "device/control/tests/CommandTrace.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "library/LibraryAlerts.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/MainContentDouble.h"
#include "testing/TemporaryHome.h"
#include "ui/deviceview/RavixInteractiveDeviceImage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

// Figures for the EFFECTS page: saving and loading a preset file, and a style applied to the
// active bank against the simulated device, counted against the fewest vendor commands that
// could carry it.
namespace
{
using EffectsClock = std::chrono::steady_clock;

void presetFileSave (benchmark::State& state)
{
    EffectsTab tab;
    // The bank's name becomes the name of the file: the load benchmark saves a bank named like
    // this and then opens "Bench.preset".
    tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Bench", nullptr);
    for (auto _ : state)
        tab.page().saveBankToLibrary (1);
}

void presetFileLoad (benchmark::State& state)
{
    EffectsTab tab;
    tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Bench", nullptr);
    tab.page().saveBankToLibrary (1);
    // Walks through the banks in turn: rounds 0 to 5 load banks 1 to 6, and round 6 starts again
    // at bank 1.
    int round = 0;
    for (auto _ : state)
        tab.page().loadPresetIntoBank ("Bench.preset", 1 + round++ % 6);
}

void styleOnTheActiveBank (benchmark::State& state)
{
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        state.SkipWithError ("the simulated driver could not be registered");
        return;
    }
    setConnectedProduct (kelva::dice::kProductIdFull);
    const int device = RavixSim_plug (RavixSimModelFull);
    DiceInterface dice;
    dice.attachDevice();
    // The scope below destroys host, page, bridge and picture before the simulator is reset. dice
    // stays outside it, because the bridge's callback refers to it.
    auto root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
    {
        RavixInteractiveDeviceImage picture (*root);
        auto bridge = std::make_shared<ControlValueChangeListener> ([&dice] { return &dice; }, *root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        EffectsTab tab (root);
        MainContentDouble host;
        host.bridge = bridge;
        host.addAndMakeVisible (*tab.config);
        settle (200);
        // Sends what building the page has queued, so that the measured flush carries just the
        // style change.
        bridge->flushPendingChanges();
        for (auto _ : state)
        {
            RavixSim_clearCommandLog (device);
            const auto start = EffectsClock::now();
            auto& reverb = tab.page().getBlock ("reverbEncoder");
            reverb.getStyleList().getItem (5)->setToggleState (true, juce::sendNotification);
            // The block tells the page asynchronously; the page applies the style once it hears.
            reverb.dispatchPendingMessages();
            bridge->flushPendingChanges();
            // The clock is read before the log is fetched and counted, which keeps that work out
            // of the figure.
            state.SetIterationTime (std::chrono::duration<double> (EffectsClock::now() - start).count());
            const auto commands = vendorCommandsOf (device);
            state.counters["commands"] = (double) commands.size();
            state.counters["minimum"] = (double) fewestCommands (commands);
        }
    }
    setConnectedProduct (0);
    RavixSim_reset();
}
} // namespace

BENCHMARK (presetFileSave)->Unit (benchmark::kMillisecond);
BENCHMARK (presetFileLoad)->Unit (benchmark::kMillisecond);
// One style change: a second selection of the same style sends nothing.
BENCHMARK (styleOnTheActiveBank)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // Put in place before the framework starts; as a local it also outlasts the teardown at the
    // end of main.
    TemporaryHome home;
    JuceTestEnvironment framework;
    framework.SetUp();
    ValueEntrySliders::registerKinds();
    // Alerts go to the standard output, so a run that raised one shows it among its figures.
    LibraryAlerts::setHandler ([] (const juce::String& title, const juce::String& message) {
        std::printf ("alert: %s: %s\n", title.toRawUTF8(), message.toRawUTF8());
    });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LibraryAlerts::setHandler ({});
    ValueEntrySliders::unregisterKinds();
    UserSettings::close();
    framework.TearDown();
    return 0;
}
