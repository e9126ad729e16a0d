/*
 * Tests the playback engine through the ways the program drives it: properties written to a model
 * tree, pad presses and releases, and an audio device, here a virtual one. Results are read back
 * from the pad texts in the tree, the engine's getters, the frequency of the captured sound and
 * the recorded files. The device either runs freely on its own, for tests that listen, or is
 * stepped block by block, for tests that count frames. What reaches the model by way of the
 * message thread is waited for with eventually or settle, and the rest is checked directly after
 * the call.
 */
#include "sampler/PlaybackEngine.h"
#include "sampler/SampleManager.h"

#include "core/AppFolders.h"

#include "PadModel.h"
#include "ToneSamples.h"
#include "standins/audio/VirtualAudioHost.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>

namespace
{
const auto& engineEnvironment = programEnvironment<JuceTestEnvironment>();

constexpr double deviceRate = 48000.0;

// Holds the device, the model and the engine of a test. The engine is not made in SetUp, so a test
// can first change the device's settings or the model and then call makeEngine.
class PlaybackEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be in place before an engine is made, because making one opens a device.
        SamplerDeviceManager::setTypeFactory (
            [this] (juce::OwnedArray<juce::AudioIODeviceType>& types) { types.add (host.createType().release()); });
        addPadTrees (*root);
        root->addChild (juce::ValueTree ("volatileTree"), -1, nullptr);
        root->addChild (juce::ValueTree ("sampleClear"), -1, nullptr);
    }

    // The order matters: the free-running device stops first, so no block is rendered while the
    // engine goes away. The engine goes next, and the factory, which refers to this fixture, is
    // replaced last.
    void TearDown() override
    {
        host.stopFreeRunning();
        engine.reset();
        SamplerDeviceManager::setTypeFactory ({});
    }

    // The handlers are set before the model is attached, so whatever attaching sets off already
    // reaches them. A second call builds the new engine before the old one is destroyed, so tests
    // that need several engines reset the old one first.
    PlaybackEngine& makeEngine()
    {
        engine = std::make_unique<PlaybackEngine>();
        engine->setAlertHandler ([this] (const juce::String& title, const juce::String&) { alerts.add (title); });
        // Takes the place of the real measurement: it answers at once with a gain of 1 and counts
        // how often it was asked.
        engine->setGainAnalyser ([this] (const juce::String&, double) -> std::optional<float> {
            ++analyses;
            return 1.0f;
        });
        engine->setRootTree (root);
        return *engine;
    }

    // A sample known to the sample table: a tone of the frequency, its gain stored when given.
    juce::String addSample (double frequency, double seconds, float gain = 1.0f)
    {
        return addToneSample (home.getFolder(), frequency, seconds, deviceRate, gain);
    }

    // A ValueTree is a handle to shared data, so properties set on the returned value change the
    // model itself.
    juce::ValueTree stack (int pad, int bank = 0)
    {
        return root->getChildWithName (PlaybackEngine::padNames[pad])
            .getChildWithName (PlaybackEngine::bankNames[bank]);
    }

    // The property name is the pad's name followed by "state", for instance "sampleTopRightstate"
    // for pad 1.
    juce::String padText (int pad)
    {
        return root->getChildWithName (PlaybackEngine::padNames[pad])
            .getProperty (PlaybackEngine::padNames[pad] + "state")
            .toString();
    }

    // Listens to what the device puts out from now on. The tests read 0 as silence.
    double soundingFrequency() { return toneFrequency (listen (host), deviceRate); }

    // The device stepped in real time or faster, in short bursts that the recorder's writer
    // thread keeps up with.
    void stepFor (double seconds)
    {
        // Rounded up to whole blocks: 0.5 s at 48 kHz in blocks of 512 frames is 46.875, so 47
        // blocks are stepped. The exact file lengths in the recording tests rely on this.
        auto blocks = (int) std::ceil (seconds * deviceRate / host.getSettings().blockSize);
        while (blocks > 0)
        {
            const int burst = juce::jmin (4, blocks);
            ASSERT_TRUE (host.step (burst));
            blocks -= burst;
            juce::Thread::sleep (20);
        }
    }

    juce::Array<juce::File> recordings()
    {
        // Looks at the recordings folder itself without its subfolders. Sorting makes the order
        // independent of the file system.
        auto found = getRecordingsFolder().findChildFiles (juce::File::findFiles, false, "*.wav");
        found.sort();
        return found;
    }

    TemporaryHome home;
    // Declared before the engine, as is the model, so that both would outlive it even without
    // TearDown.
    VirtualAudioHost host { SamplerDeviceManager::scannedTypeName() };
    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> ("root");
    std::unique_ptr<PlaybackEngine> engine;
    juce::StringArray alerts;
    int analyses = 0;
};

