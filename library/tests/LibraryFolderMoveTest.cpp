/*
 * Runs the folder move on real files in a temporary folder. Each test lays out files with make,
 * passes what collectEntries found to moveEntries along with a callback for failures, and then
 * reads the disk back. Both calls get the same pair of folders, because an entry's new path is its
 * path below the old folder put onto the new one.
 */
#include "library/LibraryFolderMove.h"

#include <gtest/gtest.h>

namespace
{
class FolderMove : public ::testing::Test
{
protected:
    void TearDown() override { place.deleteRecursively(); }

    juce::File make (const juce::String& relative, const juce::String& text = "x")
    {
        const auto file = place.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    // Separators are turned into "/" and the names sorted with case counting, so one expected list
    // fits every platform and does not depend on the order the disk gives.
    juce::StringArray filesBelow (const juce::File& folder) const
    {
        juce::StringArray found;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
            found.add (f.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));
        found.sort (false);
        return found;
    }

    // A fresh Uuid for each test keeps runs apart. Nothing exists on disk here until make creates
    // the parent folders.
    juce::File place = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ravix-move-" + juce::Uuid().toString());
};
} // namespace

// The old folder's name again deeper down is left as it is.
TEST_F (FolderMove, NewPathsAreRelativeToTheOldFolder)
{
    const auto oldFolder = place.getChildFile ("a");
    const auto newFolder = place.getChildFile ("new");
    make ("a/x/a/y");
    make ("a/top", "old top");
    make ("new/top", "in the way");

    const auto entries = LibraryFolderMove::collectEntries (oldFolder, newFolder);
    // A folder stands directly before what it contains, so "x" comes one place ahead of "x/a".
    EXPECT_EQ (entries.indexOf (oldFolder.getChildFile ("x")), entries.indexOf (oldFolder.getChildFile ("x/a")) - 1);
    EXPECT_EQ (LibraryFolderMove::newPathFor (oldFolder.getChildFile ("x/a/y"), oldFolder, newFolder),
               newFolder.getChildFile ("x/a/y"));

    juce::Array<juce::File> failures;
    LibraryFolderMove::moveEntries (entries, oldFolder, newFolder, [&] (const juce::File& f) { failures.add (f); });
    EXPECT_TRUE (failures.isEmpty());
    EXPECT_EQ (filesBelow (newFolder), juce::StringArray ("top", "x/a/y"));
    // Both folders held a "top", and the text tells which one survived: the moved file replaces
    // the one in the way.
    EXPECT_EQ (newFolder.getChildFile ("top").loadFileAsString(), "old top");
    EXPECT_TRUE (filesBelow (oldFolder).isEmpty());
}

TEST_F (FolderMove, ANewFolderInsideTheOldOneIsNotMovedIntoItself)
{
    const auto oldFolder = place.getChildFile ("lib");
    const auto newFolder = oldFolder.getChildFile ("moved");
    make ("lib/one.wav");
    make ("lib/sub/two.wav");
    make ("lib/moved/already.wav");

    const auto entries = LibraryFolderMove::collectEntries (oldFolder, newFolder);
    // Neither the target nor its contents may be collected, or the move would carry "moved" into
    // "moved/moved".
    EXPECT_FALSE (entries.contains (newFolder));
    EXPECT_FALSE (entries.contains (newFolder.getChildFile ("already.wav")));
    LibraryFolderMove::moveEntries (entries, oldFolder, newFolder,
                                    [] (const juce::File& f) { ADD_FAILURE() << f.getFullPathName(); });
    // The listing starts at the old folder, so it also proves that nothing stayed behind outside
    // "moved".
    EXPECT_EQ (filesBelow (oldFolder), juce::StringArray ("moved/already.wav", "moved/one.wav", "moved/sub/two.wav"));

    // The other way round, the old folder inside the new one, everything moves up.
    const auto inner = place.getChildFile ("outer/inner");
    make ("outer/inner/deep.wav");
    LibraryFolderMove::moveEntries (LibraryFolderMove::collectEntries (inner, place.getChildFile ("outer")), inner,
                                    place.getChildFile ("outer"), {});
    EXPECT_TRUE (place.getChildFile ("outer/deep.wav").existsAsFile());
}

TEST_F (FolderMove, AnEntryThatCannotBeMovedIsReportedAndTheRestMoves)
{
    const auto oldFolder = place.getChildFile ("old");
    const auto newFolder = place.getChildFile ("new");
    make ("old/sub/blocked.wav");
    make ("old/fine.wav");
    // The file takes the name that the folder "old/sub" needs, so that folder cannot be made
    // there.
    make ("new/sub", "a file where a folder should be");

    juce::Array<juce::File> failures;
    LibraryFolderMove::moveEntries (LibraryFolderMove::collectEntries (oldFolder, newFolder), oldFolder, newFolder,
                                    [&] (const juce::File& f) { failures.add (f); });
    EXPECT_TRUE (newFolder.getChildFile ("fine.wav").existsAsFile());
    EXPECT_TRUE (failures.contains (oldFolder.getChildFile ("sub")));
    // What lies below the blocked folder must survive in its old place, not be deleted with it.
    EXPECT_TRUE (oldFolder.getChildFile ("sub/blocked.wav").existsAsFile());
}
