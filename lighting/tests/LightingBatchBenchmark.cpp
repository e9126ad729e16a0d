// Figures, not a test: the wall time of an "Apply To All" on the presets, of a sampler section
// write and of a Global colour choice with the simulated device connected, and the vendor commands
// each sends against the one batch (one colour map, one light state) an action needs at least.
#include "LightingBatchSupport.h"

#include "lighting/EffectsStyle.h"
#include "lighting/GlobalColourConfig.h"
#include "lighting/SamplerStyle.h"

#include "device/control/DiceInterface.h"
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
        RavixSim_reset();
        ravix::sim::registerSimulatedDriver();
        id = RavixSim_plug (RavixSimModelFull);
    }
    ~PluggedFullSizeDevice() { RavixSim_reset(); }
    int id = -1;
};

struct PagesOnDevice
{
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
    int takeVendorCommands()
    {
        int vendor = 0;
        for (int i = 0, count = RavixSim_commandCount (device); i < count; ++i)
        {
            uint32_t category = 0, opcode = 0;
            RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
            vendor += category >= 0x800 ? 1 : 0;
        }
        RavixSim_clearCommandLog (device);
        return vendor;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    PluggedFullSizeDevice plugged;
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

void report (benchmark::State& state, double commands)
{
    state.counters["vendor_commands_per_action"] = commands / (double) state.iterations();
    state.counters["one_batch_at_most"] = 2;
}

void presetsApplyToAll (benchmark::State& state)
{
    PagesOnDevice pages;
    auto bound = pages.root->getChildWithName ("effects1");
    double commands = 0;
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        pages.effects.getPresetApplyToAll().setToggleState (false, juce::dontSendNotification);
        bound.setProperty ("effects1colour0", (++round % 2) != 0 ? "FF00FF00" : "FFFF0000", nullptr);
        pages.takeVendorCommands();
        state.ResumeTiming();
        pages.effects.getPresetApplyToAll().setToggleState (true, juce::sendNotificationSync);
        state.PauseTiming();
        commands += pages.takeVendorCommands();
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (presetsApplyToAll)->Unit (benchmark::kMillisecond);

void samplerSectionWrite (benchmark::State& state)
{
    PagesOnDevice pages;
    double commands = 0;
    int round = 0;
    for (auto _ : state)
    {
        pages.sampler.getBankColour1().setColour ((++round % 2) != 0 ? juce::Colours::blue : juce::Colours::red, true);
        pages.sampler.getBankColour1().dispatchPendingMessages();
        state.PauseTiming();
        commands += pages.takeVendorCommands();
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (samplerSectionWrite)->Unit (benchmark::kMillisecond);

// Every element of the full model rewritten, sent as one batch.
void globalColourChoice (benchmark::State& state)
{
    PagesOnDevice pages;
    double commands = 0;
    int round = 0;
    for (auto _ : state)
    {
        pages.global.getPresetColour1().setColour ((++round % 2) != 0 ? juce::Colours::green : juce::Colours::red,
                                                   true);
        pages.global.getPresetColour1().dispatchPendingMessages();
        state.PauseTiming();
        commands += pages.takeVendorCommands();
        state.ResumeTiming();
    }
    report (state, commands);
}
BENCHMARK (globalColourChoice)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
