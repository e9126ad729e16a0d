#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <functional>
#include <memory>

// Writes a stereo 32-bit float WAV file of the given length, its samples filled block by
// block by fill (first sample index, count, left, right). False when it could not be written.
inline bool writeStereoWav (const juce::File& file, double rate, int64_t length,
                            const std::function<void (int64_t, int, float*, float*)>& fill)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    constexpr int chunk = 65536;
    juce::AudioBuffer<float> buffer (2, chunk);
    for (int64_t first = 0; first < length; first += chunk)
    {
        const int count = (int) std::min<int64_t> (chunk, length - first);
        fill (first, count, buffer.getWritePointer (0), buffer.getWritePointer (1));
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, count))
            return false;
    }
    return true;
}
