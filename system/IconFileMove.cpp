/*
 * Relocates the contents of one folder tree into another. One function lists the entries, one maps
 * an entry to its counterpart under the new folder, and one moves a list while collecting the
 * names that failed. They share no state: the list carries everything, and moveAll relies on
 * folders coming before their contents.
 */
#include "IconFileMove.h"

#include <algorithm>

juce::Array<juce::File> IconFileMove::listEntries (const juce::File& oldFolder, const juce::File& newFolder)
{
    juce::Array<juce::File> entries;
    if (! oldFolder.isDirectory())
        return entries;
    const bool newInsideOld = newFolder.isAChildOf (oldFolder);
    // Hidden entries are listed too: the iterator leaves them out only when asked to.
    for (const auto& item : juce::RangedDirectoryIterator (oldFolder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = item.getFile();
        // Without this, a new folder old/new would itself be listed and mapped to old/new/new, a
        // move into itself.
        if (newInsideOld && (file == newFolder || file.isAChildOf (newFolder)))
            continue;
        entries.add (file);
    }
    return entries;
}

juce::File IconFileMove::destinationFor (const juce::File& entry, const juce::File& oldFolder,
                                         const juce::File& newFolder)
{
    // An entry from elsewhere maps to itself, which moveAll takes as nothing to do.
    if (! entry.isAChildOf (oldFolder))
        return entry;
    return newFolder.getChildFile (entry.getRelativePathFrom (oldFolder));
}

juce::StringArray IconFileMove::moveAll (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                                         const juce::File& newFolder)
{
    juce::StringArray failed;
    juce::Array<juce::File> movedFolders;
    for (const auto& entry : entries)
    {
        const auto destination = destinationFor (entry, oldFolder, newFolder);
        if (destination == entry)
            continue;
        // A missing entry is a failure only if no folder moved earlier contained it.
        if (! entry.exists())
        {
            const bool wentAlong = std::any_of (movedFolders.begin(), movedFolders.end(),
                                                [&entry] (const juce::File& folder) {
                return entry.isAChildOf (folder);
            });
            if (! wentAlong)
                failed.add (entry.getFileName());
            continue;
        }
        // Asked before the move, because afterwards nothing is left at the old path to ask about.
        const bool isFolder = entry.isDirectory();
        destination.getParentDirectory().createDirectory();
        if (entry.moveFileTo (destination))
        {
            // A folder that failed is not recorded, so its contents, still in place, get their own
            // attempts later in the list.
            if (isFolder)
                movedFolders.add (entry);
        }
        else
        {
            failed.add (entry.getFileName());
        }
    }
    return failed;
}
