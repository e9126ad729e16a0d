// Figures, not a test: the cost of one model change through the bridge into the simulated
// device, and how many vendor commands a batch of 100 property changes produces against the
// fewest its grouping allows.
#include "CommandTrace.h"
#include "FixtureModel.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"

#include "device/transport/Device.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <iterator>

namespace
{
// Times four paths from the model to the device side and reports them through Google Benchmark.
// Three of them build a Session, which plugs in the simulated device, attaches the interface to it
// and connects the bridge, so each step runs down to the simulator. The batch benchmark puts a
// RecordingTarget behind the bridge instead, because it needs the commands themselves to count.
// Setup and the flush of pending changes happen before the timed loops, and the counters are
// worked out after them. The simulator's state lies outside these objects, so it is reset both
// before plugging in and on destruction.
struct SimulatedFullSizeDevice
{
    SimulatedFullSizeDevice()
    {
        RavixSim_reset();
        ravix::sim::registerSimulatedDriver();
        id = RavixSim_plug (RavixSimModelFull);
        // The benchmarks read the simulator's request counter and not its command log, so logging
        // would only add its own cost to the timed loops.
        RavixSim_setOption (id, RavixSimOptionLogCommands, 0);
    }
    ~SimulatedFullSizeDevice() { RavixSim_reset(); }
    int id = -1;
};

// Member order matters: the bridge refers to the interface and the model, so it is declared last,
// built last and destroyed first. The device is plugged in before the constructor body attaches to
// it.
struct Session
{
    Session()
    {
        dice.attachDevice();
        bridge.setDeviceConnected (true);
        // Sends what connecting left pending, so that the first timed iteration does not pay for
        // it.
        bridge.flushPendingChanges();
    }
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    SimulatedFullSizeDevice device;
    juce::ValueTree root = makeFixtureModel();
    DiceInterface dice;
    // The lambda captures this, so a session must stay at the address where it was built.
    ControlValueChangeListener bridge { [this] { return &dice; }, root };
};

void propertyChangeToDevice (benchmark::State& state)
{
    Session session;
    if (! session.dice.hasDevice())
    {
        state.SkipWithError ("no simulated device");
        return;
    }
    auto mixer = session.root.getChildWithName ("mixerTree");
    int level = 0;
    // A ValueTree tells its listeners only about a value that differs, so each pass writes a new
    // one: 254, 255, then 256 & 0xFF = 0.
    for (auto _ : state)
        mixer.setProperty ("musicLevel", ++level & 0xFF, nullptr);
    state.SetLabel ("one level change, one 0x806 round trip");
}

// 100 changes: every level, mixed dsp parameters, colours of many elements.
void batchOfHundred (benchmark::State& state)
{
    TemporaryHome home;
    auto root = makeFixtureModel();
    RecordingTarget target;
    ControlValueChangeListener bridge ([&target] { return &target; }, root);
    bridge.setDeviceConnected (true);
    bridge.flushPendingChanges();
    // Drops the commands caused by connecting, so the first batch is counted alone.
    target.take();

    int round = 0;
    std::vector<TracedCommand> commands;
    for (auto _ : state)
    {
        // A property keeps the same position in changes every round, so raising round is what
        // gives it a new value each time.
        ++round;
        // Changes made from here on are held back until sending is enabled again below, which lets
        // the bridge group them.
        bridge.setSendingEnabled (false);
        int changes = 0;
        const char* levels[] { "micLevel",    "lineInLevel", "consoleLevel", "systemLevel",    "gameLevel",
                               "chatLevel",   "sampleLevel", "musicLevel",   "headphoneLevel", "mic2headphoneSubLevel",
                               "lineOutLevel" };
        // In round 1 the eleven levels get 1 to 11.
        for (const auto* name : levels)
            root.getChildWithName ("mixerTree").setProperty (name, (round + changes++) & 0xFF, nullptr);
        auto dsp = root.getChildWithName ("dspTree");
        // Gains stay within 0 to 11. In round 1 the first one has changes at 11 and gets (1 + 11)
        // % 12 = 0.
        for (const auto& gain : Ids::micEqGainIds)
            dsp.setProperty (gain, (round + changes++) % 12, nullptr);
        for (const auto& frequency : Ids::micEqFreqIds)
            dsp.setProperty (frequency, 100 + (round + changes++) % 50, nullptr);
        for (const auto& gain : Ids::micMiniEqGainIds)
            dsp.setProperty (gain, (round + changes++) % 12, nullptr);
        for (const auto& frequency : Ids::micMiniEqFreqIds)
            dsp.setProperty (frequency, 100 + (round + changes++) % 50, nullptr);
        const char* elements[] { "mute1",
                                 "mute2",
                                 "mute3",
                                 "mute4",
                                 "effects1",
                                 "effects2",
                                 "effects3",
                                 "effects4",
                                 "effects5",
                                 "effects6",
                                 "sampleBankA",
                                 "sampleBankB",
                                 "sampleBankC",
                                 "swear",
                                 "muteChat",
                                 "megaphoneEffect",
                                 "robotEffect",
                                 "hardtuneEffect",
                                 "fxClear",
                                 "sampleTopLeft",
                                 "sampleTopRight",
                                 "sampleBottomLeft",
                                 "sampleBottomRight",
                                 "pitchEncoder",
                                 "genderEncoder",
                                 "reverbEncoder",
                                 "echoEncoder",
                                 "FaderMeter0",
                                 "FaderMeter1",
                                 "FaderMeter2",
                                 "FaderMeter3" };
        // Colours fill the batch up to 100. The limit is checked for each suffix, so the last
        // element may get only its colour0. With round 1 and changes at 60 the text is "ff000043",
        // since 7 + 60 is 0x43.
        for (const auto* element : elements)
            for (const char* suffix : { "colour0", "colour1" })
                if (changes < 100)
                    root.getOrCreateChildWithName (element, nullptr)
                        .setProperty (
                            juce::String (element) + suffix,
                            juce::String::toHexString ((int) (0xFF000000u + (uint32_t) (round * 7 + changes++))),
                            nullptr);
        bridge.setSendingEnabled (true);
        // Taking empties the target for the next round, and the assignment keeps only the latest
        // batch, so the counters below describe one batch and not the sum of all rounds.
        commands = target.take();
        state.counters["properties"] = changes;
    }
    state.counters["commands"] = (double) commands.size();
    state.counters["minimum"] = (double) fewestCommands (commands);
}

// A 512 KiB image into the "Update" segment: throughput, and vendor requests per KiB against
// the fewest the device's payload size allows (one request and one response read per frame).
void firmwareUpload (benchmark::State& state)
{
    Session session;
    if (! session.dice.hasDevice())
    {
        state.SkipWithError ("no simulated device");
        return;
    }
    constexpr uint32_t size = 512 * 1024;
    std::vector<uint8_t> image (size);
    // The fixed seed gives the same image on every run.
    juce::Random random (7);
    for (auto& byte : image)
        byte = (uint8_t) random.nextInt (256);
    const auto file = juce::File::createTempFile (".bin");
    file.replaceWithData (image.data(), image.size());
    const auto crc = kelva::dice::dcp_crc32 (image.data(), size);

    const int device = session.device.id;
    const uint32_t maxPayload = 1536; // the simulated device's payload size
    double requests = 0;
    for (auto _ : state)
    {
        // The counter keeps running, so the difference gives the requests of this upload alone;
        // the last iteration's figure is the one reported.
        const int before = RavixSim_vendorRequestCount (device);
        if (! session.dice.uploadFirmware (file.getFullPathName(), "Update", size, crc))
            state.SkipWithError ("upload failed");
        requests = RavixSim_vendorRequestCount (device) - before;
    }
    file.deleteFile();
    // Each frame carries 1536 - 12 = 1524 image bytes. 344 frames hold 524256 of the 524288 bytes,
    // so the remaining 32 need a 345th.
    const double frames = std::ceil ((double) size / (maxPayload - 12));
    // kIsRate divides the total over all iterations by the elapsed time.
    state.counters["KiB/s"] = benchmark::Counter ((double) size / 1024.0 * (double) state.iterations(),
                                                  benchmark::Counter::kIsRate);
    state.counters["requests/KiB"] = requests / (size / 1024.0);
    // Two requests per frame: 690 over 512 KiB, about 1.35.
    state.counters["minimum/KiB"] = 2.0 * frames / (size / 1024.0);
}

// The whole model through the bridge into the device, as a profile load pushes it.
void wholeModelPush (benchmark::State& state)
{
    Session session;
    if (! session.dice.hasDevice())
    {
        state.SkipWithError ("no simulated device");
        return;
    }
    // As the profile loader does it: the push, the batch it leaves, and the mute resynchronisation.
    for (auto _ : state)
    {
        session.bridge.setProfileLoading (true);
        session.bridge.setSendingEnabled (false);
        session.bridge.sendAllProperties();
        // Sending resumes before loading mode is left, so the held batch goes out while the bridge
        // still counts as loading.
        session.bridge.setSendingEnabled (true);
        session.bridge.setProfileLoading (false);
    }
}
} // namespace

BENCHMARK (propertyChangeToDevice)->Unit (benchmark::kMicrosecond);
// With UseRealTime the KiB/s rate rests on wall-clock time, which includes time the upload spends
// waiting and not just this thread's CPU time.
BENCHMARK (firmwareUpload)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (wholeModelPush)->Unit (benchmark::kMillisecond);
BENCHMARK (batchOfHundred)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
