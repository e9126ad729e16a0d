/*
 * Checks the loudness analysis in two ways. The fixture tests write real signals to WAV files and
 * compare the gain that the real loudness library leads to. The contract test replaces that
 * library, through the processor factory, with a recorder that logs its calls and can fail or ask
 * for cancellation at a chosen entry. It then compares the whole log with the expected one, along
 * with the outcome, the gain, the progress values and the place where the passes began reading.
 */
#include "sampler/LoudnessAnalysis.h"

#include "SampleFiles.h"
#include "standins/loudness/testing/Tech3341Signals.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Initialised at namespace scope, so the JUCE environment is asked for at program start and not
// inside a test.
const auto& loudnessAnalysisEnvironment = programEnvironment<JuceTestEnvironment>();

constexpr double analysisRate = 48000.0;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// write the file is returned all the same, and callers that depend on it check that it exists.
juce::File writeSignal (const juce::File& file, const tech3341::Signal& signal, double rate = analysisRate)
{
    EXPECT_TRUE (writeStereoWav (file, rate, tech3341::lengthInSamples (signal, rate),
                                 [&] (int64_t first, int count, float* left, float* right) {
        tech3341::render (signal, rate, first, count, left, right);
    }));
    return file;
}

// The closing zeros are fine here because these tests compare gains and do not look at the
// signal's own expected value.
tech3341::Signal sine (double dBFS, double seconds)
{
    return { "", 1000.0, 0, 0.0, { { dBFS, seconds } }, 0.0, 0.0, 0.0 };
}

// Leaves out the factory argument, so the analysis makes its own processor. The gain is read
// whatever the outcome was, which lets the tests check that a failed analysis leaves it at 1.
LoudnessAnalysis::Outcome analyse (const juce::File& file, float& gain, double rate = analysisRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    LoudnessAnalysis analysis (file.getFullPathName(), formats, (float) rate);
    const auto outcome = analysis.run ([] { return false; }, [] (double) {});
    gain = analysis.getGain();
    return outcome;
}

class LoudnessAnalysisWithLibrary : public ::testing::Test
{
protected:
    TemporaryHome home;
};

