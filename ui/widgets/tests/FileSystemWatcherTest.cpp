/*
 * Checks that changes in a real temporary folder reach the listeners of a watcher. A thread
 * notices the change and posts an update, and the listeners are called when the message loop runs,
 * so the tests pump the loop before they look at the results. Each listener keeps the folders it
 * was told about, and a shared list keeps the order of the calls. The last test checks how long
 * Windows paths are shortened and needs no folder.
 */
#include "ui/widgets/FileSystemWatcher.h"
#include "ui/widgets/FolderChangeNotification.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// Keeps its own folders but writes its name to an order list shared with other listeners; that
// list is held by reference and must outlive it.
struct RecordingListener : FileSystemWatcher::Listener
{
    RecordingListener (juce::StringArray& orderToRecord, juce::String nameToRecord)
        : order (orderToRecord), name (std::move (nameToRecord))
    {}

    void watchedFolderChanged (const juce::File& folder) override
    {
        folders.add (folder);
        order.add (name);
    }

    juce::StringArray& order;
    juce::String name;
    juce::Array<juce::File> folders;
};

class FileSystemWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name, so the folder itself still has to be created.
        folder = juce::File::createTempFile ("watched");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Pumps the message loop until the listener heard something, at most 2 s, then
    // a little longer so that the rest of a burst is reported before the next step.
    static bool heardWithinTwoSeconds (const RecordingListener& listener)
    {
        eventually ([&listener] { return ! listener.folders.isEmpty(); }, std::chrono::seconds (2));
        settle (150);
        return ! listener.folders.isEmpty();
    }

    juce::File folder;
    juce::StringArray order;
};
} // namespace

// One framework start for the whole program: under Windows a second start in the
// same process no longer delivers messages posted from other threads.
const auto& fileSystemWatcherEnvironment = programEnvironment<JuceTestEnvironment>();

TEST_F (FileSystemWatcherTest, ReportsCreateRenameAndDeleteToEveryListenerLastAddedFirst)
{
    FileSystemWatcher watcher;
    RecordingListener first (order, "first"), second (order, "second");
    watcher.watchFolder (folder);
    watcher.addListener (&first);
    watcher.addListener (&second);
    // Gives the watching threads time to start; a change made before that could go unnoticed.
    settle (300);

    const auto file = folder.getChildFile ("take.wav");
    const auto renamed = folder.getChildFile ("take2.wav");

    // The steps build on each other: the second renames the file made by the first, and the third
    // deletes the renamed file. An ASSERT in a lambda leaves only that lambda, not the test.
    const std::function<void()> steps[] = {
        [&] { ASSERT_TRUE (file.replaceWithText ("x")); },
        [&] { ASSERT_TRUE (file.moveFileTo (renamed)); },
        [&] { ASSERT_TRUE (renamed.deleteFile()); },
    };

    for (const auto& step : steps)
    {
        // One step can cause several reports, so the records are emptied to judge each step by its
        // own.
        first.folders.clear();
        second.folders.clear();
        order.clear();

        step();
        ASSERT_TRUE (heardWithinTwoSeconds (first));
        EXPECT_EQ (first.folders.getFirst(), folder);
        // The number of reports per step is left open, but both listeners must have heard the same
        // number.
        EXPECT_EQ (second.folders.size(), first.folders.size());
        EXPECT_EQ (order[0], "second");
        EXPECT_EQ (order[1], "first");
    }

    // The listeners were declared after the watcher and are destroyed first, so it must let go of
    // them here.
    watcher.removeListener (&first);
    watcher.removeListener (&second);
}

TEST_F (FileSystemWatcherTest, SubfolderItselfCountsButNotWhatIsInsideIt)
{
    FileSystemWatcher watcher;
    RecordingListener listener (order, "l");
    watcher.watchFolder (folder);
    watcher.addListener (&listener);
    settle (300);

    const auto sub = folder.getChildFile ("sub");
    ASSERT_TRUE (sub.createDirectory());
    ASSERT_TRUE (heardWithinTwoSeconds (listener));

    listener.folders.clear();
    ASSERT_TRUE (sub.getChildFile ("inner.txt").replaceWithText ("x"));
    // Silence can only be shown by waiting: this pumps the loop long enough for a report to come
    // through if there were one.
    settle (300);
    EXPECT_TRUE (listener.folders.isEmpty());

    ASSERT_TRUE (sub.deleteRecursively());
    EXPECT_TRUE (heardWithinTwoSeconds (listener));
    watcher.removeListener (&listener);
}

TEST_F (FileSystemWatcherTest, DeletingTheWatcherDropsAPendingReport)
{
    // Declared outside the block, so it is still there to record a report that arrives after the
    // watcher is gone.
    RecordingListener listener (order, "l");
    {
        FileSystemWatcher watcher;
        watcher.watchFolder (folder);
        watcher.addListener (&listener);
        ASSERT_TRUE (folder.getChildFile ("a.txt").replaceWithText ("x"));
        // Sleeping blocks this thread, so the loop cannot deliver the report yet. Calling settle
        // here would deliver it and leave nothing pending for the destructor to drop.
        juce::Thread::sleep (300); // the thread has posted its update; the loop has not run
    }
    settle (300);
    EXPECT_TRUE (listener.folders.isEmpty());
}

TEST_F (FileSystemWatcherTest, AFolderThatCannotBeWatchedEndsItsThreadQuietly)
{
    FileSystemWatcher watcher;
    RecordingListener listener (order, "l");
    const auto missing = folder.getChildFile ("missing");
    watcher.watchFolder (missing);
    watcher.watchFolder (folder); // the same watcher still serves other folders
    watcher.addListener (&listener);
    settle (300);

    EXPECT_FALSE (FolderChangeNotification (missing).isValid());
    ASSERT_TRUE (folder.getChildFile ("b.txt").replaceWithText ("x"));
    ASSERT_TRUE (heardWithinTwoSeconds (listener));
    EXPECT_FALSE (listener.folders.contains (missing));
    // The missing folder stays in the list of watched folders although no reports come from it, so
    // this list does not tell which folders are really being watched.
    EXPECT_EQ (watcher.getWatchedFolders().size(), 2);
    watcher.removeListener (&listener);
}

TEST (FolderChangeNotificationTest, WindowsPathsAreCutAt259Characters)
{
    const juce::String longPath = "C:\\" + juce::String::repeatedString ("d", 300);
    // The path has 303 characters, 3 for the drive and 300 for the name, and keeps its first 259.
    EXPECT_EQ (FolderChangeNotification::limitToWindowsPathLength (longPath), longPath.substring (0, 259));
    EXPECT_EQ (FolderChangeNotification::limitToWindowsPathLength ("C:\\short"), "C:\\short");

    // A character outside the basic plane takes two UTF-16 units and is never split.
    const auto wide = juce::String::repeatedString ("d", 258) + juce::String::charToString ((juce::juce_wchar) 0x1F600);
    // The text has 259 characters but 260 UTF-16 units. Cutting at unit 259 would split the last
    // character, so it is dropped whole and 258 remain. Counting characters instead of units would
    // leave the text uncut.
    EXPECT_EQ (FolderChangeNotification::limitToWindowsPathLength (wide), wide.substring (0, 258));
}
