/*
 * Drives a BrowserComponent through its settings, its model tree and its buttons, and reads the
 * results back from the tabs, the tree or the files written. A connected device is played by a
 * product ID in the user settings. Previews pass through the model: the play button changes
 * browserPreviewTree, the playback engine follows that tree, and its "playing" property comes back
 * as the answer the tests wait for. Much of this arrives through the message loop, so actions are
 * followed by settle() or eventually() before anything is checked.
 */
#include "ArchiveEntries.h"
#include "LibraryTestSupport.h"

#include "device/transport/BusConfig.h"
#include "library/BrowserComponent.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "testing/VirtualSamplerAudio.h"

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
// References in one file are initialised in the order they are defined, so the look environment is
// asked for before the audio one.
const auto& browserEnvironment = programEnvironment<LookTestEnvironment>();
const auto& browserAudio = programEnvironment<VirtualSamplerAudio>();

juce::StringArray tabNames (juce::TabbedComponent& tabs)
{
    return tabs.getTabNames();
}

// Plays the connection of a device: the product ID goes into the settings and settle() gives the
// browser its chance to react before the caller checks the tabs.
void connect (int productId)
{
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
    settle();
}

// The test framework builds a new fixture for each test, so every test starts with a model of its
// own that has no children.
class BrowserTest : public LibraryTest
{
protected:
    // The browser inside a main content whose engine follows the model.
    void showWithEngine (EngineHost& host, BrowserComponent& browser)
    {
        // The engine gets the model before the browser is shown, so it already follows the tree
        // when the first click changes it. Callers declare the host before the browser, which
        // therefore goes first and leaves its parent by itself.
        host.engine = std::make_shared<PlaybackEngine>();
        host.engine->setRootTree (model);
        host.addAndMakeVisible (browser);
        host.setBounds (0, 0, 480, 600);
        browser.setBounds (host.getLocalBounds());
    }

    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
};
} // namespace

TEST_F (BrowserTest, TabsFollowTheConnectedModel)
{
    BrowserComponent browser (model);
    auto& tabs = browser.getTabs();
    // Never connected: all three tabs.
    EXPECT_EQ (tabNames (tabs), juce::StringArray ("PROFILES", "SAMPLES", "PRESETS"));
    // An ID of 0 counts like no connection and takes no tab away.
    connect (0);
    EXPECT_EQ (tabs.getNumTabs(), 3);

    // The tab chosen here is one of those about to disappear, so the selection has to fall back to
    // the first tab.
    tabs.setCurrentTabIndex (1);
    connect (kProductIdMini);
    EXPECT_EQ (tabNames (tabs), juce::StringArray ("PROFILES"));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    // The same ID once more must neither add a second PROFILES tab nor remove the one there is.
    connect (kProductIdMini);
    EXPECT_EQ (tabs.getNumTabs(), 1);

    // The two tabs come back behind the first one, and the selection stays at 0 instead of
    // returning to the SAMPLES tab chosen earlier.
    connect (kProductIdFull);
    EXPECT_EQ (tabNames (tabs), juce::StringArray ("PROFILES", "SAMPLES", "PRESETS"));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs.getTabContentComponent (1)->getName(), "samplesContainerComponent");
}

TEST_F (BrowserTest, TabSelectionSyncSelectsOnlyExistingTabs)
{
    connect (kProductIdMini);
    BrowserComponent browser (model);
    auto& tabs = browser.getTabs();
    // The model had no children, so this tree was added by the browser's constructor. A ValueTree
    // is a handle to shared data: what is set on it here reaches the browser.
    auto sync = model->getChildWithName ("browserUpdate");
    ASSERT_TRUE (sync.isValid());
    EXPECT_EQ (sync["updateBrowser"].toString(), "0");

    // With one tab there is no index 2, and the request leaves the selection alone.
    sync.setProperty ("TabSelectionSync", "2", nullptr);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);

    connect (kProductIdFull);
    // The index is the number the text starts with: "02" selects 2 and "1x" selects 1. "7" is past
    // the last of three tabs and changes nothing.
    sync.setProperty ("TabSelectionSync", "02", nullptr);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 2);
    sync.setProperty ("TabSelectionSync", "1x", nullptr);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    sync.setProperty ("TabSelectionSync", "7", nullptr);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
}

