// Figures, not a test: the wall time of an "Apply To All" on the presets, of a sampler section
// write and of a Global colour choice with the simulated device connected, and the vendor commands
// each sends against the fewest that could carry it.
#include "LightingBatchSupport.h"

#include "lighting/EffectsStyle.h"
#include "lighting/GlobalColourConfig.h"
#include "lighting/SamplerStyle.h"

#include "device/control/DiceInterface.h"
#include "device/control/tests/CommandTrace.h"
#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"

#include <benchmark/benchmark.h>

namespace
{
// The stand-in driver registered and a full-size device plugged before any device interface.
struct PluggedFullSizeDevice
{
    PluggedFullSizeDevice()
    {
        // The reset drops whatever an earlier benchmark left in the simulator, so the device
        // plugged below starts from a fresh state.
        RavixSim_reset();
        ravix::sim::registerSimulatedDriver();
        id = RavixSim_plug (RavixSimModelFull);
    }
    ~PluggedFullSizeDevice() { RavixSim_reset(); }
    int id = -1;
};

struct PagesOnDevice
{
    // Brings the whole chain to rest before anything is measured. The bridge sends what the
    // connection left pending, the pages join the host, and a row of the global list is chosen for
    // globalColourChoice. Clearing the log last keeps all this traffic out of the first round's
    // count.
    PagesOnDevice()
    {
        setConnectedProduct (kelva::dice::kProductIdFull);
        dice.attachDevice();
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        host.addAndMakeVisible (effects);
        host.addAndMakeVisible (sampler);
        host.addAndMakeVisible (global);
        global.getButtonList().getItem (1)->setToggleState (true, juce::sendNotification);
        RavixSim_clearCommandLog (device);
    }
    ~PagesOnDevice() { setConnectedProduct (0); }

    // Vendor commands logged since the last call.
    std::vector<TracedCommand> takeVendorCommands()
    {
        // Reading and clearing belong together: without the clear, each round would count the
        // commands of the rounds before it again.
        auto commands = vendorCommandsOf (device);
        RavixSim_clearCommandLog (device);
        return commands;
    }

    // Members are built in this order and destroyed in reverse, and both matter. JUCE must be up
    // before any component, the device must be plugged before the interface is made, and the pages
    // must go before the host, bridge, tree and palettes they use.
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    PluggedFullSizeDevice plugged;
    // Copied from plugged, which therefore has to stay declared above it.
    int device = plugged.id;
    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (lightingProfile());
    DiceInterface dice;
    std::shared_ptr<ControlValueChangeListener> bridge = std::make_shared<ControlValueChangeListener> (
        [this] { return &dice; }, *root);
    BatchHost host { bridge, &dice };
    ColourPalette recent, predefined;
    EffectsStyle effects { root, &recent, &predefined };
    SamplerStyle sampler { root, &recent, &predefined };
    GlobalColourConfig global { root, &recent, &predefined };
};

// Commands and the fewest that could carry them, per action.
struct ActionCommands
{
    // Sums over all rounds; report turns the sums into averages per round.
    void add (const std::vector<TracedCommand>& action)
    {
        sent += (double) action.size();
        minimum += (double) fewestCommands (action);
    }
    double sent = 0, minimum = 0;
};

void report (benchmark::State& state, const ActionCommands& commands)
{
    // Both figures are per iteration, so 30 commands over 10 rounds show as 3. A gap between
    // "commands" and "minimum" is what better batching could still save.
    state.counters["commands"] = commands.sent / (double) state.iterations();
    state.counters["minimum"] = commands.minimum / (double) state.iterations();
}

void presetsApplyToAll (benchmark::State& state)
{
    // Built outside the loop, so its set-up is not timed. The library may call this function
    // several times with different iteration counts, and each call gets a fresh device.
    PagesOnDevice pages;
    auto bound = pages.root->getChildWithName ("effects1");
    ActionCommands commands;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Switched off silently, so that switching it on below is a real change and announces
        // itself.
        pages.effects.getPresetApplyToAll().setToggleState (false, juce::dontSendNotification);
        // The colour alternates, green in round 1 and red in round 2, so that each round has
        // something new to apply to the other presets.
        bound.setProperty ("effects1colour0", (++round % 2) != 0 ? "FF00FF00" : "FFFF0000", nullptr);
        // Throws away the commands logged so far, this preparing write's among them, leaving just
        // the timed action for the count.
        pages.takeVendorCommands();
        state.ResumeTiming();
        pages.effects.getPresetApplyToAll().setToggleState (true, juce::sendNotificationSync);
        state.PauseTiming();
        commands.add (pages.takeVendorCommands());
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (presetsApplyToAll)->Unit (benchmark::kMillisecond);

void samplerSectionWrite (benchmark::State& state)
{
    PagesOnDevice pages;
    ActionCommands commands;
    int round = 0;
    for (auto _ : state)
    {
        // Blue and red take turns because a repeated colour would leave nothing to send.
        pages.sampler.getBankColour1().setColour ((++round % 2) != 0 ? juce::Colours::blue : juce::Colours::red, true);
        // Delivers the picker's change at once instead of from the message loop, so the write
        // falls inside the timed part.
        pages.sampler.getBankColour1().dispatchPendingMessages();
        state.PauseTiming();
        commands.add (pages.takeVendorCommands());
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (samplerSectionWrite)->Unit (benchmark::kMillisecond);

// Every element of the full model rewritten, sent as one batch.
void globalColourChoice (benchmark::State& state)
{
    // Its constructor has already chosen the list row, so the loop needs only to change the
    // colour.
    PagesOnDevice pages;
    ActionCommands commands;
    int round = 0;
    for (auto _ : state)
    {
        pages.global.getPresetColour1().setColour ((++round % 2) != 0 ? juce::Colours::green : juce::Colours::red,
                                                   true);
        pages.global.getPresetColour1().dispatchPendingMessages();
        state.PauseTiming();
        commands.add (pages.takeVendorCommands());
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (globalColourChoice)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
