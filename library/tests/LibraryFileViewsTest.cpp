/*
 * Runs the library's flat list and folder tree over real files in the test's folders, and checks
 * what they report, what drops and drags do, and what reaches the sample table. Folders are read
 * on a background thread and changes arrive as messages, so tests wait with listed() or
 * eventually() before they look. Samples that a view lists are registered in the one SampleManager
 * table, which is saved as sampleTable.json; the tests look both at the table in memory and at
 * that file. File names carry prefixes such as "reg-" and "batch-" to tell one test's entries from
 * another's.
 */
#include "LibraryTestSupport.h"

#include "library/BrowserComponent.h"
#include "library/DraggableFileBrowserComp.h"
#include "library/FileTreeContainerComp.h"
#include "library/SampleRegistration.h"
#include "sampler/JsonTable.h"
#include "sampler/SampleManager.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

namespace
{
// Both are requested while the program's globals are initialised, in this order, before a test
// runs.
const auto& fileViewsEnvironment = programEnvironment<LookTestEnvironment>();
const auto& fileViewsAudio = programEnvironment<VirtualSamplerAudio>();

// Records root changes in the order they arrive. The other callbacks have to be there because the
// listener interface declares them pure.
struct RootChanges : juce::FileBrowserListener
{
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File& folder) override { roots.add (folder); }
    juce::Array<juce::File> roots;
};

// The list read and its last change message delivered to the views.
bool listed (juce::DirectoryContentsList& list, int count)
{
    // Both conditions are needed: the count can be reached while the scan is still running, and a
    // finished scan says nothing about how many files it found.
    const bool done = eventually ([&] { return ! list.isStillLoading() && list.getNumFiles() == count; });
    settle();
    return done;
}

// Tests delete or parse this file to find out whether and what a registration pass saved.
juce::File sampleTableFile()
{
    return getAppDataFolder().getChildFile ("sampleTable.json");
}

using FileViewsTest = LibraryTest;
} // namespace

TEST_F (FileViewsTest, RootsAndSelection)
{
    const auto folder = base.getChildFile ("Some");
    // Thirty rows do not fit into a height of 200, which gives the list room to scroll to 120
    // below.
    for (int i = 0; i < 30; ++i)
        writeText (folder.getChildFile ("file" + juce::String (i) + ".txt"));

    RootChanges changes;
    FileBrowserComp list (true, folder.getChildFile ("file3.txt"), nullptr, &changes, "test list");
    FileTreeContainerComp tree (folder.getChildFile ("file3.txt"), nullptr, nullptr);
    // An initial plain file makes its folder the root.
    EXPECT_EQ (list.getRoot(), folder);
    EXPECT_EQ (tree.getRoot(), folder);
    ASSERT_TRUE (listed (list.getFileList(), 30));

    list.setBounds (0, 0, 300, 200);
    list.getListView().getViewport()->setViewPosition (0, 120);
    // Forgets the roots reported so far, so that only the next setRoot() counts.
    changes.roots.clearQuick();
    // The same folder in other letter case: the same folder where the file system ignores case.
    const auto otherCase = folder.getSiblingFile ("SOME");
    // Where the path counts as the same folder, nothing is reported and the scroll position stays
    // at 120. Elsewhere it is a new root: it is reported once and the view starts again at the
    // top.
    list.setRoot (otherCase);
#if JUCE_WINDOWS
    EXPECT_TRUE (changes.roots.isEmpty());
    EXPECT_EQ (list.getListView().getViewport()->getViewPositionY(), 120);
#else
    EXPECT_EQ (changes.roots, juce::Array<juce::File> { otherCase });
    EXPECT_EQ (list.getListView().getViewport()->getViewPositionY(), 0);
#endif

    // On a file system that respects case the list now stands on a folder without these files, so
    // it goes back and is read again before a row is selected.
    list.setRoot (folder);
    ASSERT_TRUE (listed (list.getFileList(), 30));
    auto& view = list.getListView();
    view.selectRow (2);
    ASSERT_EQ (list.getSelectedFiles().size(), 1);
    const auto chosen = list.getSelectedFiles()[0];
    // Selecting nothing keeps the previous selection.
    view.deselectAllRows();
    EXPECT_EQ (list.getSelectedFiles(), juce::Array<juce::File> { chosen });

    // The extension is matched without regard to case, and the names come back without it:
    // "file12.txt" is found as "file12".
    EXPECT_TRUE (list.getFileNames (".TXT").contains ("file12"));
}

