/*
 * Saves and loads profile archives through a BrowserComponent and checks what changes: the live
 * model, the four scribble pictures, the last-profile setting and the calls made on the host. The
 * fixture gives browser and host the same model and makes the host the browser's parent, so a load
 * can be watched from both sides. Good archives come from saveProfile, while damaged or odd ones
 * are put together entry by entry. Each test starts with a temporary home and new pictures, and
 * action messages arrive only once the message loop has run.
 */
#include "library/BrowserComponent.h"

#include "ArchiveEntries.h"
#include "HandMadeZip.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/MainContentServices.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
const auto& profileLoadEnvironment = programEnvironment<JuceTestEnvironment>();

// Stands where the main content does and writes down, in order, what the loader asks of it.
class RecordingHost : public juce::Component,
                      public MainContentServices
{
public:
    // A ValueTree is a handle, so this copy looks at the same nodes as the fixture's model and
    // sees each change at once.
    explicit RecordingHost (juce::ValueTree watchedModel) : model (watchedModel) {}

    // Dice, bridge and player are null here: a load has to get by without them.
    std::shared_ptr<DiceInterface> getDiceInterface() const override { return nullptr; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const override { return nullptr; }
    std::shared_ptr<PlaybackEngine> getPlaybackEngine() const override { return nullptr; }
    void setSendingSwitch (bool) override {}
    bool isSendingSwitchOn() const override { return true; }
    // The flag keeps the latest state, the list keeps the order. Failed loads are checked against
    // both, since a hold followed by a release would leave the flag false again.
    void setProfileLoading (bool loading) override
    {
        holding = loading;
        calls.add (loading ? "hold" : "release");
    }
    bool isProfileLoading() const override { return holding; }
    void setProfileLoadingFlags (bool loading) override
    {
        flags = loading;
        calls.add (loading ? "flags on" : "flags off");
    }
    void refreshChannelAndRouting() override
    {
        // Before the merge: the live mixer still holds its own value.
        calls.add ("refresh, mixer " + model.getChildWithName ("mixerTree")["gameLevel"].toString());
    }
    juce::ApplicationCommandManager* getCommandManager() const override { return nullptr; }
    juce::Component* getTutorialOwner() override { return this; }

    juce::ValueTree model;
    juce::StringArray calls;
    bool holding = false, flags = false;
};

struct MessageLog : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// Some values give a load something to change: fxClearstate is 1 and mute1 is selected, and the
// round trip expects both to be cleared. Attributes read from XML become strings, which is why the
// tests compare with toString.
juce::ValueTree fixtureModel()
{
    return juce::ValueTree::fromXml (R"(<ValueTreeRoot version="3" loudness="100">
        <mixerTree gameLevel="40" chatLevel="20"/>
        <FaderMeter0 FaderMeter0listIndex="1" FaderMeter0colour0="FFFF0000"/>
        <mute1 mute1state="0" mute1Function="Mute All"/>
        <scribble1 scribble1bitmap="scribble1.png" scribble1string0="1"/>
        <fxClear fxClearstate="1"/>
        <selectedContext selectedID="mute1" numselected="1" selectedEffectBank="effects2"/>
        <animationTree animationMode="2"/>
        <dspTree MIC_GAIN="3"/><setupTree/><globalTree/><browserUpdate updateBrowser="0"/>
      </ValueTreeRoot>)");
}

class ProfileLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members are built before SetUp runs, so the temporary home stands before the data
        // folder is asked for.
        scribbles = getAppDataFolder();
        for (int n = 1; n <= 4; ++n)
            writePicture (scribbles, n, stripPictureBytes (n));
        // Parenting is the only link the fixture makes from browser to host; the calls the host
        // records depend on it.
        host.addAndMakeVisible (browser);
        browser.addActionListener (&log);
    }
    void TearDown() override
    {
        // The log is declared after the browser and so destroyed before it; it must be off the
        // listener list by then.
        browser.removeActionListener (&log);
        // Closed while the temporary home still exists, since the members are destroyed only after
        // TearDown.
        UserSettings::close();
    }

    static void writePicture (const juce::File& folder, int n, const juce::MemoryBlock& bytes)
    {
        folder.createDirectory();
        folder.getChildFile ("scribble" + juce::String (n) + ".png").replaceWithData (bytes.getData(), bytes.getSize());
    }
    juce::MemoryBlock picture (int n) const
    {
        juce::MemoryBlock bytes;
        scribbles.getChildFile ("scribble" + juce::String (n) + ".png").loadFileAsData (bytes);
        return bytes;
    }

    // Declaration order matters: the home is built first and destroyed last, and the model exists
    // before host and browser take it.
    TemporaryHome home;
    juce::File scribbles;
    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> (fixtureModel());
    RecordingHost host { *model };
    // Declared after the host, so it is destroyed first and leaves its parent while that still
    // exists.
    BrowserComponent browser { model };
    MessageLog log;
};