TEST_F (BrowserTest, ADoubleClickLoadsOnlyExactRavixFilesButAlwaysWritesTheDevice)
{
    BrowserComponent browser (model);
    // The extension is compared with its letter case, so this file is not loaded, yet the double
    // click still writes the "device" property. No connection came before, and the value written
    // is the full model's.
    const auto upper = writeText (getProfilesFolder().getChildFile ("Loud.RAVIX"));
    browser.fileDoubleClicked (upper);
    EXPECT_FALSE (browser.hasLoadedProfileThisRun());
    EXPECT_EQ ((int) (*model)["device"], kProductIdFull);

    connect (kProductIdMini);
    // A sample is no profile either, but "device" now follows the connected model.
    browser.fileDoubleClicked (writeWav (getSamplesFolder().getChildFile ("kick.wav")));
    EXPECT_EQ ((int) (*model)["device"], kProductIdMini);
    browser.fileDoubleClicked (getDefaultProfileFile());
    EXPECT_TRUE (browser.hasLoadedProfileThisRun());
}

TEST_F (BrowserTest, PlayPreviewsExactlyOneSelectedSample)
{
    const auto first = writeWav (getSamplesFolder().getChildFile ("one.wav"), 480000);
    writeWav (getSamplesFolder().getChildFile ("two.wav"), 480000);
    EngineHost host;
    BrowserComponent browser (model);
    showWithEngine (host, browser);

    // The folder is read in the background, so the rows exist only after a wait.
    auto& view = browser.getSamplesTree().getTree();
    ASSERT_TRUE (
        eventually ([&] { return view.getRootItem() != nullptr && view.getRootItem()->getNumSubItems() == 2; }));
    auto preview = model->getChildWithName ("browserPreviewTree");

    // Nothing selected, then both: nothing plays.
    for (bool both : { false, true })
    {
        // The second argument keeps earlier selections, so this round ends with both samples
        // selected; the first round selects none.
        if (both)
            for (int i = 0; i < 2; ++i)
                view.getRootItem()->getSubItem (i)->setSelected (true, false);
        browser.getPlayButton().triggerClick();
        // Nothing is expected to happen, so there is no state to wait for; the pause gives a wrong
        // start the time to show itself.
        settle (200);
        EXPECT_NE (preview["playing"].toString(), "1") << both;
    }

    view.clearSelectedItems();
    // Here the second argument drops other selections. The rows are sorted by name, which makes
    // row 0 "one.wav".
    view.getRootItem()->getSubItem (0)->setSelected (true, true);
    browser.getPlayButton().triggerClick();
    // The engine reports the start later than the click, hence the wait before the path and the
    // button are checked.
    ASSERT_TRUE (eventually ([&] { return preview["playing"].toString() == "1"; }));
    EXPECT_EQ (preview["file"].toString(), first.getFullPathName());
    EXPECT_TRUE (browser.getPlayButton().getToggleState());

    // The file that is playing: the engine stops it.
    browser.getPlayButton().triggerClick();
    ASSERT_TRUE (eventually ([&] { return preview["playing"].toString() == "0"; }));
    EXPECT_FALSE (browser.getPlayButton().getToggleState());
}

