/*
 * Measures how far a sample file's loudness is from a fixed target and keeps the correction as a
 * linear gain. A run creates a processor, lets measure feed it the whole file twice through one
 * transport, and destroys it again. runPass handles one trip through the file and reports through
 * its outcome argument why it stopped. The calls on the processor have a fixed order: init, then
 * beginPass, process and endPass for pass 1 and again for pass 2, then getResult. Cancelling is
 * polled between these steps, so it takes effect at the next check and not in the middle of a
 * call.
 */
#include "LoudnessAnalysis.h"
#include "SampleReader.h"

#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
// Satisfies the callback argument of beginPass and ignores what it is told; progress is worked out
// in runPass from the transport's position instead.
int32_t ignorePassProgress (void*, int32_t, int64_t)
{
    return 0;
}
} // namespace

LoudnessAnalysis::ProcessorFactory LoudnessAnalysis::libraryProcessors()
{
    return { [] { return CreateOWLoudnessProc(); },
             [] (OWLoudnessProc* processor) { DestroyOWLoudnessProc (processor); } };
}

OWLoudnessParameters LoudnessAnalysis::analysisParameters()
{
    // The empty braces zero the whole structure first, so a field that is not set below still has
    // a defined value.
    OWLoudnessParameters parameters {};
    parameters.targetLoudness = -23.0f;
    parameters.field2 = -5.0f;
    parameters.truePeakCeiling = -1.0f;
    parameters.field4 = 0;
    parameters.field5 = 4;
    parameters.field6 = 2;
    parameters.field7 = -3.0f;
    parameters.field8 = 0;
    parameters.field9 = 18.0f;
    parameters.field10 = 18.0f;
    parameters.largestBoost = 24.0f;
    parameters.largestCut = -24.0f;
    parameters.field13 = 0;
    parameters.field14 = 0;
    return parameters;
}

// Twenty decibels are a factor of ten in amplitude: 0 gives 1.0, -20 gives 0.1 and 6 gives about
// 2.0.
float LoudnessAnalysis::gainForCorrection (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

LoudnessAnalysis::LoudnessAnalysis (const juce::String& path, juce::AudioFormatManager& manager, float sampleRate,
                                    ProcessorFactory factory)
    : filePath (path), formatManager (manager), format { sampleRate, 2 }, processors (std::move (factory))
{}

LoudnessAnalysis::Outcome LoudnessAnalysis::run (const std::function<bool()>& shouldCancel,
                                                 const std::function<void (double)>& reportProgress)
{
    gain = 1.0f;
    auto* processor = processors.create ? processors.create() : nullptr;
    if (processor == nullptr)
        return Outcome::failed;

    // measure returns early from many places; keeping it apart from run leaves a single spot where
    // the processor is destroyed.
    const auto outcome = measure (*processor, shouldCancel, reportProgress);
    processors.destroy (processor);
    if (outcome != Outcome::measured)
        gain = 1.0f;
    return outcome;
}

LoudnessAnalysis::Outcome LoudnessAnalysis::measure (OWLoudnessProc& processor,
                                                     const std::function<bool()>& shouldCancel,
                                                     const std::function<void (double)>& reportProgress)
{
    OWLoudnessResult result;
    std::memset (&result, 0, sizeof (result));
    const auto parameters = analysisParameters();
    // The processor is given pointers. format is a member and parameters lives until measure
    // returns, so both outlast the two passes.
    if (processor.init (&format, &parameters) != owLoudnessOk)
        return Outcome::failed;
    if (shouldCancel())
        return Outcome::cancelled;

    const juce::File file (filePath);
    if (! file.existsAsFile())
        return Outcome::failed;
    // Ownership leaves the smart pointer here and goes to readerSource below, whose second
    // argument makes it delete the reader.
    auto* reader = SampleReader::open (formatManager, file).release();
    if (reader == nullptr)
        return Outcome::failed;
    const double fileRate = reader->sampleRate;
    juce::AudioFormatReaderSource readerSource (reader, true);
    // Declared after the reader source: its destructor lets go of it first.
    juce::AudioTransportSource transport;
    // A file at the analysis rate is read directly: the resampler would read ahead of the
    // blocks and keep the last samples of the file back.
    const bool sameRate = juce::approximatelyEqual (fileRate, (double) format.sampleRate);
    // With no read-ahead and no thread, the file is read on the calling thread inside
    // getNextAudioBlock. A source rate of 0.0 switches resampling off.
    transport.setSource (&readerSource, 0, nullptr, sameRate ? 0.0 : fileRate, 2);

    juce::AudioBuffer<float> buffer (2, blockSize);
    reportProgress (0.05);
    transport.prepareToPlay (blockSize, format.sampleRate);

    // runPass overwrites this before it returns false, so the early return in the loop passes on
    // its reason.
    Outcome outcome = Outcome::measured;
    for (int pass = 1; pass <= 2; ++pass)
        if (! runPass (processor, pass, transport, buffer, shouldCancel, reportProgress, outcome))
            return outcome;

    if (processor.getResult (&result) != owLoudnessOk)
        return Outcome::failed;
    if (shouldCancel())
        return Outcome::cancelled;
    gain = gainForCorrection (result.correction);
    return Outcome::measured;
}

bool LoudnessAnalysis::runPass (OWLoudnessProc& processor, int pass, juce::AudioTransportSource& transport,
                                juce::AudioBuffer<float>& buffer, const std::function<bool()>& shouldCancel,
                                const std::function<void (double)>& reportProgress, Outcome& outcome)
{
    const auto stopWith = [&outcome] (Outcome reason) {
        outcome = reason;
        return false;
    };
    if (pass == 1)
        std::cout << "Beginning pass 1" << std::endl;
    if (processor.beginPass (pass, ignorePassProgress, nullptr) != owLoudnessOk)
        return stopWith (Outcome::failed);
    if (shouldCancel())
        return stopWith (Outcome::cancelled);

    // The transport stands at the end of the file after pass 1, so each pass has to rewind and
    // start it again.
    transport.setPosition (0.0);
    transport.start();
    // Each pass covers 0.45: the first runs from 0.05 to 0.5, the second from 0.5 to 0.95.
    const double progressBase = pass == 1 ? 0.05 : 0.5;
    const juce::AudioSourceChannelInfo block (buffer);
    // The transport stops itself after the block that reads past the end of the file.
    while (transport.isPlaying())
    {
        if (shouldCancel())
            return stopWith (Outcome::cancelled);
        const double length = transport.getLengthInSeconds();
        // Four seconds into a ten second file, pass 2 reports 0.5 + 0.45 * 0.4 = 0.68. A length of
        // zero reports the base alone and avoids the division.
        reportProgress (progressBase + (length > 0.0 ? 0.45 * transport.getCurrentPosition() / length : 0.0));
        transport.getNextAudioBlock (block);
        // A full block is handed over even when the file ends inside it; the reader fills the rest
        // with silence.
        if (processor.process (buffer.getArrayOfWritePointers(), blockSize, workRecord) != owLoudnessOk)
            return stopWith (Outcome::failed);
    }

    if (pass == 1)
        std::cout << "Ending pass 1" << std::endl;
    if (processor.endPass (pass, workRecord) != owLoudnessOk)
        return stopWith (Outcome::failed);
    if (shouldCancel())
        return stopWith (Outcome::cancelled);
    return true;
}