// The by-value parameter is still a handle to the caller's nodes, so the caller's tree loses the
// children too. Pass a copy, as the round trip does, when the original is needed afterwards.
juce::ValueTree withoutChildren (juce::ValueTree tree, const juce::StringArray& types)
{
    // Backwards, because a removal moves the later children down by one index and a forward walk
    // would skip the next one.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (types.contains (tree.getChild (i).getType().toString()))
            tree.removeChild (i, nullptr);
    return tree;
}
} // namespace

TEST_F (ProfileLoad, RoundTripKeepsTheModelAndThePicturesExactly)
{
    // The fixture XML has no such tree, so this needs one already added to the model; on an
    // invalid tree setProperty would store nothing.
    auto playing = model->getChildWithName ("browserPreviewTree");
    playing.setProperty ("file", "/samples/Tone.wav", nullptr);
    playing.setProperty ("playToggle", "1", nullptr);
    // A deep copy, taken after the preview properties are set, so it can stand for both the live
    // model and the content of the file.
    const auto before = model->createCopy();
    const auto file = getProfilesFolder().getChildFile ("Show.ravix");
    ASSERT_TRUE (browser.saveProfile (file, *model, scribbles)) << browser.getLastError();
    EXPECT_TRUE (model->isEquivalentTo (before)) << "a save changes nothing live";

    EXPECT_EQ (archiveEntryNames (file),
               juce::StringArray ("profile.xml", "scribble1.png", "scribble2.png", "scribble3.png", "scribble4.png"));
    // Stored entries: every picture's bytes stand in the archive as they are.
    juce::MemoryBlock archive;
    ASSERT_TRUE (file.loadFileAsData (archive));
    for (int n = 1; n <= 4; ++n)
    {
        const auto bytes = picture (n);
        bool found = false;
        // Slides over the archive one byte at a time; the bound keeps memcmp inside the block for
        // the last possible position.
        for (size_t at = 0; ! found && at + bytes.getSize() <= archive.getSize(); ++at)
            found = std::memcmp (static_cast<const char*> (archive.getData()) + at, bytes.getData(), bytes.getSize())
                    == 0;
        EXPECT_TRUE (found) << "scribble" << n << " stored unchanged";
    }

    // Into a fresh model: the same trees but those a profile never holds.
    auto fresh = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    BrowserComponent reader (fresh);
    // Overwritten on disk first, so the right bytes afterwards can only have come out of the
    // archive.
    for (int n = 1; n <= 4; ++n)
        writePicture (scribbles, n, juce::MemoryBlock ("other", 5));
    ASSERT_TRUE (reader.loadProfile (file.getFullPathName(), *fresh, scribbles, false)) << reader.getLastError();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ (picture (n), stripPictureBytes (n)) << n;
    // The preview travels in the profile, but what it played does not come back.
    EXPECT_TRUE (archiveEntryBytes (file, "profile.xml").toString().contains ("browserPreviewTree"));
    const auto loadedPreview = fresh->getChildWithName ("browserPreviewTree");
    EXPECT_FALSE (loadedPreview.hasProperty ("file") || loadedPreview.hasProperty ("playToggle"));
    const juce::StringArray stripped { "dspTree", "setupTree", "globalTree", "browserUpdate", "browserPreviewTree" };
    auto expected = withoutChildren (before.createCopy(), stripped);
    // Saved as 1 but expected as 0: a clear that was on when the profile was saved must not be on
    // after loading it.
    expected.getChildWithName ("fxClear").setProperty ("fxClearstate", 0, nullptr);
    // The selection is expected to be empty too, while selectedEffectBank stays in the comparison
    // with effects2.
    expected.getChildWithName ("selectedContext").setProperty ("selectedID", "", nullptr);
    expected.getChildWithName ("selectedContext").setProperty ("numselected", "0", nullptr);
    const auto loaded = fresh->createCopy();
    // A one-way walk: each expected property must be there with its value, while anything the
    // loaded model holds besides is accepted.
    for (const auto& child : expected)
    {
        const auto other = loaded.getChildWithName (child.getType());
        ASSERT_TRUE (other.isValid()) << child.getType().toString();
        for (int i = 0; i < child.getNumProperties(); ++i)
            EXPECT_EQ (other[child.getPropertyName (i)].toString(), child[child.getPropertyName (i)].toString())
                << child.getType().toString() << "." << child.getPropertyName (i).toString();
    }
    EXPECT_FALSE (loaded.getChildWithName ("dspTree").isValid());
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), "Show.ravix");
}

