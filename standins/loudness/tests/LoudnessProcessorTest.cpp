/*
 * Drives the loudness processor through its exported interface and holds its readings against
 * three references: the values of EBU Tech 3341, libebur128 fed with the same samples, and the
 * correction formula recomputed from the measured figures. Signals are rendered into float
 * buffers, cut into blocks and sent through init, two passes and getResult, by a shared helper or
 * by the test itself. Each run takes a new processor, because a second init is refused. The last
 * tests make calls that are out of order or invalid and expect a non-zero status.
 */
#include "standins/loudness/testing/Tech3341Signals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Lets unique_ptr own a processor: the interface's destructor is protected, so the default deleter
// would not compile, and the memory has to go back through the library that allocated it.
struct ProcessorDeleter
{
    void operator() (OWLoudnessProc* processor) const { DestroyOWLoudnessProc (processor); }
};
using Processor = std::unique_ptr<OWLoudnessProc, ProcessorDeleter>;

Processor createProcessor()
{
    Processor processor (CreateOWLoudnessProc());
    // EXPECT, not ASSERT: a fatal assertion expands to a bare return and so compiles only in a
    // function returning void.
    EXPECT_NE (processor, nullptr);
    return processor;
}

// The parameter is the sample rate in Hz; each TEST_P below runs once per rate, and the signals
// are synthesised anew for it.
class Tech3341Test : public ::testing::TestWithParam<double>
{};

// A sine at x dBFS in both channels reads about x LUFS, so the hard part is the gating. In case 3
// the ungated mean of 60 s at -23 and 20 s at -36 is about -24.2, which puts the relative gate
// near -34.2 and drops the -36 parts; without the gate the reading would miss -23 by more than
// 0.1.
TEST_P (Tech3341Test, loudnessCasesMeasureWithinATenthOfALoudnessUnit)
{
    for (const auto& signal : tech3341::loudnessCases())
    {
        SCOPED_TRACE (signal.name);
        auto processor = createProcessor();
        const auto measurement = tech3341::measure (*processor, signal, GetParam());
        ASSERT_EQ (measurement.status, owLoudnessOk);
        EXPECT_NEAR (measurement.result.integratedLoudness, signal.expected, 0.1);
    }
}

// Some of these tones hide their peak between samples. Case 16, a quarter of the rate at 45
// degrees, has samples of 0.5 * 0.707, about -9 dBFS, while the wave reaches -6. A meter that took
// the largest sample would fall below the lower bound of -6.4, so passing needs interpolation.
TEST_P (Tech3341Test, truePeakCasesMeasureWithinTheTechsTolerance)
{
    for (const auto& signal : tech3341::truePeakCases())
    {
        SCOPED_TRACE (signal.name);
        auto processor = createProcessor();
        const auto measurement = tech3341::measure (*processor, signal, GetParam());
        ASSERT_EQ (measurement.status, owLoudnessOk);
        // The bounds are uneven: 0.4 dB below but 0.2 above, so case 19 accepts 2.6 to 3.2 dBTP.
        EXPECT_GE (measurement.result.truePeak, signal.expected - signal.below);
        EXPECT_LE (measurement.result.truePeak, signal.expected + signal.above);
    }
}

// BS.1770 tabulates its filter coefficients for 48 kHz, so 44.1 kHz checks that they are adapted
// to the rate.
INSTANTIATE_TEST_SUITE_P (Rates, Tech3341Test, ::testing::Values (48000.0, 44100.0));

// Short samples as a pad often holds them: sound, then digital silence to the end, and the
// sampler's last block padded with zeros to the block size.
struct Piece
{
    // Noise is uniform within +/-0.25, and silence is samples of exactly 0, the value the
    // processor's rule for trailing silence depends on.
    enum Kind
    {
        noise,
        fadedTone,
        silence
    } kind;
    double seconds;
};