// A profile saved while the preview played holds the preview tree as it stood; loaded again with
// the engine listening, it starts nothing.
TEST_F (BrowserTest, AProfileSavedWhileThePreviewPlayedStartsNothingOnLoad)
{
    const auto sample = writeWav (getSamplesFolder().getChildFile ("one.wav"), 480000);
    EngineHost host;
    BrowserComponent browser (model);
    showWithEngine (host, browser);

    // The copy is deep and nobody listens to it, so the playing state can be written into it
    // without starting the engine that follows the model.
    auto saved = model->createCopy();
    auto savedPreview = saved.getChildWithName ("browserPreviewTree");
    ASSERT_TRUE (savedPreview.isValid());
    savedPreview.setProperty ("file", sample.getFullPathName(), nullptr);
    savedPreview.setProperty ("playToggle", "1", nullptr);
    savedPreview.setProperty ("playing", "1", nullptr);
    // Plain text is enough as the content of scribble1.png to scribble4.png: the save below
    // succeeds with it.
    for (int n = 1; n <= 4; ++n)
        getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    const auto file = getProfilesFolder().getChildFile ("Playing.ravix");
    ASSERT_TRUE (browser.saveProfile (file, saved, getAppDataFolder())) << browser.getLastError();
    // The stored toggle is checked first. Had the save dropped it, the load below would start
    // nothing for the wrong reason and the test would prove little.
    const auto stored = juce::parseXML (archiveEntryBytes (file, "profile.xml").toString());
    ASSERT_NE (stored, nullptr);
    const auto* storedPreview = stored->getChildByName ("browserPreviewTree");
    ASSERT_NE (storedPreview, nullptr) << "the preview tree is part of a profile";
    EXPECT_EQ (storedPreview->getStringAttribute ("playToggle"), "1");

    // The handle is taken before the load and read after it, so the load has to change this same
    // node; a new node put in its place would leave these checks looking at the old one.
    auto preview = model->getChildWithName ("browserPreviewTree");
    ASSERT_TRUE (browser.loadProfile (file.getFullPathName(), *model, getAppDataFolder(), false))
        << browser.getLastError();
    // Time for the engine to start playing, should the loaded toggle have reached it.
    settle (400);
    EXPECT_EQ (preview["playing"].toString(), "0");
    EXPECT_EQ (preview["playToggle"].toString(), "0");
    EXPECT_EQ (preview["file"].toString(), "");
    EXPECT_FALSE (browser.getPlayButton().getToggleState());
}

TEST_F (BrowserTest, TheProfilesFolderRowKeepsItsHeight)
{
    BrowserComponent browser (model);
    for (int height : { 260, 480, 1200 })
    {
        browser.setBounds (0, 0, 480, height);
        // The row is 48 high at each window height, while the fourth child is measured to its
        // lower edge within the page: at 260 it has to reach 220 or more.
        EXPECT_EQ (browser.getProfileManager().getHeight(), 48) << height;
        // The last item of every page takes the rest of the height.
        EXPECT_GE (browser.getProfileManager().getParentComponent()->getChildComponent (3)->getBottom(), height - 40)
            << height;
    }
}

// Works on trees built for each case and handed in, not on the browser's model. The listIndex of a
// fader picks a name from the sources, the mixer tree gives the level of that name, and the level
// becomes the prevLevel of the fader's mute.
TEST_F (BrowserTest, MutePrevLevelsFollowTheFaderSources)
{
    struct Case
    {
        juce::StringArray sources;
        juce::String listIndex;
        bool muted;
        juce::String expected; // "old": the prevLevel stays
    };
    // First row: index 1 of the sources is "chatLevel", which the mixer holds as "chat", so the
    // four prevLevels change from "old" to "chat".
    const Case cases[] {
        { { "micLevel", "chatLevel" }, "1", false, "chat" },
        { { "micLevel", "chatLevel" }, "0", false, "mic" },
        { { "micLevel", "chatLevel" }, "1", true, "old" }, // muted: skipped
        { { "micLevel", "chatLevel" }, "5", false, "old" }, // outside the list
        { { "micLevel", "chatLevel" }, "-1", false, "old" },
        { {}, "0", false, "old" }, // the empty list
        { { "gameLevel" }, "0", false, "old" }, // the mixer tree lacks the level
    };
    BrowserComponent browser (model);
    for (const auto& c : cases)
    {
        juce::ValueTree root ("ValueTreeRoot");
        juce::ValueTree mixer ("mixerTree");
        mixer.setProperty ("micLevel", "mic", nullptr).setProperty ("chatLevel", "chat", nullptr);
        root.appendChild (mixer, nullptr);
        // Mutes are numbered from 1 and faders from 0: FaderMeter0 belongs to mute1 and
        // FaderMeter3 to mute4.
        for (int k = 0; k < 4; ++k)
        {
            juce::ValueTree mute ("mute" + juce::String (k + 1));
            mute.setProperty ("mute" + juce::String (k + 1) + "state", c.muted ? "1" : "0", nullptr);
            mute.setProperty ("mute" + juce::String (k + 1) + "prevLevel", "old", nullptr);
            root.appendChild (mute, nullptr);
            juce::ValueTree fader ("FaderMeter" + juce::String (k));
            fader.setProperty ("FaderMeter" + juce::String (k) + "listIndex", c.listIndex, nullptr);
            root.appendChild (fader, nullptr);
        }
        browser.setFaderSourceLevelNames (c.sources);
        browser.updateMutePrevLevels (root);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (
                root.getChildWithName ("mute" + juce::String (k + 1))["mute" + juce::String (k + 1) + "prevLevel"]
                    .toString(),
                c.expected)
                << c.sources.joinIntoString (",") << " " << c.listIndex << " " << (int) c.muted;
    }
}