TEST_F (ProfileLoad, TheHoldAndTheFlagsBracketTheMergeAndTheMixerIsResetFirst)
{
    const auto file = getProfilesFolder().getChildFile ("Show.ravix");
    // Two levels tell the sources apart: 77 goes into the file, and 12 is live when the load
    // starts. A refresh that reads 12 therefore ran before the merge.
    model->getChildWithName ("mixerTree").setProperty ("gameLevel", "77", nullptr);
    ASSERT_TRUE (browser.saveProfile (file, *model, scribbles));
    model->getChildWithName ("mixerTree").setProperty ("gameLevel", "12", nullptr);

    ASSERT_TRUE (browser.loadProfile (file.getFullPathName(), *model, scribbles, true));
    // Comparing whole lists makes order and number part of the rule: flags on before the hold, off
    // after the release, and one refresh between them.
    EXPECT_EQ (host.calls, juce::StringArray ("flags on", "hold", "refresh, mixer 12", "release", "flags off"));
    EXPECT_EQ (model->getChildWithName ("mixerTree")["gameLevel"].toString(), "77");
    EXPECT_EQ (log.messages.size(), 0) << "action messages are asynchronous";
    // Gives the posted message 50 ms to arrive. This load is the only one in these tests that
    // passes true as its last argument.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (log.messages, juce::StringArray ("Profile Loaded"));
}

