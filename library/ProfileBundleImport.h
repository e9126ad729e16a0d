#pragma once

#include "core/GuardedArchive.h"

#include <juce_core/juce_core.h>

// Unpacks a ".ravixProfile" bundle, entry by entry, into the library folders: profiles
// ("*.ravix"), samples ("*.wav;*.mp3") and icons ("*.png;*.jpeg;*.jpg;*.jpe"), chosen by the
// entry's file name ignoring case. Bundles come from other users, so nothing is written outside
// those folders: links, absolute names, drives, roots, UNC names, ".." parts, names that are not
// UTF-8, names Windows cannot hold and paths over maxPathBytes are skipped, and a bundle over the
// caps is refused whole.
// Message thread only.
class ProfileBundleImport
{
public:
    struct Folders
    {
        juce::File samples, icons, profiles;
    };

    static GuardedArchive::Limits defaultLimits();

    // The longest path a file is written to, in UTF-8 bytes: the most Linux takes.
    static constexpr int maxPathBytes = 4096;

    // Unknown entries are named in one "Unknown File" box, every other entry that was not
    // imported in one "Files Not Imported" box with the reason why, and the rest is unpacked; a file that is no archive does nothing. Returns the number of
    // files written; refusal shows why and writes none.
    static int importBundle (const juce::File& bundle, const Folders& folders,
                             const GuardedArchive::Limits& limits = defaultLimits());

    // The folder an entry goes to, or none for an unknown file.
    static juce::File folderFor (const juce::String& entryName, const Folders& folders);
    // Where the entry lands below folder; none, with the reason in why, when its name would lead
    // elsewhere or cannot be a file there.
    static juce::File targetFor (const juce::File& folder, const juce::String& entryName, juce::String& why);
};