TEST_F (PlaybackEngineTest, choosesTheSamplerDeviceByItsNameAndFallsBackToTheDefault)
{
    // Listing a system's devices is slow: the engine's first opening adds no listing of its
    // own to the two the framework's manager makes when it makes its types.
    makeEngine();
    EXPECT_LE (host.getScans(), 2);
    EXPECT_EQ (host.getOpenDeviceName(), "Sample (Ravix Virtual)");
    engine.reset();

    struct Case
    {
        juce::StringArray names;
        juce::String expected;
    };
    // The sampler device wins even when it is not first in the list, and the reserved one is next
    // in line. A "Sample" device with another name in brackets is passed over for the default.
    const Case cases[] {
        { { "Speakers (Virtual)", "Sample (Ravix Virtual)", "Reserved (Ravix Virtual)" }, "Sample (Ravix Virtual)" },
        { { "Speakers (Virtual)", "Reserved (Ravix Virtual)" }, "Reserved (Ravix Virtual)" },
        { { "Speakers (Virtual)", "Sample (Other Virtual)" }, "Speakers (Virtual)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.names.joinIntoString (", ").toStdString());
        auto settings = host.getSettings();
        // Outputs and inputs get the same list, as the engine uses a device for both playing and
        // recording.
        settings.outputNames = settings.inputNames = c.names;
        host.setSettings (settings);
        makeEngine();
        EXPECT_EQ (host.getOpenDeviceName(), c.expected);
        EXPECT_TRUE (engine->isReady());
        engine.reset();
    }
}

// Guards against an endless cycle in which a failed opening causes a device list change and that
// change causes another opening.
TEST_F (PlaybackEngineTest, aRefusingSamplerDeviceIsTriedOncePerDeviceListChange)
{
    auto settings = host.getSettings();
    settings.refusingDevices = { "Sample (Ravix Virtual)" };
    host.setSettings (settings);
    makeEngine();
    // Lets pending messages run, so that a repeated attempt would have shown up in the count.
    settle (100);
    const int afterStart = host.getOpenAttempts ("Sample (Ravix Virtual)");
    EXPECT_LE (afterStart, 1);

    settings.outputNames.add ("Other (Virtual)");
    host.setSettings (settings);
    settle (300);
    // Counts just the attempts since the start. The bound leaves room for two in answer to the one
    // added device.
    EXPECT_LE (host.getOpenAttempts ("Sample (Ravix Virtual)") - afterStart, 2);
}

TEST_F (PlaybackEngineTest, aPressPlaysThePadsTrackUntilItsEnd)
{
    makeEngine();
    host.startFreeRunning();
    stack (0).setProperty ("track_0", addSample (600.0, 0.4), nullptr);
    EXPECT_EQ (padText (0), "Stopped");
    // The stack size is written under the stack's name followed by "stackSize", and the value is a
    // number, not a text.
    EXPECT_EQ (stack (0).getProperty ("sampleStackAstackSize"), juce::var (1));

    engine->handleSampleButton (0, 0);
    EXPECT_EQ (padText (0), "Playing");
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
    // The end of a track is reported through the message thread, so the text follows a little
    // after the last block.
    EXPECT_TRUE (eventually ([this] { return padText (0) == "Stopped"; }));
    EXPECT_EQ (soundingFrequency(), 0.0);
}

// Runs each mode through a list of presses and releases, and after each step compares both the
// text the user sees and the tone that is heard, since either could be wrong by itself.
TEST_F (PlaybackEngineTest, playModesFollowTheirScripts)
{
    // Press 'p', release 'r'; after each step the pad text and the tone that sounds (0: silence).
    struct Step
    {
        char event;
        const char* text;
        double frequency;
    };
    struct Case
    {
        const char* name;
        int mode;
        int tracks;
        std::vector<Step> steps;
    };
    // With three tracks in Play-Next the presses give 300, 600, 1200 and then 300 again, as the
    // order wraps round, and a release changes nothing. Play-Stop and Loop stop at the second
    // press, and Stop On Release stops at the release.
    const std::vector<Case> cases {
        { "Play-Next, three tracks",
          0,
          3,
          { { 'p', "Playing", 300 },
            { 'p', "Playing", 600 },
            { 'p', "Playing", 1200 },
            { 'p', "Playing", 300 },
            { 'r', "Playing", 300 } } },
        { "Play-Next, one track", 0, 1, { { 'p', "Playing", 300 }, { 'p', "Playing", 300 } } },
        { "Play-Stop", 1, 2, { { 'p', "Playing", 300 }, { 'r', "Playing", 300 }, { 'p', "Stopped", 0 } } },
        { "Stop On Release", 3, 2, { { 'p', "Playing", 300 }, { 'r', "Stopped", 0 } } },
        { "Loop", 5, 1, { { 'p', "Playing", 300 }, { 'r', "Playing", 300 }, { 'p', "Stopped", 0 } } },
    };
    const double frequencies[] { 300.0, 600.0, 1200.0 };
    makeEngine();
    host.startFreeRunning();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Silences and unloads the case before. Its properties are removed after that, so that no
        // track or mode carries over.
        engine->releaseAllSources();
        stack (0).removeAllProperties (nullptr);
        stack (0).setProperty ("playbackMode", c.mode, nullptr);
        // Tracks of 20 s outlast the script, so a "Stopped" comes from a press or release and not
        // from a track's end.
        for (int t = 0; t < c.tracks; ++t)
            stack (0).setProperty ("track_" + juce::String (t), addSample (frequencies[t], 20.0), nullptr);
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (std::string (1, step.event));
            engine->handleSampleButton (0, step.event == 'p' ? 0 : 1);
            EXPECT_TRUE (eventually ([&] { return padText (0) == step.text; }, std::chrono::seconds (3)));
            const double heard = soundingFrequency();
            // Silence is compared exactly. A tone may be 5 % off, 60 Hz at 1200 Hz, which still
            // tells the tracks apart because they lie an octave from one another.
            if (step.frequency == 0)
                EXPECT_EQ (heard, 0.0);
            else
                EXPECT_NEAR (heard, step.frequency, step.frequency * 0.05);
        }
    }
}

TEST_F (PlaybackEngineTest, aLoopRestartsAtItsEndAndAFadeEndsInStopped)
{
    makeEngine();
    host.startFreeRunning();
    stack (0).setProperty ("playbackMode", 5, nullptr);
    stack (0).setProperty ("track_0", addSample (600.0, 0.3), nullptr);
    engine->handleSampleButton (0, 0);
    // 700 ms is more than twice the length of the 0.3 s sample, so the loop has had to restart at
    // least twice.
    settle (700);
    EXPECT_EQ (padText (0), "Playing");
    // Each restart passes through the message thread, which leaves a short gap in the window.
    EXPECT_NEAR (soundingFrequency(), 600.0, 150.0);

    // Mode 2 fades out on the second press. The engine then knows a state of its own, fading,
    // while the pad goes on showing "Playing" until the fade is over.
    stack (1).setProperty ("playbackMode", 2, nullptr);
    stack (1).setProperty ("track_0", addSample (300.0, 1.0), nullptr);
    engine->handleSampleButton (1, 0);
    settle (100);
    engine->handleSampleButton (1, 0);
    EXPECT_EQ (engine->getPadState (1, 0), PlaybackEngine::fading);
    EXPECT_EQ (padText (1), "Playing");
    EXPECT_TRUE (eventually ([this] { return padText (1) == "Stopped"; }));
}