TEST_F (LoudnessAnalysisWithLibrary, gainsOfMeasuredFiles)
{
    // The signal is asked for in pieces, so the single full-scale sample is placed just in the
    // piece that contains frame 480100. With first = 480000 and a count of 48000 it lands at
    // left[100].
    const auto quietWithOnePeak = [] (int64_t first, int count, float* left, float* right) {
        tech3341::render (sine (-45.0, 20.0), analysisRate, first, count, left, right);
        const int64_t peakAt = 10 * (int64_t) analysisRate + 100;
        if (peakAt >= first && peakAt < first + count)
            left[peakAt - first] = 1.0f;
    };
    struct Case
    {
        const char* name;
        std::function<bool (const juce::File&)> write;
        LoudnessAnalysis::Outcome outcome;
        float gain;
        float tolerance;
    };
    // The returned function outlives this call's parameter, so it keeps a copy of the signal.
    const auto withSignal = [] (tech3341::Signal signal) {
        return [signal] (const juce::File& file) { return writeSignal (file, signal).existsAsFile(); };
    };
    // The gains follow from the target of -23: a tone at -20 needs -3 dB, and 10^(-3/20) = 0.708.
    // In the same way +10 dB gives 3.16, +3 dB gives 1.413 and -1 dB gives 0.891. A tolerance of
    // 0.012 around 1.0 is about 0.1 dB. Silence has no loudness to correct and must leave exactly
    // 1.
    const Case cases[] = {
        { "Tech 3341 case 1", withSignal (tech3341::loudnessCases()[0]), LoudnessAnalysis::Outcome::measured, 1.0f,
          0.012f },
        { "-20 dBFS", withSignal (sine (-20.0, 20.0)), LoudnessAnalysis::Outcome::measured, 0.708f, 0.01f },
        // Stored as measured, above the players' largest gain of 2: they clamp.
        { "Tech 3341 case 2", withSignal (tech3341::loudnessCases()[1]), LoudnessAnalysis::Outcome::measured, 3.16f,
          0.04f },
        // +22 dB would reach the target; the true peak of the one full-scale sample allows about -1 dB.
        { "quiet with a full-scale sample",
          [&] (const juce::File& file) { return writeStereoWav (file, analysisRate, 20 * 48000, quietWithOnePeak); },
          LoudnessAnalysis::Outcome::measured, 0.891f, 0.03f },
        { "silence", withSignal (sine (-200.0, 20.0)), LoudnessAnalysis::Outcome::failed, 1.0f, 0.0f },
        // Shorter than a measuring block of 400 ms: the blocks that reach from it into the silence
        // after the file's end carry it (their mean is 3 dB below the tone's own loudness).
        { "300 ms", withSignal (sine (-23.0, 0.3)), LoudnessAnalysis::Outcome::measured, 1.413f, 0.02f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one file name, so the write function of a case has to replace what the
        // case before it left.
        const auto file = home.getFolder().getChildFile ("sample.wav");
        ASSERT_TRUE (c.write (file));
        float gain = 0.0f;
        EXPECT_EQ (analyse (file, gain), c.outcome);
        EXPECT_NEAR (gain, c.gain, c.tolerance);
    }
}

// The file holds 44100 frames per second while the analysis works at 48000. The gain has to match
// the one for the same signal stored at 48 kHz, within the same 0.1 dB.
TEST_F (LoudnessAnalysisWithLibrary, aFileAtAnotherRateIsResampledToTheAnalysisRate)
{
    const auto file = writeSignal (home.getFolder().getChildFile ("at44100.wav"), tech3341::loudnessCases()[0],
                                   44100.0);
    float gain = 0.0f;
    EXPECT_EQ (analyse (file, gain, analysisRate), LoudnessAnalysis::Outcome::measured);
    EXPECT_NEAR (gain, 1.0f, 0.012f);
}

// A processor that logs its calls into the test's log and answers as the case says.
class RecordingProcessor final : public OWLoudnessProc
{
public:
    struct Script
    {
        std::string failAt; //       the first call of this entry returns 1
        std::string cancelAfter; //  after this entry the caller is asked to cancel
        float correction = -6.0f;
    };

    // The log, the first samples and the cancel flag are references, because the processor is
    // deleted before the test reads them. The script is copied.
    RecordingProcessor (std::vector<std::string>& callLog, std::vector<float>& firstSamples, const Script& givenScript,
                        std::atomic<bool>& cancelFlag)
        : log (callLog), passStarts (firstSamples), script (givenScript), cancel (cancelFlag)
    {}

    // Checks what the analysis asks for, with EXPECT so that the run continues and the call log is
    // still compared afterwards.
    int32_t init (const OWLoudnessFormat* format, const OWLoudnessParameters* parameters) override
    {
        EXPECT_EQ (format->sampleRate, (float) analysisRate);
        EXPECT_EQ (format->channels, 2);
        EXPECT_EQ (parameters->targetLoudness, -23.0f);
        EXPECT_EQ (parameters->largestCut, -24.0f);
        return answer ("init");
    }
    int32_t beginPass (int32_t pass, OWLoudnessCallback callback, void* user) override
    {
        // process is not told its pass, so the number is kept here for the log entries.
        currentPass = pass;
        firstBlock = true;
        // Calls back at once from inside beginPass, which shows that the callback is usable from
        // the start and that its answer without a cancel request is 0.
        EXPECT_TRUE (callback != nullptr && callback (user, pass, 0) == 0) << "a callback that answers 0";
        return answer ("beginPass " + std::to_string (pass));
    }
    int32_t process (float* const* channels, int32_t count, void* work) override
    {
        // Holds for the last block of a file too: 120000 frames make two full blocks and one with
        // 24000 frames of sound, still handed over as 48000.
        EXPECT_EQ (count, 48000);
        EXPECT_NE (work, nullptr);
        if (channels == nullptr || channels[0] == nullptr || channels[1] == nullptr)
        {
            ADD_FAILURE() << "no channel pointers";
        }
        else if (firstBlock)
        {
            // One value per pass. The test compares it with the file's first sample to see that
            // pass 2 starts over.
            passStarts.push_back (channels[0][0]);
        }
        firstBlock = false;
        return answer ("process " + std::to_string (currentPass));
    }
    int32_t endPass (int32_t pass, void*) override { return answer ("endPass " + std::to_string (pass)); }
    int32_t getResult (OWLoudnessResult* result) override
    {
        // Looks at the bytes and not at the fields, so padding and fields this test does not name
        // are covered as well.
        const bool zeroed = std::all_of (reinterpret_cast<const unsigned char*> (result),
                                         reinterpret_cast<const unsigned char*> (result) + sizeof (*result),
                                         [] (unsigned char byte) { return byte == 0; });
        EXPECT_TRUE (zeroed) << "the result record is zeroed before use";
        result->correction = script.correction;
        return answer ("getResult");
    }

private:
    // The shared ending of the entries: it logs first, so a failing or cancelling call still
    // appears in the log. A cancel request is raised while the call itself reports success, so the
    // analysis has to notice it by asking.
    int32_t answer (const std::string& entry)
    {
        log.push_back (entry);
        if (entry == script.cancelAfter)
            cancel = true;
        return entry == script.failAt ? 1 : 0;
    }

    std::vector<std::string>& log;
    std::vector<float>& passStarts;
    Script script;
    std::atomic<bool>& cancel;
    int currentPass = 0;
    bool firstBlock = true;
};

// A WAV reader that counts the files it opened.
class CountingWavFormat : public juce::WavAudioFormat
{
public:
    explicit CountingWavFormat (int& openCount) : opened (openCount) {}
    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool deleteStreamIfOpeningFails) override
    {
        // Counted before the header is read, so an attempt that fails to open counts too.
        ++opened;
        return juce::WavAudioFormat::createReaderFor (stream, deleteStreamIfOpeningFails);
    }

private:
    int& opened;
};

