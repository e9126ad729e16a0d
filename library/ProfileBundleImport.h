#pragma once

#include "core/GuardedArchive.h"

#include <juce_core/juce_core.h>

// Unpacks a ".ravixProfile" bundle, entry by entry, into the library folders: profiles
// ("*.ravix"), samples ("*.wav;*.mp3") and icons ("*.png;*.jpeg;*.jpg;*.jpe"), chosen by the
// entry's file name ignoring case. Bundles come from other users, so nothing is written outside
// those folders: links, absolute names, drives, roots, UNC names, ".." parts, names that are not
// UTF-8 and names Windows cannot hold are skipped, and a bundle over the caps is refused whole.
// Message thread only.
class ProfileBundleImport
{
public:
    struct Folders
    {
        juce::File samples, icons, profiles;
    };

    static GuardedArchive::Limits defaultLimits();

    // Unknown entries are named in one "Unknown File" box, damaged ones in one "Files Not Imported"
    // box, and the rest is unpacked; a file that is no archive does nothing. Returns the number of
    // files written; refusal shows why and writes none.
    static int importBundle (const juce::File& bundle, const Folders& folders,
                             const GuardedArchive::Limits& limits = defaultLimits());

    // The folder an entry goes to, or none for an unknown file.
    static juce::File folderFor (const juce::String& entryName, const Folders& folders);
    // Where the entry lands below folder; none when its name would lead elsewhere.
    static juce::File targetFor (const juce::File& folder, const juce::String& entryName);
};
