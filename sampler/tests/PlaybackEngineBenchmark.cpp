// What the playback engine's audio callback costs with every player busy, and how many blocks a
// pad press takes to sound.
#include "PadModel.h"
#include "ToneSamples.h"
#include "sampler/PlaybackEngine.h"
#include "standins/audio/VirtualAudioHost.h"
#include "testing/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace
{
constexpr double engineRate = 48000.0;

// Builds the smallest model the pads need. The preview trees used further down are added by the
// engine when the model is attached.
std::shared_ptr<juce::ValueTree> padModel()
{
    auto root = std::make_shared<juce::ValueTree> ("root");
    addPadTrees (*root);
    return root;
}

// The engine listens to this property, and a following handleSampleButton acts on the bank chosen
// here.
void selectBank (juce::ValueTree& root, int bank)
{
    root.getChildWithName ("selectedContext")
        .setProperty ("selectedSampleStack", PlaybackEngine::bankNames[bank], nullptr);
}

// Gives the message thread 20 ms for starts and state changes that are posted to it, since nothing
// else runs its loop here.
void dispatchMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Looks at the peak of channel 0. The threshold of 0.001 is -60 dB, far below a test tone but
// above rounding noise.
bool sounds (const juce::AudioBuffer<float>& block)
{
    return block.getNumSamples() > 0 && block.getMagnitude (0, 0, block.getNumSamples()) > 0.001f;
}

// Presses pad 0 and steps the device until a block carries sound. The result is 1 when the very
// first block sounds, and -1 when 100 blocks stay silent.
int blocksUntilSound (PlaybackEngine& engine, VirtualAudioHost& host)
{
    // Drops audio captured earlier, which could otherwise be taken for the sound of this press.
    host.takeCapture();
    engine.handleSampleButton (0, 0);
    for (int blocks = 1; blocks <= 100; ++blocks)
    {
        host.step();
        if (sounds (host.takeCapture()))
            return blocks;
    }
    return -1;
}

// One audio block per iteration; block_share is the callback's mean time against the block's
// duration.
void audioCallback (benchmark::State& state)
{
    TemporaryHome home;
    VirtualAudioHost host (SamplerDeviceManager::scannedTypeName());
    // The factory refers to the local host, so it is replaced at the end of the function. The
    // inner scope destroys the engine before that.
    SamplerDeviceManager::setTypeFactory (
        [&host] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (host.createType().release()); });
    {
        auto root = padModel();
        PlaybackEngine engine;
        engine.setAlertHandler ([] (const juce::String&, const juce::String&) {});
        engine.setRootTree (root);
        const auto first = addToneSample (home.getFolder(), 300.0, 20.0, engineRate);
        const auto second = addToneSample (home.getFolder(), 600.0, 20.0, engineRate);

        root->getChildWithName (PlaybackEngine::padNames[0])
            .getChildWithName (PlaybackEngine::bankNames[0])
            .setProperty ("track_0", first, nullptr);
        // Taken while a single track is loaded, before the other stacks are filled.
        state.counters["blocks_to_sound"] = blocksUntilSound (engine, host);

        // Every stack holds two tracks and sounds one (a stack never sounds both of its players
        // at once; its second player holds the prepared track).
        for (int bank = 0; bank < PlaybackEngine::numBanks; ++bank)
        {
            selectBank (*root, bank);
            for (int p = 0; p < PlaybackEngine::numPads; ++p)
            {
                auto stack = root->getChildWithName (PlaybackEngine::padNames[p])
                                 .getChildWithName (PlaybackEngine::bankNames[bank]);
                stack.setProperty ("track_0", first, nullptr);
                stack.setProperty ("track_1", second, nullptr);
                // Pad 0 of bank 0 already plays from the measurement above. Another press would
                // act on a playing stack instead of starting it.
                if (engine.getPadState (p, bank) != PlaybackEngine::playing)
                    engine.handleSampleButton (p, 0);
            }
        }
        auto preview = root->getChildWithName ("previewTrack");
        preview.setProperty ("previewTrackName", second, nullptr);
        preview.getChildWithName ("previewState").setProperty ("play", 1, nullptr);
        auto browser = root->getChildWithName ("browserPreviewTree");
        browser.setProperty ("file", SampleManager::getInstance()->getPath (first), nullptr);
        browser.setProperty ("playToggle", true, nullptr);
        // Messages, one block, messages again: the starts get through to the players and their
        // reports get back to the model before timing begins.
        dispatchMessages();
        host.step();
        dispatchMessages();
        host.takeCapture();

        double total = 0.0, worst = 0.0;
        int block = 0;
        for (auto _ : state)
        {
            // Just the device step is timed. The bookkeeping after it and the clearing of the
            // capture stay outside the measured time.
            const auto start = std::chrono::steady_clock::now();
            host.step();
            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime (seconds);
            total += seconds;
            worst = std::max (worst, seconds);
            // Empties the capture every 64 blocks so that it does not grow for the whole run.
            if (++block % 64 == 0)
                host.takeCapture();
        }
        int sounding = 0;
        for (int p = 0; p < PlaybackEngine::numPads; ++p)
            for (int bank = 0; bank < PlaybackEngine::numBanks; ++bank)
                sounding += engine.getPadState (p, bank) == PlaybackEngine::playing ? 1 : 0;
        const double blockSeconds = host.getSettings().blockSize / engineRate;
        state.counters["stacks_sounding"] = sounding;
        // Averaged over the iterations: blocks of 512 frames last 10.67 ms, so a mean callback of
        // 0.107 ms shows as 0.01.
        state.counters["block_share"] = benchmark::Counter (total / blockSeconds, benchmark::Counter::kAvgIterations);
        state.counters["worst_share"] = worst / blockSeconds;
        state.SetLabel (std::to_string (host.getSettings().blockSize) + "-frame blocks, 24 players loaded, previews "
                        + preview.getChildWithName ("previewState")["playing"].toString().toStdString() + " and "
                        + browser["playing"].toString().toStdString());
    }
    SamplerDeviceManager::setTypeFactory ({});
}
} // namespace

// Manual time makes the benchmark use the value from SetIterationTime. The fixed count gives runs
// the same number of blocks, which keeps worst_share comparable between them.
BENCHMARK (audioCallback)->UseManualTime()->Iterations (2000)->Unit (benchmark::kMicrosecond);