// With the device closed, a press must show one message and stop there. The text and the state are
// both checked because they are kept in different places.
TEST_F (PlaybackEngineTest, aPressWhileNotReadyShowsTheMessageAndChangesNothing)
{
    makeEngine();
    stack (0).setProperty ("track_0", addSample (600.0, 1.0), nullptr);
    engine->closeAudioDevice();
    engine->handleSampleButton (0, 0);
    EXPECT_EQ (alerts, juce::StringArray ("Playback Engine is Not Ready"));
    EXPECT_EQ (padText (0), "Stopped");
    EXPECT_EQ (engine->getPadState (0, 0), PlaybackEngine::stopped);
}

TEST_F (PlaybackEngineTest, resumeStartsTheTimerOnceAndItsCallbackMakesTheEngineReady)
{
    makeEngine();
    engine->closeAudioDevice();
    EXPECT_EQ (host.getOpenDeviceName(), "");
    engine->startResumeTimer();
    // Asked for twice, as several resume notices may arrive for one wake-up.
    engine->startResumeTimer();
    EXPECT_TRUE (engine->isResumeTimerStarted());
    // A started timer alone does not make the engine ready; that takes the reopening below.
    EXPECT_FALSE (engine->isReady());

    // Called directly, so that the test does not wait for the timer.
    engine->reopenAfterResume();
    EXPECT_TRUE (engine->isReady());
    EXPECT_EQ (host.getOpenDeviceName(), "Sample (Ravix Virtual)");
    host.startFreeRunning();
    stack (0).setProperty ("track_0", addSample (600.0, 5.0), nullptr);
    engine->handleSampleButton (0, 0);
    // The press after the reopening goes through without the "not ready" message, and the tone
    // shows that the new device is really fed.
    EXPECT_TRUE (alerts.isEmpty());
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
}

TEST_F (PlaybackEngineTest, stackChangesKeepTracksByTheirModelNumbers)
{
    makeEngine();
    const auto a = addSample (300.0, 1.0);
    const auto b = addSample (600.0, 1.0);
    const auto c = addSample (1200.0, 1.0);

    // Gaps in the numbers: removing track 2 removes exactly that one.
    stack (0).setProperty ("track_0", a, nullptr);
    stack (0).setProperty ("track_2", c, nullptr);
    EXPECT_EQ (engine->getTrackCount (0, 0), 2);
    stack (0).setProperty ("track_2", "No Track", nullptr);
    EXPECT_EQ (engine->getTrackCount (0, 0), 1);
    // Track 0 is left and is also the prepared one, so a press has something to play.
    EXPECT_EQ (engine->getPreparedTrack (0, 0), 0);

    // Sequential order prepares the next one, and a removed prepared track hands over to a neighbour.
    stack (1).setProperty ("track_0", a, nullptr);
    stack (1).setProperty ("track_1", b, nullptr);
    stack (1).setProperty ("track_2", c, nullptr);
    // The second argument is the track to go on from: 0 leads to 1, 1 to 2, and 2 back to 0.
    EXPECT_EQ (engine->nextTrackIndex (1, 0), 1);
    EXPECT_EQ (engine->nextTrackIndex (1, 1), 2);
    EXPECT_EQ (engine->nextTrackIndex (1, 2), 0);
    EXPECT_EQ (engine->getPreparedTrack (1, 0), 0);
    stack (1).setProperty ("track_0", "", nullptr);
    EXPECT_EQ (engine->getTrackCount (1, 0), 2);
    // Which neighbour takes over is left open. What counts is that a stack with tracks has one
    // prepared.
    EXPECT_NE (engine->getPreparedTrack (1, 0), -1);

    // The only track removed: size 0 and "Empty".
    stack (0).setProperty ("track_0", "No Track", nullptr);
    EXPECT_EQ (stack (0).getProperty ("sampleStackAstackSize"), juce::var (0));
    EXPECT_EQ (padText (0), "Empty");

    // Random order never repeats a track; with two it alternates.
    engine->setRandomSeed (7);
    stack (1).setProperty ("playOrder", 1, nullptr);
    // Puts track 0 back, so that the draws below choose among three tracks.
    stack (1).setProperty ("track_0", a, nullptr);
    int previous = 0;
    // Feeds each answer into the next question, as successive presses would. Twenty draws make it
    // very unlikely that an order which allows repeats would pass.
    for (int i = 0; i < 20; ++i)
    {
        const int next = engine->nextTrackIndex (1, previous);
        EXPECT_NE (next, previous);
        EXPECT_NE (next, -1);
        previous = next;
    }
    // With tracks 0 and 1 left, not repeating allows one answer each way.
    stack (1).setProperty ("track_2", "", nullptr);
    EXPECT_EQ (engine->nextTrackIndex (1, 0), 1);
    EXPECT_EQ (engine->nextTrackIndex (1, 1), 0);
}

TEST_F (PlaybackEngineTest, aNewSampleIsAnalysedOnceAndAMissingFileBecomesNoTrack)
{
    makeEngine();
    // A gain of -1 stands for a sample without a stored gain, which makes the engine ask for an
    // analysis.
    const auto name = addSample (300.0, 0.5, -1.0f);
    stack (0).setProperty ("track_0", name, nullptr);
    EXPECT_EQ (analyses, 1);
    EXPECT_DOUBLE_EQ ((double) stack (0).getProperty ("track_0NormalizedGain"), 1.0);
    // The same sample on another pad: its gain is known by now, so the count stays at 1.
    stack (1).setProperty ("track_0", name, nullptr);
    EXPECT_EQ (analyses, 1);

    // The engine corrects the model itself, so the page does not go on showing a track that cannot
    // play.
    stack (2).setProperty ("track_0", "missing.wav", nullptr);
    EXPECT_EQ (stack (2).getProperty ("track_0").toString(), "No Track");
    EXPECT_EQ (engine->getTrackCount (2, 0), 0);
}