namespace
{
// Voluntary context switches of this process's thread of that name (Linux; -1 when not found).
long wakeUpsOfThread (const juce::String& name)
{
    // Linux keeps at most 15 characters of a thread's name in "comm", so a longer name would not
    // be found here. The file ends with a line break, which trim() removes.
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
        {
            juce::StringArray lines;
            task.getChildFile ("status").readLines (lines);
            // The test for the start of the line matters: "nonvoluntary_ctxt_switches:" contains
            // the same words but counts something else.
            for (const auto& line : lines)
                if (line.startsWith ("voluntary_ctxt_switches:"))
                    return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        }
    return -1;
}
} // namespace

// A folder read to its end leaves its list's thread, which then sleeps until the folder is read
// again: a file list on screen costs nothing while it only shows its files.
TEST_F (FileViewsTest, AListReadToItsEndLeavesItsThreadAsleepUntilItIsReadAgain)
{
    const auto folder = base.getChildFile ("Quiet");
    for (int i = 0; i < 3; ++i)
        writeText (folder.getChildFile ("file" + juce::String (i) + ".txt"));
    // The thread is declared before the list, so it still exists when the list is destroyed and
    // takes itself off it.
    juce::TimeSliceThread thread ("quiet list");
    thread.startThread();
    juce::DirectoryContentsList list (nullptr, thread);
    list.setDirectory (folder, true, true);
    ASSERT_TRUE (listed (list, 3));
    // The list leaves the thread as a client once the scan is over; the wait allows for the last
    // time slice still being in progress.
    EXPECT_TRUE (eventually ([&] { return thread.getNumClients() == 0; }));

#if JUCE_LINUX
    // A thread gives up the processor voluntarily each time it goes to sleep, so the growth of
    // this number counts its wake-ups.
    const auto before = wakeUpsOfThread ("quiet list");
    ASSERT_GE (before, 0);
    // An idle thread of the framework woke every 500 ms.
    juce::Thread::sleep (1300);
    // Waking every 500 ms would add at least two within 1300 ms; one is allowed for the thread
    // falling asleep after the first reading.
    EXPECT_LE (wakeUpsOfThread ("quiet list") - before, 1);
#endif

    writeText (folder.getChildFile ("file3.txt"));
    // A refresh has to put the sleeping thread back to work, or the fourth file would never be
    // listed.
    list.refresh();
    EXPECT_TRUE (listed (list, 4));
    juce::File nested = folder.getChildFile ("Nested");
    ASSERT_TRUE (nested.createDirectory());
    // An empty folder finds nothing to report, yet its scan must end and leave the thread as well.
    list.setDirectory (nested, true, true);
    EXPECT_TRUE (listed (list, 0));
    EXPECT_TRUE (eventually ([&] { return thread.getNumClients() == 0; }));
}

