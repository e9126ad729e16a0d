/*
 * Runs a playback engine against a virtual audio host and watches it from inside the analysis of a
 * new sample. The test writes a track name into a stack tree, the engine analyses that file behind
 * a modal window, and a repeating timer fires in the window's message loop to press a pad and
 * change another stack. What the timer saw is kept in local variables and compared once the write
 * has returned.
 */
#include "sampler/PlaybackEngine.h"

#include "BareXServer.h"
#include "PadModel.h"
#include "ToneSamples.h"
#include "device/control/LambdaRepeatingTimer.h"
#include "standins/audio/VirtualAudioHost.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
const auto& engineWindowEnvironment = programEnvironment<JuceTestEnvironment>();

// A new sample's stack change opens the real analysis window, whose modal loop goes on handling
// messages: a pad press and another stack's change meanwhile find the engine as it was, and the
// new track goes in once the analysis has finished.
TEST (PlaybackEngineWindow, aNewSampleGoesInOnlyAfterTheRealAnalysisWindowHasFinished)
{
    tolerateMissingWindowManager();
    TemporaryHome home;
    VirtualAudioHost host (SamplerDeviceManager::scannedTypeName());
    SamplerDeviceManager::setTypeFactory (
        [&host] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (host.createType().release()); });
    auto root = std::make_shared<juce::ValueTree> ("root");
    addPadTrees (*root);
    const auto stack = [&root] (int pad) {
        return root->getChildWithName (PlaybackEngine::padNames[pad]).getChildWithName (PlaybackEngine::bankNames[0]);
    };
    {
        // The engine lives in an inner scope so that it is gone before the type factory, whose
        // lambda holds host by reference, is replaced.
        PlaybackEngine engine;
        engine.setRootTree (root);
        host.startFreeRunning();
        constexpr double rate = 48000.0;
        const auto known = addToneSample (home.getFolder(), 600.0, 5.0, rate);
        const auto fresh = addToneSample (home.getFolder(), 300.0, 60.0, rate, -1.0f);
        stack (1).setProperty ("track_0", known, nullptr);

        juce::String title;
        int newStackTracks = -1, otherStackTracks = -1, pressedPadState = -1;
        LambdaRepeatingTimer probe ([&] {
            auto* window = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            // Acts once: the first tick that finds the window stores its name, and later ticks
            // return because title is filled.
            if (window == nullptr || title.isNotEmpty())
                return;
            title = window->getName();
            engine.handleSampleButton (1, 0);
            stack (2).setProperty ("track_0", known, nullptr);
            newStackTracks = engine.getTrackCount (0, 0);
            otherStackTracks = engine.getTrackCount (2, 0);
            pressedPadState = engine.getPadState (1, 0);
        });
        probe.startTimer (20);
        // A value tree calls its listeners inside setProperty, so this line returns after the
        // modal loop has ended, and the probe ticks while it runs.
        stack (0).setProperty ("track_0", fresh, nullptr);
        probe.stopTimer();

        EXPECT_EQ (title, "Analyzing Track\n\n") << "no analysis window came up";
        EXPECT_EQ (newStackTracks, 0);
        EXPECT_EQ (otherStackTracks, 1);
        EXPECT_EQ (pressedPadState, PlaybackEngine::playing);
        EXPECT_EQ (engine.getTrackCount (0, 0), 1);
        EXPECT_GT ((double) stack (0).getProperty ("track_0NormalizedGain"), 0.0);
        host.stopFreeRunning();
    }
    SamplerDeviceManager::setTypeFactory ({});
}
} // namespace
