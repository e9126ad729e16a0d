#pragma once

#include <juce_core/juce_core.h>

// The file beside a target that a save writes first and that replaces the target once complete:
// "<target's name>.<eight hex digits>.tmp", the name cut short where the whole would be longer
// than a file system takes. No list of a folder shows it, whatever extension the
// list asks for, and a start after a save that was cut off (the program killed, the power gone)
// tells it from the user's own files.
class TemporarySibling
{
public:
    static juce::File fileFor (const juce::File& target);
    static bool isTemporary (const juce::File& file);

    // Deletes what cut-off saves left directly in the folder; only while no save can run (before
    // the start writes anything).
    static void removeStale (const juce::File& folder);
};