// One table for what a drop on the library lists does.
TEST_F (FileViewsTest, DropsOnTheLists)
{
    const auto samples = getSamplesFolder();
    const auto profiles = getProfilesFolder();
    writeWav (samples.getChildFile ("kick.wav"));
    writeWav (samples.getChildFile ("kick_1.wav"));
    const auto inside = writeWav (samples.getChildFile ("inside.wav"));
    const auto outsideKick = writeWav (base.getChildFile ("Elsewhere/kick.wav"));
    const auto sibling = writeWav (base.getChildFile ("Samples2/snare.wav"));
    const auto unreadable = writeText (base.getChildFile ("Elsewhere/broken.wav"), "not audio");

    const juce::WildcardFileFilter sampleFilter ("*.wav;*.mp3", "*", "samples");
    const juce::WildcardFileFilter profileFilter ("*.ravix", {}, "profiles");
    EngineHost host;
    host.engine = std::make_shared<PlaybackEngine>();
    DraggableFileBrowserComp sampleList (samples, &sampleFilter, nullptr);
    host.addAndMakeVisible (sampleList);
    DraggableFileBrowserComp profileList (profiles, &profileFilter, nullptr);

    struct Drop
    {
        juce::File file;
        juce::String expectCopy; // empty: nothing copied
        bool expectAlert;
    };
    // The rounds share one samples folder, so a file copied by one drop is still there for the
    // next.
    const Drop drops[] {
        { outsideKick, "kick_2.wav", false }, // the name and "_1" are taken
        { inside, {}, false }, // already in the folder
        { sibling, "snare.wav", false }, // a sibling folder whose name starts the same
        { unreadable, {}, true },
    };
    for (const auto& drop : drops)
    {
        // Emptied for each drop, so that an alert counts only for the file that raised it.
        alerts.clearQuick();
        // Only files directly in the folder are counted. The difference also catches a copy made
        // under an unexpected name, which the check for expectCopy alone would miss.
        const auto before = samples.getNumberOfChildFiles (juce::File::findFiles);
        // The handler is called directly, without asking isInterestedInFileDrag() first. For
        // kick.wav it finds kick.wav and kick_1.wav taken and goes on to kick_2.wav.
        sampleList.filesDropped ({ drop.file.getFullPathName() }, 0, 0);
        const auto after = samples.getNumberOfChildFiles (juce::File::findFiles);
        EXPECT_EQ (after - before, drop.expectCopy.isEmpty() ? 0 : 1) << drop.file.getFullPathName();
        if (drop.expectCopy.isNotEmpty())
        {
            EXPECT_TRUE (samples.getChildFile (drop.expectCopy).existsAsFile()) << drop.expectCopy;
        }
        EXPECT_EQ (alerts.contains ("Audio File Not Supported"), drop.expectAlert) << drop.file.getFullPathName();
    }

    // The profile list takes bundles only.
    const auto profile = writeText (base.getChildFile ("Elsewhere/Mine.ravix"));
    EXPECT_FALSE (profileList.isInterestedInFileDrag ({ profile.getFullPathName() }));
    EXPECT_TRUE (profileList.isInterestedInFileDrag ({ "/somewhere/bundle.ravixProfile" }));
    EXPECT_TRUE (sampleList.isInterestedInFileDrag ({ outsideKick.getFullPathName() }));
    EXPECT_FALSE (sampleList.isInterestedInFileDrag ({ profile.getFullPathName() }));
    // The list has just refused this file as a drag; handing it over all the same shows that the
    // drop handler filters for itself.
    profileList.filesDropped ({ profile.getFullPathName() }, 0, 0);
    EXPECT_FALSE (profiles.getChildFile ("Mine.ravix").exists());
}

TEST_F (FileViewsTest, ABundleDroppedOnTheProfileListIsImported)
{
    BrowserComponent browser (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    const auto bundle = base.getChildFile ("shared.ravixProfile");
    {
        juce::ZipFile::Builder zip;
        // The builder takes ownership of the stream. The stream copies its byte, because the
        // memory block is a temporary that is gone before the archive is written.
        zip.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("p", 1), true), 0, "Shared.ravix",
                      juce::Time::getCurrentTime());
        // The output stream is closed at the end of this block, so the whole archive is on disk
        // before it is dropped.
        juce::FileOutputStream out (bundle);
        ASSERT_TRUE (zip.writeToStream (out, nullptr));
    }
    EXPECT_TRUE (browser.getProfileList().isInterestedInFileDrag ({ bundle.getFullPathName() }));
    // The import is finished when the call returns, so the profile is looked for without waiting.
    browser.getProfileList().filesDropped ({ bundle.getFullPathName() }, 0, 0);
    EXPECT_TRUE (getProfilesFolder().getChildFile ("Shared.ravix").existsAsFile());
}

