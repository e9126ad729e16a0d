#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// How a sample file from outside the samples folder gets its place there: the folder test and
// the choice of a name that neither a file in the folder nor an item of the sample table has.
class SampleImport
{
public:
    // True when the file lies in the samples folder or below it; with no samples folder set
    // every file counts as inside, so nothing is copied.
    static bool isInsideSamplesFolder (const juce::File& file, const juce::File& samplesFolder);

    // The file's name, else stem_1.ext, stem_2.ext ... the first that names no file in the folder
    // and for which isKnownSample is false.
    static juce::String freeName (const juce::File& source, const juce::File& samplesFolder,
                                  const std::function<bool (const juce::String&)>& isKnownSample);
};