// Joins the pieces into one mono signal; the callers copy it to both channels. Padding adds zeros
// up to the next multiple of blockSize, as a caller with fixed blocks would.
std::vector<float> renderPieces (const std::vector<Piece>& pieces, double rate, bool padToBlock, int blockSize)
{
    // The fixed seed makes a failing case repeatable. The generator lives across the pieces, so
    // two noise pieces in one signal differ.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    std::vector<float> samples;
    for (const auto& piece : pieces)
    {
        const auto count = (size_t) std::llround (piece.seconds * rate);
        if (piece.kind == Piece::fadedTone)
        {
            // The last value is a 50 ms fade at each end. It keeps the tone from stopping with a
            // step, whose broadband click would add to the measured energy.
            const tech3341::Signal tone { "", 997.0, 0, 0.0, { { -18.0, piece.seconds } }, 0, 0, 0, 0.05 };
            std::vector<float> left (count), right (count);
            tech3341::render (tone, rate, 0, (int) count, left.data(), right.data());
            samples.insert (samples.end(), left.begin(), left.end());
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
                samples.push_back (piece.kind == Piece::noise ? noise (random) : 0.0f);
        }
    }
    // The remainder test keeps a signal that already fills its blocks from gaining a whole extra
    // one: 62400 samples grow to 96000, but 48000 stay 48000.
    if (padToBlock && samples.size() % (size_t) blockSize != 0)
        samples.resize ((samples.size() / (size_t) blockSize + 1) * (size_t) blockSize, 0.0f);
    return samples;
}

// Reference reading: the whole signal goes to libebur128 in one call, with any trailing zeros
// included.
double libraryLoudness (const std::vector<float>& samples, double rate)
{
    std::vector<float> frames;
    // The library takes interleaved frames, so each mono sample is written twice, left then right.
    for (const float sample : samples)
        frames.insert (frames.end(), { sample, sample });
    auto* meter = ebur128_init (2, (unsigned long) rate, EBUR128_MODE_I);
    // The count is in frames, not floats: samples.size(), which is half of frames.size().
    ebur128_add_frames_float (meter, frames.data(), samples.size());
    double loudness = 0.0;
    ebur128_loudness_global (meter, &loudness);
    ebur128_destroy (&meter);
    return loudness;
}

// Runs both passes and returns the integrated loudness. The work pointer is null throughout, which
// the interface permits because the processor never touches that block.
double processorLoudness (const std::vector<float>& samples, double rate, int blockSize)
{
    auto processor = createProcessor();
    const OWLoudnessFormat format { (float) rate, 2 };
    const auto parameters = tech3341::defaultParameters();
    EXPECT_EQ (processor->init (&format, &parameters), owLoudnessOk);
    std::vector<float> block;
    for (int pass = 1; pass <= 2; ++pass)
    {
        EXPECT_EQ (processor->beginPass (pass, nullptr, nullptr), owLoudnessOk);
        for (size_t first = 0; first < samples.size(); first += (size_t) blockSize)
        {
            // The last block is cut to what remains, so unpadded signals also exercise a short
            // block. Assigning may reallocate, hence the channel pointers are taken afresh after
            // it.
            block.assign (samples.begin() + (std::ptrdiff_t) first,
                          samples.begin() + (std::ptrdiff_t) std::min (samples.size(), first + (size_t) blockSize));
            float* channels[] = { block.data(), block.data() };
            EXPECT_EQ (processor->process (channels, (int32_t) block.size(), nullptr), owLoudnessOk);
        }
        EXPECT_EQ (processor->endPass (pass, nullptr), owLoudnessOk);
    }
    OWLoudnessResult result {};
    EXPECT_EQ (processor->getResult (&result), owLoudnessOk);
    return result.integratedLoudness;
}