TEST_F (PlaybackEngineTest, aTrackChangedWhileItsAnalysisWindowIsOpenStaysAsTheModelNowHasIt)
{
    // The analysis window keeps the message loop running: device pads, CLEAR, Stream Deck
    // commands and profile loads are handled before the analysis returns.
    struct Case
    {
        const char* what;
        bool loadProfile;
        int tracks;
        const char* padTextAfter;
    };
    const Case cases[] {
        { "a clear deletes the track being analysed", false, 0, "Empty" },
        { "a profile load puts another sample in its place", true, 1, "Stopped" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        makeEngine();
        host.startFreeRunning();
        const auto analysed = addSample (300.0, 2.0, -1.0f);
        // Has its gain stored already, so loading it inside the window starts no second analysis.
        // The value 0.25 differs from the 0.5 the analyser returns, which tells the two apart
        // below.
        const auto fromProfile = addSample (900.0, 2.0, 0.25f);
        // What happens while the window is open. It runs from inside the analyser, in the middle
        // of the engine's handling of the property change.
        std::function<void()> meanwhile = [&] {
            if (c.loadProfile)
            {
                // Same order as a profile load: first the sources are released, then the new track
                // is written to the same stack.
                engine->releaseAllSources();
                stack (0).setProperty ("track_0", fromProfile, nullptr);
            }
            else
            {
                // What the sampler page does for a clear request: every property of the stack goes.
                for (int i = stack (0).getNumProperties(); --i >= 0;)
                    stack (0).removeProperty (stack (0).getPropertyName (i), nullptr);
            }
        };
        // Replaces the analyser from makeEngine. The exchange empties the function before it is
        // called, so a nested or later analysis does not run it again.
        engine->setGainAnalyser ([&meanwhile] (const juce::String&, double) -> std::optional<float> {
            if (auto handle = std::exchange (meanwhile, {}))
                handle();
            return 0.5f;
        });

        // The analysis and everything done during it happen within this call, so the results can
        // be checked right after it.
        stack (0).setProperty ("track_0", analysed, nullptr);
        EXPECT_EQ (engine->getTrackCount (0, 0), c.tracks);
        EXPECT_EQ (padText (0), c.padTextAfter);
        if (c.loadProfile)
        {
            EXPECT_EQ (stack (0).getProperty ("track_0").toString(), fromProfile);
            EXPECT_DOUBLE_EQ ((double) stack (0).getProperty ("track_0NormalizedGain"), 0.25)
                << "the analysed sample's gain is not written onto the profile's track";
            // Shows that the profile's sample is what got loaded, and not just what the model
            // names.
            engine->handleSampleButton (0, 0);
            EXPECT_NEAR (soundingFrequency(), 900.0, 30.0);
        }
        else
        {
            // After the analysis the engine writes gain and trims for the track. None of these may
            // appear on a stack that was cleared in the meantime.
            for (const auto* property : { "track_0", "track_0NormalizedGain", "track_0StartPosition" })
                EXPECT_FALSE (stack (0).hasProperty (property)) << property << ": the deleted track came back";
            EXPECT_EQ (stack (0).getProperty ("sampleStackAstackSize"), juce::var (0));
        }
        // The next case needs a new engine and an empty model. SetUp adds its trees to the current
        // root, so the root is replaced before it is called.
        TearDown();
        root = std::make_shared<juce::ValueTree> ("root");
        SetUp();
    }
}

// A short tone in the given format, written by the framework's own writer.
juce::File writeTone (const juce::File& file, juce::AudioFormat& format, int bits, int quality = 0)
{
    // A FileOutputStream on an existing file writes after its content, so an old file is removed
    // first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), 44100.0, 2, bits, {}, quality));
    if (writer == nullptr)
        return {};
    // A writer that was made owns the stream, so the pointer lets go of it here. Before this
    // point, when no writer could be made, the stream is still deleted by its own pointer.
    stream.release();
    // 4410 frames at 44.1 kHz are a tenth of a second, and a step of 0.06 radians per frame is a
    // tone of about 421 Hz.
    juce::AudioBuffer<float> tone (2, 4410);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f * std::sin (0.06f * (float) i));
    tone.copyFrom (1, 0, tone, 0, 0, tone.getNumSamples());
    // The file is complete once the writer is destroyed at the end of the function, which is
    // before the caller opens it.
    writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    return file;
}