// With three blocks per pass the list has 12 entries: init, two passes of beginPass, three process
// calls and endPass, then getResult.
std::vector<std::string> fullRun (int blocksPerPass)
{
    std::vector<std::string> run { "init" };
    for (int pass = 1; pass <= 2; ++pass)
    {
        run.push_back ("beginPass " + std::to_string (pass));
        run.insert (run.end(), (size_t) blocksPerPass, "process " + std::to_string (pass));
        run.push_back ("endPass " + std::to_string (pass));
    }
    run.push_back ("getResult");
    return run;
}

// The calls of a full run up to and including the first of entry, then the destruction.
std::vector<std::string> runEndingAt (int blocksPerPass, const std::string& entry)
{
    auto run = fullRun (blocksPerPass);
    // The entry must occur in the full run. For a name that is not there, find returns the end and
    // adding 1 would step past it.
    run.erase (std::find (run.begin(), run.end(), entry) + 1, run.end());
    run.push_back ("destroy");
    return run;
}

// Runs the analysis against the scripted processor. Whatever goes wrong, the log has to stop at
// the failing or cancelling call, followed by one destruction.
TEST (LoudnessAnalysisContract, callsTheProcessorInOrderAndEndsEveryRunWithItsDestruction)
{
    using Outcome = LoudnessAnalysis::Outcome;
    enum class FileKind
    {
        twoAndAHalfSeconds,
        oneBlock,
        missing,
        text
    };
    struct Case
    {
        const char* name;
        FileKind file;
        RecordingProcessor::Script script;
        Outcome outcome;
        float gain;
        std::vector<std::string> calls;
    };
    // 120000 frames at 48000 per block are 2.5 blocks, hence three process calls per pass.
    auto completeRun = fullRun (3);
    completeRun.push_back ("destroy");
    auto oneBlockRun = fullRun (2);
    oneBlockRun.push_back ("destroy");
    // The gain is 10^(correction/20): -6 dB gives 0.501 and +6 dB gives 1.995, while failed and
    // cancelled runs keep 1. A missing or unreadable file ends after init because the processor is
    // initialised before the file is opened.
    const Case cases[] = {
        { "complete", FileKind::twoAndAHalfSeconds, {}, Outcome::measured, 0.501f, completeRun },
        // The transport reports the end only after a block that reads past it.
        { "exactly one block long", FileKind::oneBlock, {}, Outcome::measured, 0.501f, oneBlockRun },
        { "a boost", FileKind::twoAndAHalfSeconds, { "", "", 6.0f }, Outcome::measured, 1.995f, completeRun },
        { "init fails",
          FileKind::twoAndAHalfSeconds,
          { "init", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "init") },
        { "beginPass 1 fails",
          FileKind::twoAndAHalfSeconds,
          { "beginPass 1", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "beginPass 1") },
        { "process fails",
          FileKind::twoAndAHalfSeconds,
          { "process 1", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "process 1") },
        { "endPass 1 fails",
          FileKind::twoAndAHalfSeconds,
          { "endPass 1", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "endPass 1") },
        { "beginPass 2 fails",
          FileKind::twoAndAHalfSeconds,
          { "beginPass 2", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "beginPass 2") },
        { "process in pass 2 fails",
          FileKind::twoAndAHalfSeconds,
          { "process 2", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "process 2") },
        { "endPass 2 fails",
          FileKind::twoAndAHalfSeconds,
          { "endPass 2", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "endPass 2") },
        { "getResult fails",
          FileKind::twoAndAHalfSeconds,
          { "getResult", "", -6.0f },
          Outcome::failed,
          1.0f,
          runEndingAt (3, "getResult") },
        { "missing file", FileKind::missing, {}, Outcome::failed, 1.0f, runEndingAt (3, "init") },
        { "text named .wav", FileKind::text, {}, Outcome::failed, 1.0f, runEndingAt (3, "init") },
        { "cancelled before pass 1",
          FileKind::twoAndAHalfSeconds,
          { "", "init", -6.0f },
          Outcome::cancelled,
          1.0f,
          runEndingAt (3, "init") },
        { "cancelled during pass 2",
          FileKind::twoAndAHalfSeconds,
          { "", "process 2", -6.0f },
          Outcome::cancelled,
          1.0f,
          runEndingAt (3, "process 2") },
        { "cancelled after pass 2",
          FileKind::twoAndAHalfSeconds,
          { "", "endPass 2", -6.0f },
          Outcome::cancelled,
          1.0f,
          runEndingAt (3, "endPass 2") },
    };

    TemporaryHome home;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = home.getFolder().getChildFile ("contract.wav");
        // Removes the file of the case before, without which the missing-file case would find one.
        file.deleteFile();
        // Sample n holds (n + 1) / length, so each pass's first block shows where it began.
        const int64_t length = c.file == FileKind::oneBlock ? 48000 : 120000;
        if (c.file == FileKind::text)
        {
            ASSERT_TRUE (file.replaceWithText ("not a sound"));
        }
        else if (c.file != FileKind::missing)
        {
            ASSERT_TRUE (writeStereoWav (file, analysisRate, length,
                                         [length] (int64_t first, int count, float* l, float* r) {
                for (int i = 0; i < count; ++i)
                    l[i] = r[i] = (float) (first + i + 1) / (float) length;
            }));
        }

        std::vector<std::string> calls;
        std::vector<float> passStarts;
        std::atomic<bool> cancel { false };
        int opened = 0;
        juce::AudioFormatManager formats;
        // The format manager takes ownership of the format. WAV is the one format it knows here,
        // so each opening goes through the counter.
        formats.registerFormat (new CountingWavFormat (opened), true);
        // The second function gets the processor back as its base type. It logs before deleting,
        // which puts the destruction at the end of the log.
        LoudnessAnalysis::ProcessorFactory factory {
            [&] { return new RecordingProcessor (calls, passStarts, c.script, cancel); },
            [&] (OWLoudnessProc* processor) {
            calls.push_back ("destroy");
            delete static_cast<RecordingProcessor*> (processor);
            } };
        LoudnessAnalysis analysis (file.getFullPathName(), formats, (float) analysisRate, factory);
        std::vector<double> progress;

        EXPECT_EQ (analysis.run ([&] { return cancel.load(); }, [&] (double p) { progress.push_back (p); }), c.outcome);

        EXPECT_NEAR (analysis.getGain(), c.gain, 0.001f);
        EXPECT_EQ (calls, c.calls);
        if (c.script.failAt == "init")
        {
            EXPECT_EQ (opened, 0) << "init failed: the file is never opened";
        }
        // For 120000 frames the first sample is 1/120000. A second pass that carried on from where
        // the first ended would begin with another value.
        for (const float start : passStarts)
            EXPECT_FLOAT_EQ (start, 1.0f / (float) length) << "each pass reads from the beginning";
        // Progress must not fall back when pass 2 begins. Runs that end before a pass may report
        // nothing, and then both checks hold trivially.
        EXPECT_TRUE (std::is_sorted (progress.begin(), progress.end()));
        for (const double p : progress)
            EXPECT_TRUE (p >= 0.05 && p <= 0.95) << p;
    }
}
} // namespace