TEST_F (ProfileLoad, FailedLoadsChangeNothing)
{
    const auto profiles = getProfilesFolder();
    profiles.createDirectory();
    // One attribute of 17 MiB, 17,825,792 characters, in otherwise well-formed XML, so that size
    // alone is what the case tests.
    const auto bigText = "<ValueTreeRoot a=\"" + juce::String::repeatedString ("x", 17 * 1024 * 1024) + "\"/>";
    struct Entry
    {
        juce::String name, content;
        bool link = false;
    };
    // A valid profile that would set loudness to 1. In the cases using it the refusal must come
    // before the merge, or the model comparison fails.
    const juce::String root ("<ValueTreeRoot loudness=\"1\"/>");
    const struct
    {
        const char* what;
        std::vector<Entry> entries; // none: a plain text file
        // Added after the listed entries as x0, x1 and so on; 10000 of them with profile.xml make
        // 10,001 entries.
        int fillerEntries = 0;
        bool cutUtf8 = false; // profile.xml ends with the first byte of a two-byte sequence
    } cases[] {
        { "not a ZIP", {} },
        { "no profile.xml", { { "other.xml", "<ValueTreeRoot/>" } } },
        { "malformed XML", { { "profile.xml", "<ValueTreeRoot><mixerTree></ValueTreeRoot>" } } },
        { "another root", { { "profile.xml", "<OtherRoot loudness=\"1\"/>" } } },
        // Found by the fuzzer: the framework's reader ran past the end of the text.
        { "a text ending inside a UTF-8 sequence",
          { { "profile.xml", juce::String::fromUTF8 ("<ValueTre") } },
          0,
          true },
        { "an entry over the cap", { { "profile.xml", bigText } } },
        { "a link named scribble1.png", { { "profile.xml", root }, { "scribble1.png", "/etc/passwd", true } } },
        { "10,000 entries", { { "profile.xml", root } }, 10000 },
    };
    UserSettings::get().setValue (SettingKeys::lastLoadedProfile, "Before.ravix");
    const auto before = model->createCopy();
    for (const auto& c : cases)
    {
        const auto file = profiles.getChildFile ("Bad.ravix");
        HandMadeZip zip;
        for (const auto& entry : c.entries)
            zip.add (entry.name, entry.content, entry.link);
        for (int i = 0; i < c.fillerEntries; ++i)
            zip.add ("x" + juce::String (i));
        ASSERT_TRUE (c.entries.empty() ? file.replaceWithText ("plain text") : zip.writeTo (file));
        // A juce::String is meant for whole characters, so the cut sequence goes in as raw bytes,
        // in an archive built afresh.
        if (c.cutUtf8)
        {
            // Nine ASCII characters and 0xCD make 10 bytes. 0xCD opens a two-byte sequence whose
            // second byte never comes, and the explicit size leaves out the literal's terminator.
            juce::MemoryBlock text ("<ValueTre\xcd", 10);
            juce::ZipFile::Builder builder;
            // The builder takes ownership of the stream, and the stream keeps its own copy of the
            // bytes. Level 0 stores them uncompressed.
            builder.addEntry (new juce::MemoryInputStream (text, true), 0, "profile.xml",
                              juce::Time (2024, 0, 1, 0, 0));
            // FileOutputStream appends to an existing file, so the archive written above has to go
            // first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (builder.writeToStream (out, nullptr));
        }
        host.calls.clear();
        EXPECT_FALSE (browser.loadProfile (file.getFullPathName(), *model, scribbles, false)) << c.what;
        EXPECT_TRUE (browser.getLastError().isNotEmpty()) << c.what;
        EXPECT_TRUE (model->isEquivalentTo (before)) << c.what;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ (picture (n), stripPictureBytes (n)) << c.what;
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), "Before.ravix") << c.what;
        EXPECT_FALSE (host.holding || host.flags) << c.what;
        // Stricter than the flags above: a bad archive must be refused before the host is called
        // at all, not held and then released.
        EXPECT_TRUE (host.calls.isEmpty()) << c.what << ": " << host.calls.joinIntoString (", ");
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (log.messages.isEmpty());
    EXPECT_FALSE (browser.hasLoadedProfileThisRun());
}

