#include "LibraryFolderMove.h"

juce::Array<juce::File> LibraryFolderMove::collectEntries (const juce::File& oldFolder, const juce::File& newFolder)
{
    juce::Array<juce::File> entries;
    if (! oldFolder.isDirectory())
        return entries;
    const bool newInsideOld = newFolder.isAChildOf (oldFolder);
    for (const auto& entry : juce::RangedDirectoryIterator (oldFolder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        if (newInsideOld && (file == newFolder || file.isAChildOf (newFolder)))
            continue;
        entries.add (file);
    }
    return entries;
}

juce::File LibraryFolderMove::newPathFor (const juce::File& entry, const juce::File& oldFolder,
                                          const juce::File& newFolder)
{
    return newFolder.getChildFile (entry.getRelativePathFrom (oldFolder));
}

void LibraryFolderMove::moveEntries (const juce::Array<juce::File>& entries, const juce::File& oldFolder,
                                     const juce::File& newFolder,
                                     const std::function<void (const juce::File&)>& onFailure)
{
    juce::Array<juce::File> movedFolders;
    for (const auto& entry : entries)
    {
        const auto target = newPathFor (entry, oldFolder, newFolder);
        // The same folder chosen again: everything is where it belongs, empty folders included.
        if (target == entry)
            continue;
        bool moved;
        if (entry.isDirectory())
        {
            moved = target.createDirectory().wasOk() && target.isDirectory();
            if (moved)
                movedFolders.add (entry);
        }
        else
            // An entry already gone from its old place but present at the new one counts as moved.
            moved = entry.existsAsFile() ? entry.moveFileTo (target) : target.exists();
        if (! moved && onFailure)
            onFailure (entry);
    }
    // Deepest first, so a folder is empty when its turn comes; one still holding a file that
    // could not be moved stays.
    for (int i = movedFolders.size(); --i >= 0;)
        if (movedFolders[i].getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 0)
            movedFolders[i].deleteFile();
}