// Silence after sound matters because gating blocks last 400 ms and start every 100 ms. After 1 s
// of noise and 0.3 s of silence, the library's last three blocks hold 300, 200 and 100 ms of
// noise, about 1.2, 3 and 6 dB down. They still pass the relative gate and lower the reading, so a
// processor that treated the tail differently would show here.
TEST (LoudnessProcessorMeasurement, shortSamplesEndingInSilenceReadAsTheLibraryReadsTheSameSamples)
{
    struct Case
    {
        const char* name;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        { "1 s noise", { { Piece::noise, 1.0 } } },
        { "1 s noise, 0.3 s silence", { { Piece::noise, 1.0 }, { Piece::silence, 0.3 } } },
        { "2 s faded tone, 1 s silence", { { Piece::fadedTone, 2.0 }, { Piece::silence, 1.0 } } },
        { "0.6 s noise, 0.2 s silence", { { Piece::noise, 0.6 }, { Piece::silence, 0.2 } } },
        { "1.05 s noise, 0.5 s silence", { { Piece::noise, 1.05 }, { Piece::silence, 0.5 } } },
        { "noise, a silent block, noise", { { Piece::noise, 1.0 }, { Piece::silence, 1.0 }, { Piece::noise, 1.0 } } },
        { "noise, silence within a block, noise",
          { { Piece::noise, 0.5 }, { Piece::silence, 0.2 }, { Piece::noise, 0.5 }, { Piece::silence, 0.1 } } },
    };
    // The size is the same at both rates, so block edges fall differently. The silent second in
    // the middle is exactly one block at 48 kHz; at 44.1 kHz it covers samples 44100 to 88199 and
    // shares both its blocks with noise.
    constexpr int blockSize = 48000;
    for (const double rate : { 48000.0, 44100.0 })
        for (const auto& c : cases)
            for (const bool padded : { false, true })
            {
                SCOPED_TRACE (std::string (c.name) + (padded ? ", padded to the block" : "") + " at "
                              + std::to_string ((int) rate));
                const auto samples = renderPieces (c.pieces, rate, padded, blockSize);
                // 0.02 is tighter than the 0.1 of the Tech's cases, since both meters read
                // identical samples and no error of synthesis comes in.
                EXPECT_NEAR (processorLoudness (samples, rate, blockSize), libraryLoudness (samples, rate), 0.02);
            }
}

// Compares the loudness of these tones, not their peaks.
TEST (LoudnessProcessorMeasurement, truePeakCasesPaddedToTheBlockReadAsTheLibraryReadsThem)
{
    for (const auto& signal : tech3341::truePeakCases())
    {
        SCOPED_TRACE (signal.name);
        constexpr int blockSize = 48000;
        // The tones last 2 s, or 96000 samples, so the third block is entirely zeros. The right
        // channel is rendered because render needs somewhere to write it, and is not used
        // afterwards.
        std::vector<float> samples ((size_t) blockSize * 3, 0.0f), right (samples.size());
        tech3341::render (signal, 48000.0, 0, (int) samples.size(), samples.data(), right.data());
        EXPECT_NEAR (processorLoudness (samples, 48000.0, blockSize), libraryLoudness (samples, 48000.0), 0.02);
    }
}