TEST_F (ProfileLoad, HostileNamesAndTreesReachNothingOutsideTheArchive)
{
    const auto outside = home.getFolder().getChildFile ("outside.png");
    HandMadeZip zip;
    // The 7 for loudness is expected to arrive; it shows that the profile was merged and not
    // refused as a whole.
    zip.add ("profile.xml", R"(<ValueTreeRoot loudness="7">
        <browserPreviewTree file="/etc/passwd" playToggle="1"/>
        <recordNotificationTree filename="/etc/passwd" buttonName="sampleTopLeft" bankName="sampleStackA"/>
        <sampleDropTree filename="/etc/passwd"/><volatileTree deleteSampleTracksButtonName="sampleTopLeft"/>
        <globalTree x="1"/><diceTree x="1"/><dspTree MIC_GAIN="99"/><setupTree x="1"/><previewTrack file="/etc/passwd"/>
        <browserUpdate updateBrowser="1"/></ValueTreeRoot>)");
    // Parent steps, a drive letter, a server share and an absolute path: the load is expected to
    // succeed with such names present and to take nothing from them.
    zip.add ("../outside.png", "escaped");
    zip.add ("..\\outside.png", "escaped");
    zip.add ("C:\\outside.png", "escaped");
    zip.add ("\\\\server\\share\\outside.png", "escaped");
    // This one ends in a real picture name. Matching by the last path part would put "escaped"
    // into scribble2.png, and the picture comparison below would show it.
    zip.add ("/tmp/scribble2.png", "escaped");
    const auto file = getProfilesFolder().getChildFile ("Hostile.ravix");
    getProfilesFolder().createDirectory();
    ASSERT_TRUE (zip.writeTo (file));

    ASSERT_TRUE (browser.loadProfile (file.getFullPathName(), *model, scribbles, false)) << browser.getLastError();
    EXPECT_EQ ((*model)["loudness"].toString(), "7");
    EXPECT_FALSE (outside.exists());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ (picture (n), stripPictureBytes (n)) << "pictures the archive lacks stay";
    // Looking up a missing child gives an invalid tree without properties, so absent and empty
    // both count as not taken.
    for (const char* tree : { "recordNotificationTree", "sampleDropTree", "volatileTree", "globalTree", "diceTree",
                              "setupTree", "previewTrack" })
        EXPECT_EQ (model->getChildWithName (tree).getNumProperties(), 0) << tree;
    EXPECT_EQ (model->getChildWithName ("dspTree")["MIC_GAIN"].toString(), "3");
    const auto preview = model->getChildWithName ("browserPreviewTree");
    EXPECT_FALSE (preview.hasProperty ("file") || preview.hasProperty ("playToggle"));
    EXPECT_EQ (model->getChildWithName ("browserUpdate")["updateBrowser"].toString(), "0");
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Ravix").isDirectory()
                  && juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("Ravix")
                         .getChildFile ("profile.xml")
                         .exists());
}

TEST_F (ProfileLoad, FailedSavesKeepTheOldProfile)
{
    const auto profiles = getProfilesFolder();
    const auto file = profiles.getChildFile ("Show.ravix");
    ASSERT_TRUE (browser.saveProfile (file, *model, scribbles));
    juce::MemoryBlock old;
    ASSERT_TRUE (file.loadFileAsData (old));
    // Makes the model differ from the saved file, so a save that went through after all would
    // change the archive's bytes.
    model->setProperty ("loudness", "1", nullptr);

    const auto missing = home.getFolder().getChildFile ("pictures");
    for (int n = 1; n <= 3; ++n)
        writePicture (missing, n, stripPictureBytes (n));
    EXPECT_FALSE (browser.saveProfile (file, *model, missing)) << "a missing picture";
    EXPECT_TRUE (browser.getLastError().contains ("scribble4.png")) << browser.getLastError();
    EXPECT_FALSE (browser.saveProfile (profiles, *model, scribbles)) << "a folder";
    EXPECT_FALSE (browser.saveProfile (juce::File(), *model, scribbles)) << "no path";
    // Wine, and an administrator anywhere, may write into a read-only folder regardless.
    ASSERT_TRUE (profiles.setReadOnly (true, false));
    // TemporaryFile picks a name beside the profile, so the probe asks the same folder whether it
    // takes a write. If it does, the read-only check is left out.
    const bool refuses = ! juce::TemporaryFile (file).getFile().replaceWithText ("probe");
    if (refuses)
    {
        EXPECT_FALSE (browser.saveProfile (file, *model, scribbles)) << "a read-only folder";
    }
    // Undone before the next steps, so that the lock does not hinder the removal of the home.
    profiles.setReadOnly (false, false);
    const auto blocker = home.getFolder().getChildFile ("notAFolder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (browser.saveProfile (blocker.getChildFile ("Show.ravix"), *model, scribbles))
        << "no folder to write in";
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, old);
}

TEST_F (ProfileLoad, TheBuiltInProfilesLoad)
{
    for (const auto& builtIn : DefaultFiles::profiles())
    {
        const auto file = getProfilesFolder().getChildFile (builtIn.fileName);
        // A failed write ends the test, as there would be nothing to load. A failed load is only
        // noted, so the remaining profiles are tried too, one after the other on the same model.
        ASSERT_TRUE (DefaultFiles::writeBuiltIn (file, builtIn.resourceName)) << builtIn.fileName;
        EXPECT_TRUE (browser.loadProfile (file.getFullPathName(), *model, scribbles, false))
            << builtIn.fileName << ": " << browser.getLastError();
    }
}

