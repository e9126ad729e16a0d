#pragma once

#include <juce_core/juce_core.h>

// Moving what an old icons folder holds into the new one.
class IconFileMove
{
public:
    // Everything below the old folder, hidden entries included, each folder before what it
    // holds. When the new folder lies inside the old one, it and all below it are left out:
    // they are already where they belong.
    static juce::Array<juce::File> listEntries (const juce::File& oldFolder, const juce::File& newFolder);

    // The entry's place in the new folder: its path relative to the old folder, so that a name
    // that merely repeats the old folder's path is not rewritten.
    static juce::File destinationFor (const juce::File& entry, const juce::File& oldFolder,
                                      const juce::File& newFolder);

    // Moves the entries in order, replacing an existing destination file. An entry that went
    // along with a folder moved before it is skipped. Returns the names of those that could not
    // be moved.
    static juce::StringArray moveAll (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                                      const juce::File& newFolder);
};