// Silent MPEG-1 layer III frames (44.1 kHz, 128 kbit/s, stereo): a header, empty side
// information and empty main data decode to silence.
juce::File writeSilentMp3 (const juce::File& file)
{
    // The length of an unpadded frame: 144 * 128000 / 44100 = 417.96, rounded down. With another
    // length the decoder would not find the next header where it looks for it.
    constexpr int frameBytes = 417;
    juce::MemoryBlock bytes;
    // A frame holds 1152 samples, so 40 of them are a little over a second.
    for (int frame = 0; frame < 40; ++frame)
    {
        std::array<uint8_t, frameBytes> data {};
        data[0] = 0xFF;
        data[1] = 0xFB;
        data[2] = 0x90;
        data[3] = 0x00;
        bytes.append (data.data(), data.size());
    }
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

// A 16-bit PCM WAV whose header claims the given rate and channels, with a little silence.
juce::File writeClaimingWav (const juce::File& file, juce::uint32 rate, juce::uint16 channels)
{
    juce::MemoryOutputStream out;
    // Two frames of 16-bit samples: 8 bytes for stereo. The data stays tiny whatever the header
    // claims.
    const juce::uint32 dataBytes = 4u * channels;
    out.write ("RIFF", 4);
    // A RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 are 36, plus the
    // data.
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    // Bytes per second. For 1 GHz in stereo this is 4,000,000,000, which still fits an unsigned
    // 32-bit number, and the cast keeps its bits for the file.
    out.writeInt ((int) (rate * 2u * channels));
    out.writeShort ((short) (2 * channels));
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    out.writeRepeatedByte (0, dataBytes);
    file.replaceWithData (out.getData(), out.getDataSize());
    return file;
}

// Covers files that are refused for their content, for being absent and for what their header
// claims, next to one readable file for each format.
TEST_F (PlaybackEngineTest, canReadFileOnlyForAudioItCanDecode)
{
    makeEngine();
    const auto folder = home.getFolder();
    struct Case
    {
        const char* name;
        juce::File file;
        bool readable;
    };
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    const auto text = folder.getChildFile ("text.wav");
    text.replaceWithText ("not audio");
    const auto textFlac = folder.getChildFile ("text.flac");
    textFlac.replaceWithText ("not audio either");
    // The plain header comes from the same function as the three with extreme claims. It shows
    // that those are refused for their rate or channel count and not for how the file is built.
    const Case cases[] {
        { "text named .wav", text, false },
        { "text named .flac", textFlac, false },
        { "missing file", folder.getChildFile ("missing.wav"), false },
        { "WAV", juce::File (SampleManager::getInstance()->getPath (addSample (300.0, 0.1))), true },
        { "AIFF", writeTone (folder.getChildFile ("tone.aiff"), aiff, 16), true },
        { "FLAC", writeTone (folder.getChildFile ("tone.flac"), flac, 16), true },
        { "Ogg Vorbis", writeTone (folder.getChildFile ("tone.ogg"), ogg, 16, 4), true },
        { "a plain WAV header", writeClaimingWav (folder.getChildFile ("plain.wav"), 48000, 2), true },
        // The analysis grew to gigabytes and the app could not be quit.
        { "a WAV claiming 1 GHz", writeClaimingWav (folder.getChildFile ("ghz.wav"), 1000000000, 2), false },
        { "a WAV claiming 3 Hz", writeClaimingWav (folder.getChildFile ("slow.wav"), 3, 1), false },
        { "a WAV claiming 5000 channels", writeClaimingWav (folder.getChildFile ("wide.wav"), 48000, 5000), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A file the test failed to write would look like a format the engine cannot read, so that
        // is ruled out first.
        ASSERT_TRUE (! c.readable || c.file.existsAsFile());
        EXPECT_EQ (engine->canReadFile (c.file), c.readable);
    }
}

TEST_F (PlaybackEngineTest, canReadFileReadsMp3)
{
    makeEngine();
    const auto file = writeSilentMp3 (home.getFolder().getChildFile ("silence.mp3"));
#if JUCE_WINDOWS
    // The Windows build reads MP3 through the system's media reader, which Wine may lack.
    if (! engine->canReadFile (file))
        GTEST_SKIP() << "the Windows Media reader of this system does not read MP3";
#endif
    EXPECT_TRUE (engine->canReadFile (file));
}

TEST_F (PlaybackEngineTest, releaseAllSourcesSilencesAndEmptiesEveryStack)
{
    makeEngine();
    host.startFreeRunning();
    stack (0).setProperty ("track_0", addSample (600.0, 5.0), nullptr);
    engine->handleSampleButton (0, 0);
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
    engine->releaseAllSources();
    // Checked without waiting: the sound has to be gone when the call returns.
    EXPECT_EQ (soundingFrequency(), 0.0);
    EXPECT_EQ (engine->getTrackCount (0, 0), 0);
    EXPECT_EQ (engine->getPadState (0, 0), PlaybackEngine::stopped);
    EXPECT_EQ (padText (0), "Empty");
    // A report from the stopped player may still be on its way. It must not turn "Empty" into
    // "Stopped".
    settle (100);
    EXPECT_EQ (padText (0), "Empty");
}

TEST_F (PlaybackEngineTest, aBankSwitchWritesTheNewBanksTextsAndColoursAndLeavesTheOldStackPlaying)
{
    juce::ValueTree bankB ("sampleBankB");
    // Set before the engine is made. The bank's colour0 ends up as the pads' colour0 and its
    // colour2 as their colour1, so two distinct values show a mix-up.
    bankB.setProperty ("sampleBankBcolour0", "FF112233", nullptr);
    bankB.setProperty ("sampleBankBcolour2", "FF445566", nullptr);
    root->addChild (bankB, -1, nullptr);
    makeEngine();
    host.startFreeRunning();
    // Pad 0 has a track in bank A and none in bank B, and pad 1 the other way round, so both texts
    // have to change with the bank.
    stack (0, 0).setProperty ("track_0", addSample (600.0, 0.5), nullptr);
    stack (1, 1).setProperty ("track_0", addSample (300.0, 5.0), nullptr);
    engine->handleSampleButton (0, 0);

    root->getChildWithName ("selectedContext").setProperty ("selectedSampleStack", "sampleStackB", nullptr);
    EXPECT_EQ (engine->getCurrentBank(), 1);
    // The text belongs to the bank on show: pad 0 reads "Empty" although its stack in bank A is
    // still sounding.
    EXPECT_EQ (padText (0), "Empty");
    EXPECT_EQ (padText (1), "Stopped");
    for (const auto& name : { "sampleTopLeft", "sampleBottomRight", "sampleClear" })
    {
        const auto pad = root->getChildWithName (name);
        EXPECT_EQ (pad.getProperty (juce::String (name) + "colour0").toString(), "FF112233");
        EXPECT_EQ (pad.getProperty (juce::String (name) + "colour1").toString(), "FF445566");
    }
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
    EXPECT_TRUE (eventually ([this] { return engine->getPadState (0, 0) == PlaybackEngine::stopped; }));
    // The end of the hidden stack must not write "Stopped" over the text of the bank that is
    // shown.
    EXPECT_EQ (padText (0), "Empty");
}

TEST_F (PlaybackEngineTest, aDeleteRequestTwiceArrivesTwice)
{
    // Bank C is chosen before the engine exists and B afterwards, so the bank name in the request
    // shows whether the engine follows the selection.
    root->getChildWithName ("selectedContext").setProperty ("selectedSampleStack", "sampleStackC", nullptr);
    makeEngine();
    root->getChildWithName ("selectedContext").setProperty ("selectedSampleStack", "sampleStackB", nullptr);
    auto requests = root->getChildWithName ("volatileTree");
    int arrivals = 0;
    struct Counter : juce::ValueTree::Listener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
        {
            // Removing the property notifies listeners too, so a notice counts only when the
            // property is there. A ValueTree says nothing when a value is set again unchanged, and
            // so a plain second write would not arrive.
            if (property.toString() == "deleteSampleTracksButtonName" && tree.hasProperty (property))
                ++count;
        }
    } counter (arrivals);
    requests.addListener (&counter);
    engine->requestDeleteSampleTracks (2);
    engine->requestDeleteSampleTracks (2);
    // The listener is a local object, so it is taken off before it goes out of scope.
    requests.removeListener (&counter);
    EXPECT_EQ (arrivals, 2);
    EXPECT_EQ (requests.getProperty ("deleteSampleTracksBankName").toString(), "sampleStackB");
    EXPECT_EQ (requests.getProperty ("deleteSampleTracksButtonName").toString(), "sampleBottomLeft");
}

// The reader owns the file stream, and the flag has the stream deleted if no reader can be made.
// The result is null for a file that is not a WAV.
std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (
        juce::WavAudioFormat().createReaderFor (new juce::FileInputStream (file), true));
}

