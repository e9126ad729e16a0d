#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Moving the content of a library folder that the user pointed elsewhere into its new folder.
class LibraryFolderMove
{
public:
    // Every file and folder below oldFolder, hidden ones included, a folder before its content.
    // A new folder inside the old one is left out with all it holds, so nothing moves into itself.
    static juce::Array<juce::File> collectEntries (const juce::File& oldFolder, const juce::File& newFolder);

    // The new folder followed by the entry's path relative to the old folder.
    static juce::File newPathFor (const juce::File& entry, const juce::File& oldFolder, const juce::File& newFolder);

    // Moves the entries in list order, replacing a file of the same name at the new place;
    // folders are made at the new place and removed at the old one once emptied. onFailure gets
    // each entry that could not be moved; the later entries are still moved.
    static void moveEntries (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                             const juce::File& newFolder, const std::function<void (const juce::File&)>& onFailure);
};
