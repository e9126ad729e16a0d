#include "MicTestSupport.h"
#include "VendorCommandCount.h"

#include "pages/mic/ValueEntrySliders.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"

#include <chrono>
#include <cstdio>

// Figures for the mic page: the equaliser rebuilt on a product switch, and a mic profile load
// against the simulated device, timed to its last vendor command and counted against the
// least number of commands that could carry it (one per distinct parameter and command kind).
namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

void benchmarkProductSwitch()
{
    MicTab tab (kelva::dice::kProductIdFull);
    auto appTree = tab.root->getOrCreateChildWithName ("AppTree", nullptr);
    constexpr int rounds = 50;
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        appTree.setProperty ("ConnectedDeviceID",
                             round % 2 == 0 ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull, nullptr);
    std::printf ("equaliser rebuild on a product switch: %.3f ms\n", millisecondsSince (start) / rounds);
}

void benchmarkProfileLoad (int model)
{
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
        return;
    const int device = RavixSim_plug (model);
    DiceInterface dice;
    dice.attachDevice();
    auto root = std::make_shared<juce::ValueTree> (makeFixtureModel());
    ControlValueChangeListener bridge ([&dice] { return &dice; }, *root);
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    const auto productId = model == RavixSimModelMini ? kelva::dice::kProductIdMini : kelva::dice::kProductIdFull;
    MicTab tab (productId, root);
    settle (200);
    bridge.flushPendingChanges();
    RavixSim_clearCommandLog (device);

    auto profile = std::make_unique<MicProfile>();
    auto dsp = makeMicModel()->getChildWithName (Ids::dspTree);
    dsp.setProperty (Ids::MIC_COMP_THRESHOLD, -24, nullptr);
    profile->setChildTree (dsp);
    const auto start = Clock::now();
    tab.manager.setCurrentProfile (std::move (profile));
    eventually ([&] { return (int) tab.dsp()[Ids::MIC_COMP_THRESHOLD] == -24; }, std::chrono::seconds (5),
                std::chrono::milliseconds (1));
    bridge.flushPendingChanges();
    const double elapsed = millisecondsSince (start);

    const auto commands = countVendorCommands (device);
    std::printf ("mic profile load (%s): %.2f ms to the last vendor command, %d vendor commands, %zu distinct\n",
                 model == RavixSimModelMini ? "Mini" : "full-size", elapsed, commands.sent, commands.distinct);
    RavixSim_reset();
}
} // namespace

int main()
{
    TemporaryHome home;
    JuceTestEnvironment framework;
    framework.SetUp();
    ValueEntrySliders::registerKinds();
    benchmarkProductSwitch();
    benchmarkProfileLoad (RavixSimModelFull);
    benchmarkProfileLoad (RavixSimModelMini);
    ValueEntrySliders::unregisterKinds();
    UserSettings::close();
    framework.TearDown();
    return 0;
}
