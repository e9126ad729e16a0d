/*
 * Runs the icon move against real folders under a temporary base. A list of entries is taken
 * first, then the whole list is handed to the move, which returns the relative names it could not
 * place. The list is a snapshot, so an entry may have travelled with its parent folder or vanished
 * by the time its turn comes, and the tests tell these two outcomes apart.
 */
#include "system/IconFileMove.h"

#include <gtest/gtest.h>

namespace
{
class IconFileMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name and creates nothing on disk, so the folder has
        // to be made in a separate step.
        base = juce::File::createTempFile ("icon-move");
        base.createDirectory();
        oldFolder = base.getChildFile ("Icons");
        oldFolder.createDirectory();
    }
    void TearDown() override { base.deleteRecursively(); }

    juce::File put (const juce::File& folder, const juce::String& relative, const juce::String& text = "x")
    {
        auto file = folder.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File base, oldFolder;
};

TEST_F (IconFileMoveTest, EntriesAreListedFolderFirstWithHiddenOnesAndNeverTheNewFolderInsideTheOld)
{
    put (oldFolder, "a.png");
    put (oldFolder, ".hidden.png");
    put (oldFolder, "sub/b.png");
    const auto inside = oldFolder.getChildFile ("New");
    put (inside, "already.png");

    // The destination is passed along because here it lies inside the folder being listed; listing
    // it would move the new folder into itself.
    const auto entries = IconFileMove::listEntries (oldFolder, inside);
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.getRelativePathFrom (oldFolder).replaceCharacter ('\\', '/'));
    EXPECT_TRUE (names.contains ("a.png"));
    EXPECT_TRUE (names.contains (".hidden.png"));
    EXPECT_LT (names.indexOf ("sub"), names.indexOf ("sub/b.png"));
    EXPECT_FALSE (names.contains ("New"));
    EXPECT_FALSE (names.contains ("New/already.png"));
    EXPECT_TRUE (IconFileMove::listEntries (base.getChildFile ("missing"), inside).isEmpty());
}

TEST_F (IconFileMoveTest, OnlyTheLeadingOldFolderIsReplaced)
{
    // The old folder's path repeated further down the entry's path stays as it is.
    const auto newFolder = base.getChildFile ("Other");
    const auto entry = oldFolder.getChildFile ("Icons").getChildFile ("x.png");
    // Icons/Icons/x.png under the base becomes Other/Icons/x.png. The entry does not exist on
    // disk, so the answer comes from the paths alone.
    EXPECT_EQ (IconFileMove::destinationFor (entry, oldFolder, newFolder),
               newFolder.getChildFile ("Icons").getChildFile ("x.png"));
    EXPECT_EQ (IconFileMove::destinationFor (entry, oldFolder, oldFolder), entry);
}

TEST_F (IconFileMoveTest, MovesReplaceFilesSkipWhatWentAlongAndNameWhatCouldNotMove)
{
    const struct
    {
        const char* what;
        bool sameFolder;
        bool blockFolder;
        juce::StringArray failed;
    } cases[] = {
        { "a plain move", false, false, {} },
        { "the same folder again", true, false, {} },
        { "a folder whose place holds a non-empty folder", false, true, { "sub" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The rounds share one base, so leftovers are cleared first; a blocker from an earlier
        // round would change the result.
        oldFolder.deleteRecursively();
        const auto newFolder = c.sameFolder ? oldFolder : base.getChildFile ("New");
        if (! c.sameFolder)
            newFolder.deleteRecursively();
        put (oldFolder, "a.png", "new a");
        put (oldFolder, "sub/b.png", "b");
        if (! c.sameFolder)
            put (newFolder, "a.png", "old a");
        // This file makes New/sub non-empty, so sub cannot be moved as a whole and is reported.
        // Its child sub/b.png is an entry of its own and still arrives, which the content check
        // below confirms.
        if (c.blockFolder)
            put (newFolder, "sub/blocker.png");

        const auto entries = IconFileMove::listEntries (oldFolder, newFolder);
        EXPECT_EQ (IconFileMove::moveAll (entries, oldFolder, newFolder), c.failed);
        EXPECT_EQ (newFolder.getChildFile ("a.png").loadFileAsString(), "new a");
        EXPECT_EQ (newFolder.getChildFile ("sub/b.png").loadFileAsString(), "b");
        if (! c.sameFolder)
            EXPECT_FALSE (oldFolder.getChildFile ("a.png").exists());
    }
}

TEST_F (IconFileMoveTest, AnEntryGoneBeforeItsTurnIsReported)
{
    const auto gone = put (oldFolder, "gone.png");
    const auto entries = IconFileMove::listEntries (oldFolder, base.getChildFile ("New"));
    // Deleted between listing and moving, with no parent entry that could have carried it along,
    // so it counts as a failure and not as already moved.
    gone.deleteFile();
    EXPECT_EQ (IconFileMove::moveAll (entries, oldFolder, base.getChildFile ("New")), juce::StringArray ("gone.png"));
}
} // namespace