TEST_F (FileViewsTest, DragsCarryTheSelectedFilesOnly)
{
    // The root shows three rows: the folder "Sub", let in by the filter's directory pattern "*",
    // and the two presets beside it. The preset inside "Sub" is not a row of the root.
    const auto folder = base.getChildFile ("Presets");
    const auto a = writeText (folder.getChildFile ("a.preset"));
    const auto b = writeText (folder.getChildFile ("b.preset"));
    writeText (folder.getChildFile ("Sub/c.preset"));
    const juce::WildcardFileFilter filter ("*.preset", "*", "presets");
    FileTreeContainerComp tree (folder, &filter, nullptr);
    tree.setBounds (0, 0, 300, 400);
    auto& view = tree.getTree();
    ASSERT_TRUE (
        eventually ([&] { return view.getRootItem() != nullptr && view.getRootItem()->getNumSubItems() == 3; }));

    auto* root = view.getRootItem();
    // A selection holding a folder starts no drag.
    for (int i = 0; i < 3; ++i)
        root->getSubItem (i)->setSelected (true, false);
    EXPECT_EQ (tree.getDragDescription(), "");
    // No selection gives the same empty description as a selection that holds a folder.
    view.clearSelectedItems();
    EXPECT_EQ (tree.getDragDescription(), "");

    // The files' full paths joined by ";", none at the end.
    for (int i = 0; i < 3; ++i)
        if (auto* item = root->getSubItem (i); ! juce::File (item->getUniqueName()).isDirectory())
            item->setSelected (true, false);
    ASSERT_EQ (view.getNumSelectedFiles(), 2);
    // The paths follow the order of the rows, a before b.
    EXPECT_EQ (tree.getDragDescription(), a.getFullPathName() + ";" + b.getFullPathName());
}

TEST_F (FileViewsTest, ListedSamplesAreRegisteredOnce)
{
    const auto samples = getSamplesFolder();
    const auto top = writeWav (samples.getChildFile ("reg-top.wav"));
    const auto deep = writeWav (samples.getChildFile ("Sub/reg-deep.wav"));
    const juce::WildcardFileFilter filter ("*.wav;*.mp3", "*", "samples");
    // One table serves the whole program and keeps the entries of other tests, so the names used
    // here must not occur elsewhere.
    auto* table = SampleManager::getInstance();
    ASSERT_NE (table, nullptr);
    {
        // The flat list registers what it lists, not what lies in subfolders.
        FileBrowserComp list (false, samples, &filter, nullptr, "flat");
        ASSERT_TRUE (listed (list.getFileList(), 1));
        // Registration can come after the listing is complete, so it is waited for on its own.
        ASSERT_TRUE (eventually ([&] { return table->getPath ("reg-top.wav") == top.getFullPathName(); }));
        EXPECT_EQ (table->getGain ("reg-top.wav"), -1.0f);
        // An unwanted registration of the deeper file gets time to arrive; an unknown name has an
        // empty path.
        settle();
        EXPECT_EQ (table->getPath ("reg-deep.wav"), "");
    }
    FileTreeContainerComp tree (samples, &filter, nullptr);
    // The two entries are the sample at the top and the folder "Sub". The sample in the folder is
    // registered too, which the flat list did not do.
    ASSERT_TRUE (listed (tree.getFileList(), 2));
    ASSERT_TRUE (eventually ([&] { return table->getPath ("reg-deep.wav") == deep.getFullPathName(); }));
    EXPECT_EQ (table->getGain ("reg-deep.wav"), -1.0f);

    // Paths already right: another pass writes nothing and keeps the gain.
    table->setGain ("reg-top.wav", 0.5f);
    // With the file gone, any save during the next pass would create it again.
    ASSERT_TRUE (sampleTableFile().deleteFile());
    tree.refresh();
    ASSERT_TRUE (listed (tree.getFileList(), 2));
    settle (200);
    EXPECT_FALSE (sampleTableFile().exists());
    EXPECT_EQ (table->getGain ("reg-top.wav"), 0.5f);
}

