/*
 * Plays a constant-level source through the trimmable player and checks the trim range, fades,
 * gain, stopping and behaviour without a source. Tests render blocks by hand on their own thread
 * and collect the first channel, so an index in the collected samples is a time since rendering
 * began or since the last clear. Stopping and rewinding need blocks and the message thread at
 * once; for that a second thread renders while the test waits. A test must not render by hand
 * while that thread runs.
 */
#include "sampler/AudioTrimmableSource.h"

#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
const auto& trimmableSourceEnvironment = programEnvironment<JuceTestEnvironment>();

constexpr double playerRate = 48000.0;
constexpr int playerBlock = 480; // 10 ms
constexpr double sourceSeconds = 10.0;

// A 10 s stereo source of constant level 1, so an output sample is the gain it was given.
std::unique_ptr<juce::MemoryAudioSource> makeSource (float level = 1.0f)
{
    juce::AudioBuffer<float> audio (2, (int) (sourceSeconds * playerRate));
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (channel), level, audio.getNumSamples());
    // The second argument makes the source copy the samples, which it needs because the local
    // buffer ends with this function.
    return std::make_unique<juce::MemoryAudioSource> (audio, true);
}

// A player on a 10 s source, rendered block by block the way the audio thread does; what it
// rendered is kept as one channel.
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        player.prepareToPlay (playerBlock, playerRate);
        player.setSourceLocked (source.get(), playerRate);
    }

    void TearDown() override
    {
        // The render thread uses the player, so it is joined before the source is taken away. This
        // also covers a test that left early on a failed assertion: destroying a std::thread that
        // is still joinable ends the program.
        stopRendering();
        player.setSourceLocked (nullptr, 0.0);
        player.releaseResources();
    }

    // Renders blocks until the player is finished or the time has run out; true when finished.
    bool renderUntilFinished (double maximumSeconds = sourceSeconds + 1.0)
    {
        // A limit for a player that never finishes: the default 11 s gives 11 * 48000 / 480 = 1100
        // blocks.
        const int blocks = (int) (maximumSeconds * playerRate / playerBlock);
        for (int i = 0; i < blocks && ! player.isFinished(); ++i)
            renderBlock();
        return player.isFinished();
    }

    void renderBlock()
    {
        juce::AudioBuffer<float> buffer (2, playerBlock);
        buffer.clear();
        player.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
        // Whole blocks of the left channel are appended, also for the block in which the player
        // finishes. Both channels are searched for NaN and infinity below.
        rendered.insert (rendered.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + playerBlock);
        for (int i = 0; i < playerBlock; ++i)
            if (! std::isfinite (buffer.getSample (0, i)) || ! std::isfinite (buffer.getSample (1, i)))
                ++nonFiniteSamples;
    }

    // The audio thread's part while the test waits on the message thread: the transport's
    // stop waits until a block has seen it.
    void startRendering()
    {
        renderer = std::thread ([this] {
            while (! stopRenderer)
            {
                // This output is thrown away and never added to rendered, so the test can read
                // that vector without a lock.
                juce::AudioBuffer<float> buffer (2, playerBlock);
                player.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    void stopRendering()
    {
        // The flag stays set, so a renderer started afterwards would end at once: one start per
        // test. Calling this again is harmless, as a joined thread is no longer joinable.
        stopRenderer = true;
        if (renderer.joinable())
            renderer.join();
    }

    bool stoppedAndRewoundTo (double seconds)
    {
        startRendering();
        const bool rewound = eventually ([&] {
            // The position has to match to within one sample, about 21 microseconds at 48 kHz.
            return ! player.isPlaying() && std::abs (player.getCurrentPosition() - seconds) < 1.0 / playerRate;
        });
        stopRendering();
        return rewound;
    }

    // Rounded, as a product such as 3.999 * 48000 may fall just below the whole index 191952. A
    // time beyond what was rendered throws instead of reading past the end.
    float renderedAt (double seconds) const { return rendered.at ((size_t) std::llround (seconds * playerRate)); }

    // Declared before the player and therefore destroyed after it, since the player is given a
    // bare pointer.
    std::unique_ptr<juce::MemoryAudioSource> source = makeSource();
    AudioTrimmableSource player { 0.0f, 100.0f };
    std::vector<float> rendered;
    int nonFiniteSamples = 0;
    std::thread renderer;
    std::atomic<bool> stopRenderer { false };
};

TEST_F (PlayerTest, playsFromStartToEndThenFinishesAndRewindsToStart)
{
    // Positions are percentages of the 10 s source: 10 is 1 s and 50 is 5 s. The fade-out start of
    // 100 would be 10 s, so it is cut to the end at 5 s and no fade-out is heard.
    player.setStartPosition (10.0f);
    player.setEndPosition (50.0f);
    player.setFadeOutStartPosition (100.0f);
    EXPECT_FLOAT_EQ (player.getStart(), 1.0f);
    EXPECT_FLOAT_EQ (player.getEnd(), 5.0f);
    EXPECT_FLOAT_EQ (player.getFadeOutStart(), 5.0f) << "a fade-out start beyond the end is put at the end";

    player.play();
    ASSERT_TRUE (renderUntilFinished());

    // 4 s of sound from 1 s on: the 4 ms fade-in, then full level to the end, nothing after.
    EXPECT_EQ (rendered.size(), (size_t) (4.0 * playerRate));
    EXPECT_FLOAT_EQ (rendered.front(), 0.0f);
    // Sample 96 of the 192 in the 4 ms fade-in, so half way up the ramp.
    EXPECT_NEAR (renderedAt (0.002), 0.5f, 0.01f);
    EXPECT_NEAR (renderedAt (0.004), 1.0f, 1e-3);
    EXPECT_FLOAT_EQ (renderedAt (3.999), 1.0f);
    EXPECT_FLOAT_EQ (rendered.back(), 1.0f);
    EXPECT_TRUE (stoppedAndRewoundTo (1.0));
}

TEST_F (PlayerTest, fadesOutLinearlyToSilenceBeforeTheEnd)
{
    player.setEndPosition (50.0f);
    player.setFadeOutStartPosition (40.0f);
    player.setGain (2.0f);
    player.play();
    ASSERT_TRUE (renderUntilFinished());

    EXPECT_FLOAT_EQ (renderedAt (3.9), 2.0f);
    for (const double seconds : { 4.0, 4.25, 4.5, 4.75, 4.99 })
    {
        SCOPED_TRACE (seconds);
        // The fade-out runs from 4 s to 5 s and scales the gain of 2: at 4.25 s the level is 2 *
        // 0.75 = 1.5, at 4.99 s it is 0.02.
        EXPECT_NEAR (renderedAt (seconds), 2.0 * (5.0 - seconds), 1e-3);
    }
    EXPECT_EQ (rendered.size(), (size_t) (5.0 * playerRate));
}

TEST_F (PlayerTest, gainIsClampedAndZeroGainEndsAtTheFirstBlock)
{
    struct Case
    {
        float requested;
        float kept;
    };
    for (const auto c : { Case { 3.0f, 2.0f }, Case { -1.0f, 0.0f }, Case { 0.7f, 0.7f } })
    {
        player.setGain (c.requested);
        EXPECT_FLOAT_EQ (player.getGain(), c.kept) << c.requested;
    }

    player.setGain (0.0f);
    player.play();
    renderBlock();
    EXPECT_TRUE (player.isFinished());
    for (const float sample : rendered)
        ASSERT_EQ (sample, 0.0f);
    EXPECT_TRUE (stoppedAndRewoundTo (0.0));
}

TEST_F (PlayerTest, requestStopSilencesTheNextBlockThenStopsAndRewindsOnTheMessageThread)
{
    player.setStartPosition (20.0f);
    player.play();
    // 100 ms, well past the fade-in, so the full level checked next shows that the silence after
    // the request comes from the stop.
    for (int i = 0; i < 10; ++i)
        renderBlock();
    EXPECT_FLOAT_EQ (rendered.back(), 1.0f);

    player.requestStop();
    // Leaves just the block rendered after the request to be checked.
    rendered.clear();
    renderBlock();
    for (const float sample : rendered)
        ASSERT_EQ (sample, 0.0f);
    EXPECT_TRUE (player.isPlaying()) << "the message thread stops the transport";
    EXPECT_TRUE (stoppedAndRewoundTo (2.0));
}

TEST (PlayerWithoutSource, staysSilentAndDoesNotStart)
{
    AudioTrimmableSource player (0.0f, 100.0f);
    player.prepareToPlay (playerBlock, playerRate);
    player.setStartPosition (10.0f);
    player.setEndPosition (50.0f);
    player.setFadeOutStartPosition (40.0f);
    player.play();
    EXPECT_FALSE (player.isPlaying());

    juce::AudioBuffer<float> buffer (2, playerBlock);
    // Filled with a level that is not silence, so the check fails if the player leaves the buffer
    // untouched instead of clearing it.
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.5f, playerBlock);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.5f, playerBlock);
    player.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    EXPECT_EQ (buffer.getMagnitude (0, playerBlock), 0.0f);
    EXPECT_TRUE (player.isFinished());
    EXPECT_EQ (player.getLength(), 0.0);
}

TEST_F (PlayerTest, aSourceRemovedWhilePlayingLeavesThePlayerSilentAndFinished)
{
    player.setEndPosition (50.0f);
    player.setFadeOutStartPosition (30.0f);
    player.play();
    for (int i = 0; i < 5; ++i)
        renderBlock();

    // Taken away 50 ms into playback, with the trim positions still set from the old length.
    player.setSourceLocked (nullptr, 0.0);
    rendered.clear();
    for (int i = 0; i < 5; ++i)
        renderBlock();

    EXPECT_TRUE (player.isFinished());
    for (const float sample : rendered)
        ASSERT_EQ (sample, 0.0f);
    EXPECT_EQ (nonFiniteSamples, 0);
    // Trim settings made without a source compute nothing from its missing length.
    player.setStartPosition (10.0f);
    player.setEndPosition (50.0f);
    player.setFadeOutStartPosition (40.0f);
    player.play();
    renderBlock();
    // The count runs on from the start of the test, as clearing rendered does not reset it, so
    // this covers the blocks before and after the removal too.
    EXPECT_EQ (nonFiniteSamples, 0);
}
} // namespace