TEST_F (BrowserTest, ManageButtonsOpenOnlyExistingFolders)
{
    BrowserComponent browser (model);
    juce::Array<juce::File> opened;
    // Folders are collected here instead of being opened on the desktop.
    browser.setFolderOpener ([&opened] (const juce::File& folder) { opened.add (folder); });

    browser.getPresetManager().getButton().triggerClick();
    // A triggered click is posted as a message, so the opener has not run yet when triggerClick()
    // returns.
    settle();
    EXPECT_EQ (opened, juce::Array<juce::File> { getPresetsFolder() });

    // Something else stands where the samples folder should be: nothing is opened or run.
    const auto blocker = writeText (base.getChildFile ("NotAFolder"));
    UserSettings::get().setValue (SettingKeys::samplesPath, blocker.getFullPathName());
    opened.clearQuick();
    browser.getSampleFolderManager().getButton().triggerClick();
    settle();
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (BrowserTest, Screenshots)
{
    const auto folder = juce::File (testOutputFolder().u8string()).getChildFile ("library");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    writeText (getProfilesFolder().getChildFile ("Streaming.ravix"));
    writeWav (getSamplesFolder().getChildFile ("Applause.wav"));
    for (float scale : { 1.0f, 1.5f })
        for (int productId : { kProductIdFull, kProductIdMini })
        {
            // The product ID and the scale are both set before the browser is built. The scale
            // ends with the loop body, so it does not leak into the next picture.
            connect (productId);
            ScopedUiScale scoped (scale);
            BrowserComponent browser (model);
            browser.setBounds (0, 0, juce::roundToInt (480 * scale), juce::roundToInt (520 * scale));
            // The listing must be complete or the picture would show an empty profile list.
            ASSERT_TRUE (eventually ([&] { return browser.getProfileList().getFileList().getNumFiles() == 1; }));
            settle (100);
            const auto image = render (browser, juce::Colour (0xff252927));
            const auto name = juce::String (productId == kProductIdMini ? "browser-one-tab" : "browser-three-tabs")
                              + "-scale-" + juce::String (scale, 1) + ".png";
            juce::FileOutputStream out (folder.getChildFile (name));
            // A FileOutputStream opens an existing file at its end. Without going back and cutting
            // it off, a picture from an earlier run would stay in front of the new one.
            out.setPosition (0);
            out.truncate();
            EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out)) << name;
            // The tab bar's outline colour shows under the tabs.
            EXPECT_GT (countPixels (image, { 0, 0, image.getWidth(), scaledLength (40.0f) + 2 },
                                    [] (juce::Colour c) { return closeTo (c, juce::Colour (0xff59b1b6)); }),
                       0);
        }
}
