/*
 * Carries the device's input to disk across three threads: the caller opens and closes the file,
 * the audio callback pushes blocks into a buffered writer, and the writer thread drains that
 * buffer to the WAV file. threadedWriter owns the writer and belongs to the starting and stopping
 * side; the callback sees just the raw activeWriter pointer, which writerLock guards together with
 * waitingForSound. A recording can start only between audioDeviceAboutToStart and
 * audioDeviceStopped, because the file takes its rate from the device.
 */
#include "PlaybackEngineRecordCallBack.h"

#include "core/TranslationManager.h"

PlaybackEngineRecordCallBack::PlaybackEngineRecordCallBack() = default;

PlaybackEngineRecordCallBack::~PlaybackEngineRecordCallBack()
{
    // The threaded writer is registered with writerThread, so it has to be gone before that thread
    // is stopped and destroyed.
    stopRecording();
    writerThread.stopThread (2000);
}

juce::Result PlaybackEngineRecordCallBack::startRecording (const juce::File& file)
{
    // The audio thread lets go of the old writer before it is replaced or deleted.
    stopRecording();
    if (sampleRate <= 0.0)
        return juce::Result::fail (translateText ("The sampler's audio input is not running."));
    if (file.exists())
        return juce::Result::fail (translateText ("A file of this name already exists:") + " "
                                   + file.getFullPathName());

    auto stream = std::make_unique<juce::FileOutputStream> (file, bufferSamples);
    if (! stream->openedOk())
        return juce::Result::fail (translateText ("This file could not be written:") + " " + file.getFullPathName());
    juce::WavAudioFormat wav;
    // A successful createWriterFor takes over the stream, a failed one leaves it with the caller;
    // hence get() here and release() only once the writer exists.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, juce::AudioChannelSet::stereo(), 24, {}, 0));
    if (writer == nullptr)
    {
        // Closed first, since some systems refuse to delete an open file. Without the deletion,
        // the empty file would make a retry under the same name fail the existence check.
        stream.reset();
        file.deleteFile();
        return juce::Result::fail (translateText ("The input's format cannot be written as WAV."));
    }
    stream.release();

    // Started by the first recording: an idle writer thread would wake twice a second for nothing.
    if (! writerThread.isThreadRunning())
        writerThread.startThread();
    threadedWriter = std::make_unique<juce::AudioFormatWriter::ThreadedWriter> (writer.release(), writerThread,
                                                                                bufferSamples);
    // The pointer is published last and under the lock, so the callback meets either no writer or
    // a complete one.
    const juce::ScopedLock sl (writerLock);
    waitingForSound = true;
    activeWriter = threadedWriter.get();
    return juce::Result::ok();
}

void PlaybackEngineRecordCallBack::stopRecording()
{
    {
        // Once this lock has been taken and released, no callback is still inside write(), so the
        // writer can be deleted. The reset stays outside the lock because it flushes to disk,
        // which would hold up the audio thread.
        const juce::ScopedLock sl (writerLock);
        waitingForSound = true;
        activeWriter = nullptr;
    }
    threadedWriter.reset();
}

bool PlaybackEngineRecordCallBack::isRecording() const
{
    const juce::ScopedLock sl (writerLock);
    return activeWriter != nullptr;
}

void PlaybackEngineRecordCallBack::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    sampleRate = device->getCurrentSampleRate();
}

void PlaybackEngineRecordCallBack::audioDeviceStopped()
{
    // Zero marks the input as not running and makes startRecording refuse.
    sampleRate = 0.0;
}

void PlaybackEngineRecordCallBack::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                                     float* const* outputs, int numOutputs,
                                                                     int numSamples,
                                                                     const juce::AudioIODeviceCallbackContext&)
{
    {
        const juce::ScopedLock sl (writerLock);
        if (activeWriter != nullptr && numSamples > 0)
        {
            // The writer reads exactly two channels: a mono input is written to both, and a
            // device without input channels has nothing to write.
            std::array<const float*, 2> channels {};
            int present = 0;
            for (int i = 0; i < numInputs && present < 2; ++i)
                if (inputs[i] != nullptr)
                    channels[(size_t) present++] = inputs[i];
            if (present == 1)
                channels[1] = channels[0];

            // The gate opens for whole blocks: one sample of 0.02 lets its block through, quiet
            // beginning included, while a block that peaks at 0.004 is dropped. Once open it stays
            // open until the recording ends, so later pauses are kept.
            for (int c = 0; c < present; ++c)
                if (juce::FloatVectorOperations::findMaximum (channels[(size_t) c], numSamples) > soundThreshold)
                    waitingForSound = false;
            if (! waitingForSound && present > 0)
                activeWriter->write (channels.data(), numSamples);
        }
    }
    // Output buffers can arrive with undefined content, and this callback has no sound of its own
    // to add.
    for (int i = 0; i < numOutputs; ++i)
        if (outputs[i] != nullptr)
            juce::FloatVectorOperations::clear (outputs[i], numSamples);
}
