#include "EffectsTestSupport.h"
#include "VendorCommandCount.h"

#include "pages/mic/ValueEntrySliders.h"

#include "core/ModelTree.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "library/LibraryAlerts.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "ui/deviceview/RavixInteractiveDeviceImage.h"

#include <chrono>
#include <cstdio>

// Figures for the EFFECTS page: saving and loading a preset file, and a style applied to the
// active bank against the simulated device, counted against the least number of vendor commands
// that could carry it (each parameter is heard twice: removed, then set).
namespace
{
using EffectsClock = std::chrono::steady_clock;

double millisecondsSinceStart (EffectsClock::time_point start)
{
    return std::chrono::duration<double, std::milli> (EffectsClock::now() - start).count();
}

void benchmarkPresetFiles()
{
    EffectsTab tab;
    tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Bench", nullptr);
    constexpr int rounds = 50;
    auto start = EffectsClock::now();
    for (int round = 0; round < rounds; ++round)
        tab.page().saveBankToLibrary (1);
    std::printf ("preset file save: %.3f ms\n", millisecondsSinceStart (start) / rounds);
    start = EffectsClock::now();
    for (int round = 0; round < rounds; ++round)
        tab.page().loadPresetIntoBank ("Bench.preset", 1 + round % 6);
    std::printf ("preset file load: %.3f ms\n", millisecondsSinceStart (start) / rounds);
}

void benchmarkStyleOnTheActiveBank()
{
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
        return;
    setConnectedProduct (kelva::dice::kProductIdFull);
    const int device = RavixSim_plug (RavixSimModelFull);
    DiceInterface dice;
    dice.attachDevice();
    auto root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
    {
        RavixInteractiveDeviceImage picture (*root);
        ControlValueChangeListener bridge ([&dice] { return &dice; }, *root);
        bridge.setDeviceConnected (true);
        bridge.flushPendingChanges();
        EffectsTab tab (root);
        settle (200);
        bridge.flushPendingChanges();
        RavixSim_clearCommandLog (device);

        const auto start = EffectsClock::now();
        tab.page().getBlock ("reverbEncoder").getStyleList().getItem (5)->setToggleState (true, juce::sendNotification);
        bridge.flushPendingChanges();
        const double elapsed = millisecondsSinceStart (start);
        const auto commands = countVendorCommands (device);
        std::printf ("reverb style on the active bank: %.2f ms, %d vendor commands, %zu distinct\n", elapsed,
                     commands.sent, commands.distinct);
    }
    setConnectedProduct (0);
    RavixSim_reset();
}
} // namespace

int main()
{
    TemporaryHome home;
    JuceTestEnvironment framework;
    framework.SetUp();
    ValueEntrySliders::registerKinds();
    LibraryAlerts::setHandler ([] (const juce::String& title, const juce::String& message) {
        std::printf ("alert: %s: %s\n", title.toRawUTF8(), message.toRawUTF8());
    });
    benchmarkPresetFiles();
    benchmarkStyleOnTheActiveBank();
    LibraryAlerts::setHandler ({});
    ValueEntrySliders::unregisterKinds();
    UserSettings::close();
    framework.TearDown();
    return 0;
}