// Loudness decides in these cases, since the headroom of a steady sine is larger: at -33 dBFS the
// target asks for +10 dB while the ceiling would allow about +32.
TEST (LoudnessProcessorResult, correctionIsTheSmallerOfLoudnessAndTruePeakHeadroomWithinTheLimits)
{
    struct Case
    {
        const char* name;
        tech3341::Signal signal;
        float expectedCorrection;
    };
    const Case cases[] = {
        { "at the target", { "", 1000.0, 0, 0.0, { { -23.0, 20.0 } }, 0, 0, 0 }, 0.0f },
        { "loud", { "", 1000.0, 0, 0.0, { { -20.0, 20.0 } }, 0, 0, 0 }, -3.0f },
        { "quiet", { "", 1000.0, 0, 0.0, { { -33.0, 20.0 } }, 0, 0, 0 }, 10.0f },
        // +30 dB would reach the target; the largest boost is 24 dB.
        { "very quiet", { "", 1000.0, 0, 0.0, { { -53.0, 20.0 } }, 0, 0, 0 }, 24.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = createProcessor();
        const auto measurement = tech3341::measure (*processor, c.signal, 48000.0);
        ASSERT_EQ (measurement.status, owLoudnessOk);
        const float headroom = -1.0f - measurement.result.truePeak;
        const float towardsTarget = -23.0f - measurement.result.integratedLoudness;
        // The first check rebuilds the formula from the processor's own readings, so it can be
        // nearly exact. The second compares with the nominal figure and has to leave room for
        // measurement error. The lower limit of -24 is left out because no case comes near it.
        EXPECT_NEAR (measurement.result.correction, std::min (std::min (towardsTarget, headroom), 24.0f), 1e-4);
        EXPECT_NEAR (measurement.result.correction, c.expectedCorrection, 0.15);
    }
}

// Here the peak decides: loudness near -45 LUFS asks for about +22 dB, but one sample at full
// scale leaves a headroom of -1 dB or less, so the boost turns into a cut.
TEST (LoudnessProcessorResult, truePeakLimitsTheBoostOfAQuietSignalWithOneFullScaleSample)
{
    auto processor = createProcessor();
    const OWLoudnessFormat format { 48000.0f, 2 };
    const auto parameters = tech3341::defaultParameters();
    ASSERT_EQ (processor->init (&format, &parameters), owLoudnessOk);
    const tech3341::Signal quiet { "", 1000.0, 0, 0.0, { { -45.0, 20.0 } }, 0, 0, 0 };
    std::vector<float> left (48000), right (48000);
    float* channels[] = { left.data(), right.data() };
    for (int pass = 1; pass <= 2; ++pass)
    {
        ASSERT_EQ (processor->beginPass (pass, nullptr, nullptr), owLoudnessOk);
        for (int64_t first = 0; first < 20 * 48000; first += 48000)
        {
            tech3341::render (quiet, 48000.0, first, 48000, left.data(), right.data());
            // Has to follow render, which overwrites the buffer for each block. Only the left
            // channel gets the spike, so the result must carry the larger of the two channel
            // peaks.
            if (first == 48000 * 10)
                left[100] = 1.0f;
            ASSERT_EQ (processor->process (channels, 48000, nullptr), owLoudnessOk);
        }
        ASSERT_EQ (processor->endPass (pass, nullptr), owLoudnessOk);
    }
    OWLoudnessResult result {};
    ASSERT_EQ (processor->getResult (&result), owLoudnessOk);
    // The sample itself is at 0 dBTP, and the interpolated wave may rise above it but not below.
    EXPECT_GE (result.truePeak, 0.0f);
    EXPECT_NEAR (result.correction, -1.0f - result.truePeak, 1e-4);
    EXPECT_LT (result.correction, 0.0f);
}

// Steps whose last call the processor must refuse.
struct ErrorCase
{
    const char* name;
    // Returns the status of the last call, the one under test; the calls before it bring the
    // processor into the state needed.
    std::function<int32_t (OWLoudnessProc&)> steps;
};

// Runs init and then up to stepsToRun passes of the given length: 1 stops between the passes, 2
// completes both. It returns the first status that is not ok, or the last one. The tone is
// rendered at 48 kHz whatever the format says, and turns to silence after 5 s.
int32_t runTo (OWLoudnessProc& processor, const OWLoudnessFormat& format, int stepsToRun, int64_t samples)
{
    const auto parameters = tech3341::defaultParameters();
    const tech3341::Signal signal { "", 1000.0, 0, 0.0, { { -23.0, 5.0 } }, 0, 0, 0 };
    std::vector<float> left (48000), right (48000);
    float* channels[] = { left.data(), right.data() };
    int32_t status = processor.init (&format, &parameters);
    for (int pass = 1; pass <= 2 && status == owLoudnessOk && stepsToRun > pass - 1; ++pass)
    {
        status = processor.beginPass (pass, nullptr, nullptr);
        for (int64_t first = 0; first < samples && status == owLoudnessOk; first += 48000)
        {
            const int count = (int) std::min<int64_t> (48000, samples - first);
            tech3341::render (signal, 48000.0, first, count, left.data(), right.data());
            status = processor.process (channels, count, nullptr);
        }
        if (status == owLoudnessOk)
            status = processor.endPass (pass, nullptr);
    }
    return status;
}

// Asserts only that the status is non-zero, not which one. To be meaningful, a case should
// therefore leave a single reason for refusal.
TEST (LoudnessProcessorContract, refusedCallsGiveNonZeroResultsAndNeverCrash)
{
    const OWLoudnessFormat stereo { 48000.0f, 2 };
    const auto parameters = tech3341::defaultParameters();
    float sample = 0.0f;
    float* channels[] = { &sample, &sample };
    OWLoudnessResult result {};
    const ErrorCase cases[] = {
        { "rate 0", [] (OWLoudnessProc& p) {
             const OWLoudnessFormat format { 0.0f, 2 };
             const auto parameters = tech3341::defaultParameters();
             return p.init (&format, &parameters);
         } },
        { "negative rate", [] (OWLoudnessProc& p) {
             const OWLoudnessFormat format { -48000.0f, 2 };
             const auto parameters = tech3341::defaultParameters();
             return p.init (&format, &parameters);
         } },
        { "one channel", [] (OWLoudnessProc& p) {
             const OWLoudnessFormat format { 48000.0f, 1 };
             const auto parameters = tech3341::defaultParameters();
             return p.init (&format, &parameters);
         } },
        { "six channels", [] (OWLoudnessProc& p) {
             const OWLoudnessFormat format { 48000.0f, 6 };
             const auto parameters = tech3341::defaultParameters();
             return p.init (&format, &parameters);
         } },
        { "no records", [] (OWLoudnessProc& p) { return p.init (nullptr, nullptr); } },
        { "beginPass before init", [] (OWLoudnessProc& p) { return p.beginPass (1, nullptr, nullptr); } },
        { "process before beginPass", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.process (channels, 1, nullptr);
         } },
        { "pass 2 before pass 1", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.beginPass (2, nullptr, nullptr);
         } },
        { "endPass without beginPass", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.endPass (1, nullptr);
         } },
        { "pass 3", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.beginPass (3, nullptr, nullptr);
         } },
        { "init twice", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.init (&stereo, &parameters);
         } },
        { "getResult before any pass", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             return p.getResult (&result);
         } },
        { "getResult after pass 1 only", [&] (OWLoudnessProc& p) {
             EXPECT_EQ (runTo (p, stereo, 1, 5 * 48000), owLoudnessOk);
             return p.getResult (&result);
         } },
        { "getResult before the second endPass", [&] (OWLoudnessProc& p) {
             EXPECT_EQ (runTo (p, stereo, 1, 5 * 48000), owLoudnessOk);
             p.beginPass (2, nullptr, nullptr);
             return p.getResult (&result);
         } },
        { "getResult without a record", [&] (OWLoudnessProc& p) {
             // Both passes are complete, so the null record is the one thing left to refuse.
             EXPECT_EQ (runTo (p, stereo, 2, 5 * 48000), owLoudnessOk);
             return p.getResult (nullptr);
         } },
        { "no channel pointers", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             // The pass is open, so the refusal comes from the null array and not from the order
             // of calls.
             p.beginPass (1, nullptr, nullptr);
             return p.process (nullptr, 1, nullptr);
         } },
        { "silence", [&] (OWLoudnessProc& p) {
             // Five seconds are far more than the 400 ms a gating block needs, so endPass has to
             // refuse for lack of level, not of length. The 300 ms case covers the other reason
             // with 14400 samples, short of the 19200 in one block.
             std::vector<float> zeros (48000);
             float* silent[] = { zeros.data(), zeros.data() };
             p.init (&stereo, &parameters);
             p.beginPass (1, nullptr, nullptr);
             for (int second = 0; second < 5; ++second)
                 p.process (silent, 48000, nullptr);
             return p.endPass (1, nullptr);
         } },
        { "300 ms", [&] (OWLoudnessProc& p) { return runTo (p, stereo, 1, 14400); } },
        { "pass 2 shorter than pass 1", [&] (OWLoudnessProc& p) {
             EXPECT_EQ (runTo (p, stereo, 1, 5 * 48000), owLoudnessOk);
             p.beginPass (2, nullptr, nullptr);
             // Pass 2 ends with 0 samples against 240000 in pass 1.
             return p.endPass (2, nullptr);
         } },
        { "a callback that stops", [&] (OWLoudnessProc& p) {
             p.init (&stereo, &parameters);
             // A lambda without captures converts to the plain function pointer the interface
             // takes. The callback runs after the block, so its non-zero return surfaces as the
             // status of that same process call.
             p.beginPass (1, [] (void*, int32_t, int64_t) -> int32_t { return 1; }, nullptr);
             return p.process (channels, 1, nullptr);
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor per case keeps the state one case leaves behind from causing the next
        // refusal.
        auto processor = createProcessor();
        EXPECT_NE (c.steps (*processor), owLoudnessOk);
    }
}

TEST (LoudnessProcessorContract, destroyingNothingIsHarmless)
{
    // Passes if the call returns: deleting a null pointer does nothing.
    DestroyOWLoudnessProc (nullptr);
}
} // namespace
