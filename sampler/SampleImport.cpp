/*
 * Tells whether a sample already lies under the samples folder and finds an unused name for its
 * copy, without touching the disk beyond existence checks.
 */
#include "SampleImport.h"

bool SampleImport::isInsideSamplesFolder (const juce::File& file, const juce::File& samplesFolder)
{
    return samplesFolder == juce::File() || file.isAChildOf (samplesFolder);
}

juce::String SampleImport::freeName (const juce::File& source, const juce::File& samplesFolder,
                                     const std::function<bool (const juce::String&)>& isKnownSample)
{
    const auto stem = source.getFileNameWithoutExtension();
    const auto extension = source.getFileExtension();
    auto candidate = source.getFileName();
    // The number always goes on the original stem: with kick.wav and kick_1.wav taken, the result
    // is kick_2.wav, not kick_1_2.wav.
    for (int k = 1; isKnownSample (candidate) || samplesFolder.getChildFile (candidate).exists(); ++k)
        candidate = stem + "_" + juce::String (k) + extension;
    return candidate;
}