// One save for the pass, and the file as one save per sample would have left it.
TEST_F (FileViewsTest, ABatchEndsAsOneSavePerSample)
{
    juce::Array<juce::File> files;
    for (const char* name : { "batch-b.wav", "batch-a.wav", "batch-c.mp3" })
        files.add (writeWav (getSamplesFolder().getChildFile (name)));
    // A second table in another folder serves as the model: it takes the path and then the gain of
    // one sample after the other, as registering them singly would.
    JsonTable perSample (base.getChildFile ("sampleTable.json").getFullPathName());
    for (const auto& file : files)
    {
        perSample.setItemProperty (file.getFileName(), SampleManager::pathKey, file.getFullPathName());
        perSample.setItemProperty (file.getFileName(), SampleManager::gainKey, -1.0);
    }
    // The result counts the samples newly entered. The second call finds the paths already right
    // and returns 0.
    EXPECT_EQ (SampleRegistration::registerFiles (files), 3);
    EXPECT_EQ (SampleRegistration::registerFiles (files), 0);

    const auto stored = juce::JSON::parse (sampleTableFile());
    auto* items = stored[JsonTable::itemsKey].getDynamicObject();
    ASSERT_NE (items, nullptr);
    juce::StringArray order;
    // Entries of other tests are left out. The names were given as b, a, c, so the order shows
    // that entries stay as they were added and are not sorted.
    for (const auto& item : items->getProperties())
        if (item.name.toString().startsWith ("batch-"))
            order.add (item.name.toString());
    EXPECT_EQ (order, juce::StringArray ("batch-b.wav", "batch-a.wav", "batch-c.mp3"));
    // Objects held in a juce::var compare by identity, so two equal entries from different tables
    // would differ; their JSON text compares the content, the order of the properties included.
    for (const auto& file : files)
        EXPECT_EQ (
            juce::JSON::toString (stored[JsonTable::itemsKey][juce::Identifier (file.getFileName())]),
            juce::JSON::toString (perSample.getRoot()[JsonTable::itemsKey][juce::Identifier (file.getFileName())]));
}

// A drag from the tree through the framework's mouse handling carries the description.
TEST_F (FileViewsTest, DraggingSelectedFilesOutOfTheTree)
{
    const auto folder = base.getChildFile ("Presets");
    const auto a = writeText (folder.getChildFile ("a.preset"));
    const auto b = writeText (folder.getChildFile ("b.preset"));
    const juce::WildcardFileFilter filter ("*.preset", "*", "presets");
    // A component that starts a drag looks among its parents for a DragAndDropContainer. Without
    // this host there would be no drag to observe.
    struct Host : juce::Component,
                  juce::DragAndDropContainer
    {
    } host;
    FileTreeContainerComp tree (folder, &filter, nullptr);
    host.addAndMakeVisible (tree);
    host.setBounds (0, 0, 300, 300);
    tree.setBounds (host.getLocalBounds());
    SyntheticMouse mouse (host);
    auto& view = tree.getTree();
    ASSERT_TRUE (
        eventually ([&] { return view.getRootItem() != nullptr && view.getRootItem()->getNumSubItems() == 2; }));
    // Both rows are added to the selection. If the press below reduced it to the row under the
    // mouse, the description would hold a single path.
    view.getRootItem()->getSubItem (0)->setSelected (true, false);
    view.getRootItem()->getSubItem (1)->setSelected (true, false);

    mouse.press (view, { 100, 20 });
    // A press alone starts nothing; the drag begins once the mouse has moved away from where it
    // went down.
    mouse.moveTo (view, { 120, 30 }, true);
    mouse.moveTo (view, { 140, 60 }, true);
    EXPECT_TRUE (host.isDragAndDropActive());
    EXPECT_EQ (host.getCurrentDragDescription().toString(), a.getFullPathName() + ";" + b.getFullPathName());
    mouse.release (view, { 140, 60 });
    // The drag may end a little after the button is released, so its end is waited for.
    EXPECT_TRUE (eventually ([&] { return ! host.isDragAndDropActive(); }));
}