TEST_F (ProfileLoad, LoadLastProfileFallsBackToTheDefault)
{
    const auto profiles = getProfilesFolder();
    const auto show = profiles.getChildFile ("Show.ravix");
    ASSERT_TRUE (browser.saveProfile (show, *model, scribbles));
    const struct
    {
        const char* setting;
        const char* loaded;
    } cases[] {
        { "Show.ravix", "Show.ravix" },    { "", "Default.ravix" },     { "Deleted.ravix", "Default.ravix" },
        { "../x.ravix", "Default.ravix" }, { "None", "Default.ravix" },
    };
    ASSERT_TRUE (home.getFolder().getChildFile ("x.ravix").replaceWithText ("outside"));
    for (const auto& c : cases)
    {
        // Removed for each row, so a fallback has to write it again. The last row falls back,
        // which is why the file must exist after the loop.
        profiles.getChildFile ("Default.ravix").deleteFile();
        UserSettings::get().setValue (SettingKeys::lastLoadedProfile, c.setting);
        host.calls.clear();
        browser.loadLastProfile();
        EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), c.loaded) << c.setting;
        EXPECT_TRUE (host.calls.contains ("flags off")) << c.setting;
    }
    EXPECT_TRUE (profiles.getChildFile ("Default.ravix").existsAsFile()) << "written anew";
}

TEST_F (ProfileLoad, ALoadAskedForDuringALoadFollowsIt)
{
    const auto first = getProfilesFolder().getChildFile ("First.ravix");
    const auto second = getProfilesFolder().getChildFile ("Second.ravix");
    model->setProperty ("loudness", "1", nullptr);
    ASSERT_TRUE (browser.saveProfile (first, *model, scribbles));
    model->setProperty ("loudness", "2", nullptr);
    ASSERT_TRUE (browser.saveProfile (second, *model, scribbles));
    // Differs from the 1 in the first file, so merging that file changes the property; setting an
    // equal value would wake no listener.
    model->setProperty ("loudness", "0", nullptr);

    // A listener woken by the merge asks for another profile, as a window opened inside it could.
    struct Requester : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override
        {
            if (asked)
                return;
            // Set before the nested call, because further property changes come back here and must
            // not ask for a third load.
            asked = true;
            nestedResult = browser->loadProfile (path, tree, folder, false);
            // Read after the nested call has returned: still 1 means the second profile was put
            // off and not merged on the spot. The tree is whichever node changed, so this also
            // needs the root's loudness to be the first change heard.
            loudnessWhenAsked = tree["loudness"].toString();
        }
        BrowserComponent* browser;
        juce::String path;
        juce::File folder;
        // nestedResult starts as true, so it is loudnessWhenAsked that proves the listener was
        // reached.
        bool asked = false, nestedResult = true;
        juce::String loudnessWhenAsked;
    } requester;
    requester.browser = &browser;
    requester.path = second.getFullPathName();
    requester.folder = scribbles;
    model->addListener (&requester);
    EXPECT_TRUE (browser.loadProfile (first.getFullPathName(), *model, scribbles, false));
    // The model outlives the requester, so the listener has to come off before the test ends.
    model->removeListener (&requester);

    EXPECT_TRUE (requester.nestedResult) << "following a load is no failure";
    EXPECT_EQ (requester.loudnessWhenAsked, "1");
    EXPECT_EQ ((*model)["loudness"].toString(), "2") << "but right after it";
    EXPECT_EQ (UserSettings::get().getValue (SettingKeys::lastLoadedProfile), "Second.ravix");
    const juce::StringArray oneLoad { "flags on", "hold", "refresh, mixer 40", "release", "flags off" };
    // Two complete runs in a row, not one inside the other: the second "flags on" follows the
    // first "flags off". The mixer reads 40 both times, as both files were saved with that level.
    auto twoLoads = oneLoad;
    twoLoads.addArray (oneLoad);
    EXPECT_EQ (host.calls, twoLoads);
}