TEST_F (PlaybackEngineTest, holdingAnEmptyPadRecordsItsInputFromTheFirstSound)
{
    // Half a second of silence, then a tone; channel 1 inverted so that a stereo input shows.
    constexpr juce::int64 onset = 24000;
    const auto tone = VirtualAudioHost::tone (440.0, 0.5f, deviceRate, onset);
    const auto stereo = [tone] (int channel, juce::int64 frame) {
        return channel == 0 ? tone (0, frame) : -tone (0, frame);
    };
    struct Case
    {
        const char* name;
        int inputChannels;
        VirtualAudioHost::InputSignal input;
        // Says whether a recording should remain after the release. Silence and a device without
        // inputs must leave none.
        bool kept;
        bool equalChannels;
    };
    const Case cases[] {
        { "stereo sound", 2, stereo, true, false },
        { "silence only", 2, VirtualAudioHost::silence(), false, false },
        { "mono sound", 1, tone, true, true },
        { "no input channels", 0, tone, false, false },
    };
    constexpr double heldSeconds = 2.0;
    const int blockSize = host.getSettings().blockSize;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the folder and then the notices of the case before, so that the file and the
        // properties found below belong to this case.
        for (auto& f : recordings())
            f.deleteFile();
        root->getOrCreateChildWithName ("recordNotificationTree", nullptr).removeAllProperties (nullptr);
        root->getOrCreateChildWithName ("browserUpdate", nullptr).removeAllProperties (nullptr);
        auto settings = host.getSettings();
        settings.inputChannels = c.inputChannels;
        // Applied before the engine is made, so the device opens with the case's number of inputs.
        host.setSettings (settings);
        host.setInput (c.input);
        makeEngine();

        engine->handleSampleButton (1, 0);
        EXPECT_EQ (padText (1), "Recording");
        stepFor (heldSeconds);
        // The release finishes the recording within the call: the flag, the pad and the file are
        // checked straight after it.
        engine->handleSampleButton (1, 1);
        EXPECT_FALSE (engine->isRecording());
        EXPECT_EQ (engine->getPadState (1, 0), PlaybackEngine::stopped);

        const auto notification = root->getChildWithName ("recordNotificationTree");
        if (! c.kept)
        {
            EXPECT_EQ (padText (1), "Empty");
            EXPECT_TRUE (recordings().isEmpty());
            // No notice either, or the page would be told of a file that does not exist.
            EXPECT_FALSE (notification.hasProperty ("filename"));
            engine.reset();
            continue;
        }
        EXPECT_EQ (padText (1), "Stopped");
        ASSERT_EQ (recordings().size(), 1);
        const auto file = recordings()[0];
        EXPECT_TRUE (std::regex_match (file.getFileName().toStdString(),
                                       std::regex (R"(Recording_\d{4}-\d{2}-\d{2}T\d{6}\.wav)")))
            << file.getFileName();
        // The notice names the pad, the bank and the full path, which the receiver needs to put
        // the new file on the right stack.
        EXPECT_EQ (notification["buttonName"].toString(), "sampleTopRight");
        EXPECT_EQ (notification["bankName"].toString(), "sampleStackA");
        EXPECT_EQ (notification["filename"].toString(), file.getFullPathName());
        EXPECT_EQ (root->getChildWithName ("browserUpdate")["updateBrowser"].toString(), "1");

        auto reader = openWav (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 24u);
        EXPECT_EQ (reader->sampleRate, deviceRate);
        // The file begins with the block that carries the first sound.
        const juce::int64 firstBlock = onset / blockSize * blockSize;
        // 2 s are 187.5 blocks, stepped as 188, which is 96256 frames. The sound begins at frame
        // 24000, in the block from 23552, so the file holds 96256 - 23552 = 72704 frames.
        const juce::int64 rendered = (juce::int64) std::ceil (heldSeconds * deviceRate / blockSize) * blockSize;
        EXPECT_EQ (reader->lengthInSamples, rendered - firstBlock);
        juce::AudioBuffer<float> content (2, (int) reader->lengthInSamples);
        reader->read (&content, 0, content.getNumSamples(), 0, true, true);
        // Skips the silent rest of the first block: 24000 - 23552 = 448 frames. A tolerance of one
        // frame allows for a tone whose first sample is still below the threshold.
        int firstSound = 0;
        while (firstSound < content.getNumSamples() && content.getSample (0, firstSound) <= 0.005f)
            ++firstSound;
        EXPECT_NEAR (firstSound, onset - firstBlock, 1);
        // Channel 1 of the stereo input is channel 0 inverted, so the difference is twice the
        // sample. A mono input is written to both channels and leaves none.
        const float difference = content.getSample (0, 1000) - content.getSample (1, 1000);
        if (c.equalChannels)
            EXPECT_NEAR (difference, 0.0f, 1.0e-6f);
        else
            EXPECT_GT (std::abs (difference), 0.01f);
        engine.reset();
    }
}

