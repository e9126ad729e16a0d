#pragma once

#include <juce_core/juce_core.h>

// Keeps the sample table told where each listed sample file lies. Message thread only.
class SampleRegistration
{
public:
    // A file whose name the table does not know gets its full path and the gain -1 (not yet
    // analysed); one whose stored path differs gets the new path; one whose stored path is
    // right is left alone, so a pass over an unchanged folder writes nothing. The changes of
    // one pass are saved together. Returns the number of files whose entry changed.
    static int registerFiles (const juce::Array<juce::File>& files);

    // The samples folder setting's folder, compared as the file system compares paths.
    static bool isSamplesFolder (const juce::File& folder);
};