// A failed start has to show its message and leave the engine idle, and the release that follows,
// which the user makes anyway, has to bring the pad back to "Empty".
TEST_F (PlaybackEngineTest, aRecordingThatCannotStartSaysSoAndLeavesThePadEmpty)
{
    makeEngine();
    host.startFreeRunning();
    // A plain file where the recordings folder belongs: no recording file can be made.
    const auto recorded = getSamplesFolder().getChildFile ("Recorded");
    // The folder may exist with files in it, so it is removed with its content before a plain file
    // takes its name.
    recorded.deleteRecursively();
    recorded.replaceWithText ("not a folder");

    engine->handleSampleButton (1, 0);
    EXPECT_EQ (alerts, juce::StringArray ("Recording Not Started"));
    EXPECT_FALSE (engine->isRecording());
    EXPECT_NE (padText (1), "Recording");
    engine->handleSampleButton (1, 1);
    EXPECT_EQ (padText (1), "Empty");
    // The engine must not delete or replace what stands in the folder's place.
    EXPECT_TRUE (recorded.existsAsFile());
}

TEST_F (PlaybackEngineTest, oneRecordingAtATimeAndEachInANewFile)
{
    // The tone starts at once, so no leading silence is dropped and the lengths below are simply
    // the stepped blocks.
    host.setInput (VirtualAudioHost::tone (440.0, 0.5f, deviceRate));
    makeEngine();

    // A second empty pad, pressed and released during a recording, changes nothing.
    engine->handleSampleButton (0, 0);
    stepFor (0.5);
    const auto untouched = padText (2);
    engine->handleSampleButton (2, 0);
    EXPECT_EQ (padText (2), untouched);
    EXPECT_EQ (engine->getPadState (2, 0), PlaybackEngine::stopped);
    stepFor (0.5);
    // The release belongs to pad 2, so it must not end the recording that pad 0 holds.
    engine->handleSampleButton (2, 1);
    EXPECT_TRUE (engine->isRecording());
    stepFor (0.5);
    engine->handleSampleButton (0, 1);
    EXPECT_EQ (padText (0), "Stopped");
    ASSERT_EQ (recordings().size(), 1);
    const auto first = recordings()[0];
    const auto firstSize = first.getSize();
    // Three steps of 0.5 s at 47 blocks each make 141 blocks, so the other pad's press and release
    // cost no block.
    EXPECT_EQ (openWav (first)->lengthInSamples, 141 * 512);

    // At once again, in the same second: a file of its own, the first untouched.
    engine->handleSampleButton (3, 0);
    stepFor (0.2);
    engine->handleSampleButton (3, 1);
    const auto files = recordings();
    ASSERT_EQ (files.size(), 2);
    EXPECT_EQ (first.getSize(), firstSize);
    // The names of two files from the same second need not sort by age, so the second is found as
    // the one that is not the first.
    const auto second = files[0] == first ? files[1] : files[0];
    // 0.2 s are 18.75 blocks, stepped as 19.
    EXPECT_EQ (openWav (second)->lengthInSamples, 19 * 512);
    EXPECT_EQ (root->getChildWithName ("recordNotificationTree")["buttonName"].toString(), "sampleBottomRight");

    // A release without a recording logs its error and leaves the pad empty.
    engine->handleSampleButton (2, 1);
    EXPECT_EQ (padText (2), "Empty");
    EXPECT_EQ (recordings().size(), 2);
}
} // namespace

namespace
{
// Walks the preview through a stored track, "No Track", a loose file and a natural end. The page
// writes "play" as its wish, and the engine answers in "playing" once the sound has really started
// or stopped.
TEST_F (PlaybackEngineTest, theSamplerPagePreviewFollowsItsTrees)
{
    makeEngine();
    host.startFreeRunning();
    auto preview = root->getChildWithName ("previewTrack");
    auto state = preview.getChildWithName ("previewState");
    ASSERT_TRUE (state.isValid());
    EXPECT_EQ (preview["previewTrackName"].toString(), "No Track");
    EXPECT_EQ (preview["previewButtonName"].toString(), "No Button");
    EXPECT_EQ (state["playing"].toString(), "0");

    // A stored track previewed: a trim made on the page reaches its stack.
    const auto name = addSample (600.0, 5.0);
    // Track 3 of a bank that is not selected: the trim has to find its stack by the names in the
    // preview tree and not by the bank on show.
    stack (1, 2).setProperty ("track_3", name, nullptr);
    preview.setProperty ("previewTrackID", "track_3", nullptr);
    preview.setProperty ("previewButtonName", "sampleTopRight", nullptr);
    preview.setProperty ("previewBankName", "sampleStackC", nullptr);
    preview.setProperty ("previewTrackName", name, nullptr);
    state.setProperty ("play", 1, nullptr);
    EXPECT_TRUE (eventually ([&] { return state["playing"].toString() == "1"; }));
    EXPECT_NEAR (soundingFrequency(), 600.0, 30.0);
    preview.setProperty ("previewStartPosition", "20", nullptr);
    EXPECT_EQ (stack (1, 2)["track_3StartPosition"].toString(), "20");

    state.setProperty ("play", 0, nullptr);
    EXPECT_TRUE (eventually ([&] { return state["playing"].toString() == "0"; }));
    EXPECT_EQ (soundingFrequency(), 0.0);

    // "No Track" empties the player.
    state.setProperty ("play", 1, nullptr);
    EXPECT_TRUE (eventually ([&] { return state["playing"].toString() == "1"; }));
    preview.setProperty ("previewTrackName", "No Track", nullptr);
    // Emptying the player also takes back the wish to play, or the page would show a running
    // preview with nothing loaded.
    EXPECT_EQ (state["play"].toString(), "0");
    EXPECT_EQ (state["playing"].toString(), "0");
    EXPECT_EQ (soundingFrequency(), 0.0);

    // A file previewed without a track number keeps its trims to itself.
    stack (0).setProperty ("track_0", name, nullptr);
    preview.setProperty ("previewTrackID", "No Track", nullptr);
    preview.setProperty ("previewButtonName", "No Button", nullptr);
    preview.setProperty ("previewBankName", "No Bank", nullptr);
    preview.setProperty ("previewTrackName", addSample (300.0, 0.3), nullptr);
    preview.setProperty ("previewStartPosition", "30", nullptr);
    EXPECT_EQ (stack (0)["track_0StartPosition"].toString(), "0");
    // The trim goes back to the start, so the whole 0.3 s is played in the next step.
    preview.setProperty ("previewStartPosition", "0", nullptr);

    // A preview that plays to its end says so.
    state.setProperty ("play", 1, nullptr);
    EXPECT_TRUE (eventually ([&] { return state["playing"].toString() == "1"; }));
    // At the natural end both properties fall back to 0, so a later write of 1 is a change again
    // and is heard.
    EXPECT_TRUE (eventually ([&] { return state["playing"].toString() == "0" && state["play"].toString() == "0"; }));
}

TEST_F (PlaybackEngineTest, theBrowserPreviewTogglesItsFileAndReportsItsPosition)
{
    makeEngine();
    host.startFreeRunning();
    auto browser = root->getChildWithName ("browserPreviewTree");
    ASSERT_TRUE (browser.isValid());
    EXPECT_EQ (browser["playing"].toString(), "0");
    EXPECT_EQ (browser["playToggle"].toString(), "0");
    const auto pathOf = [] (const juce::String& name) { return SampleManager::getInstance()->getPath (name); };
    const auto longFile = pathOf (addSample (300.0, 5.0));
    const auto shortFile = pathOf (addSample (1200.0, 0.8));
    const auto playing = [&browser] { return browser["playing"].toString() == "1"; };

    browser.setProperty ("file", longFile, nullptr);
    browser.setProperty ("playToggle", true, nullptr);
    // The toggle is a trigger and not a state: the engine sets it back to 0 at once. Without that,
    // the next true would be no change, and listeners would not be told.
    EXPECT_EQ ((int) browser["playToggle"], 0);
    EXPECT_TRUE (eventually (playing));
    EXPECT_NEAR (soundingFrequency(), 300.0, 15.0);
    settle (400);
    const double early = browser["currentRelativeTime"];
    EXPECT_GT (early, 0.0);
    settle (400);
    // The position is compared with an earlier one and not with a fixed value, as the time that
    // passes varies with the machine.
    EXPECT_GT ((double) browser["currentRelativeTime"], early);

    // The playing file toggled again stops.
    browser.setProperty ("playToggle", true, nullptr);
    EXPECT_TRUE (eventually ([&] { return ! playing(); }));
    EXPECT_EQ (soundingFrequency(), 0.0);
    EXPECT_EQ ((double) browser["currentRelativeTime"], 0.0);

    // Another file, while one plays, starts from its beginning and plays to its end.
    browser.setProperty ("playToggle", true, nullptr);
    EXPECT_TRUE (eventually (playing));
    // Changing the file starts nothing by itself. The toggle after it has to start the new file
    // and not stop the one that is playing.
    browser.setProperty ("file", shortFile, nullptr);
    browser.setProperty ("playToggle", true, nullptr);
    EXPECT_NEAR (soundingFrequency(), 1200.0, 60.0);
    // The position returns to 0 at the end, so the browser does not keep a full progress bar.
    EXPECT_TRUE (eventually ([&] { return ! playing() && browser["currentRelativeTime"].toString() == "0"; }));
    EXPECT_EQ (soundingFrequency(), 0.0);

    // An empty file name lets go of the source.
    browser.setProperty ("file", "", nullptr);
    // A total length of 0 shows that the transport has no source left, so the file is no longer
    // held by the preview.
    EXPECT_EQ (engine->getPreviews().getBrowserTransport().getTotalLength(), 0);
}

// Uses a root of its own in place of the fixture's, whose pads and bank selection are already
// there, and makes the engine without the test handlers.
TEST_F (PlaybackEngineTest, aBareModelGetsThePreviewTreesAndNothingElse)
{
    auto bare = std::make_shared<juce::ValueTree> ("root");
    engine = std::make_unique<PlaybackEngine>();
    engine->setRootTree (bare);
    EXPECT_TRUE (bare->getChildWithName ("previewTrack").getChildWithName ("previewState").isValid());
    EXPECT_TRUE (bare->getChildWithName ("browserPreviewTree").isValid());
    EXPECT_TRUE (bare->getChildWithName ("recordNotificationTree").isValid());
    // Exactly the three trees above: the engine must not add pads or a bank selection of its own.
    EXPECT_EQ (bare->getNumChildren(), 3);

    // A bank selection added later is not heard until the model is attached again.
    bare->getOrCreateChildWithName ("selectedContext", nullptr)
        .setProperty ("selectedSampleStack", "sampleStackB", nullptr);
    EXPECT_EQ (engine->getCurrentBank(), 0);
    // Attaching the same model again finds the bank selection that is there by now, so the switch
    // to bank C on the next line is heard.
    engine->setRootTree (bare);
    bare->getChildWithName ("selectedContext").setProperty ("selectedSampleStack", "sampleStackC", nullptr);
    EXPECT_EQ (engine->getCurrentBank(), 2);
}
} // namespace
