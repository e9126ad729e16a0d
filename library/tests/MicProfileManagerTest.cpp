/*
 * Runs a MicProfileManager against a model tree, the user settings and profile files on disk, and
 * checks what starting, loading, duplicating, renaming and writing leave in each of them. Settings
 * and files that a start should find are put in place before start(), because the manager picks
 * its profile while it is constructed. After that a test edits the model directly, which marks the
 * current profile dirty, or calls the manager. Failures are read from the return values and from
 * the alerts and warnings that the base fixture gathers. Tests that go through several cases reset
 * this shared state themselves.
 */
#include "MicProfileTestSupport.h"

#include "core/AppFolders.h"
#include "device/transport/BusConfig.h"
#include "library/MicProfileManager.h"
#include "testing/ChangeCounter.h"
#include "testing/Eventually.h"

namespace
{
// Owns the manager under test and shares the model with it, so a property set through dsp()
// reaches the very tree that the manager watches.
class MicProfileManagerTest : public MicProfileTest
{
protected:
    void TearDown() override
    {
        // The manager goes first, so it is no longer alive while the base fixture takes down what
        // it set up. Without this it would live until the fixture object itself is destroyed.
        manager.reset();
        MicProfileTest::TearDown();
    }

    // Construction is the startup under test: when this returns, the profile is chosen and the
    // model filled. The assignment builds the new manager before it releases an old one, so a test
    // that starts repeatedly has to reset the manager first.
    MicProfileManager& start()
    {
        manager = std::make_unique<MicProfileManager> (model);
        return *manager;
    }

    // Looks the child up on each call, so it follows a model that a test has replaced. A ValueTree
    // is a handle to shared data, so setting a property on the result changes the model itself.
    juce::ValueTree dsp() { return model->getChildWithName (Ids::dspTree); }
    juce::ValueTree setup() { return model->getChildWithName (Ids::setupTree); }
    juce::String setting (const char* key) { return UserSettings::get().getValue (key); }
    // Reads the file from disk, independent of what the manager holds in memory. A file that does
    // not parse, a missing element and a missing attribute all give "<missing>", so a comparison
    // fails with a readable value and no null pointer is followed.
    static juce::String attributeOf (const juce::File& file, const char* element, const char* attribute)
    {
        const auto root = juce::parseXML (file);
        if (root == nullptr || root->getChildByName (element) == nullptr)
            return "<missing>";
        return root->getChildByName (element)->getStringAttribute (attribute, "<missing>");
    }

    // Declared before the manager, so it is destroyed after it.
    std::shared_ptr<juce::ValueTree> model = makeModel();
    std::unique_ptr<MicProfileManager> manager;
};
} // namespace

TEST_F (MicProfileManagerTest, AFirstStartGivesTheConnectedModelsDefaultsAndADefaultProfile)
{
    struct Case
    {
        int productId;
        const char* present;
        const char* absent;
    };
    // Only the mini model's ID brings the MINI keys; an ID of 0 gets the same bands as the full
    // model. Each case also names a key of the other layout, to show that the two sets are not
    // mixed.
    const Case cases[] {
        { 0, "MIC_EQ_31.5HZ_F", "MIC_MINI_EQ_90HZ_F" },
        { kelva::dice::kProductIdFull, "MIC_DEESS_AMOUNT", "MIC_MINI_EQ_90HZ_GAIN" },
        { kelva::dice::kProductIdMini, "MIC_MINI_EQ_90HZ_F", "MIC_EQ_31.5HZ_F" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.productId);
        // Every case has to be a first start. The old manager goes before its folder and model do,
        // and with the file and both remembered settings gone, the start cannot reopen the Default
        // that the previous case wrote.
        manager.reset();
        folder.deleteRecursively();
        model = makeModel();
        for (const auto* key : { SettingKeys::LastLoadedMicProfile, SettingKeys::LastLoadedMicProfileFullPath })
            UserSettings::get().removeValue (key);
        // Has to be set before start(), since the defaults are chosen during construction.
        UserSettings::get().setValue (SettingKeys::connectedProdID, c.productId);

        start();
        EXPECT_TRUE (dsp().hasProperty (c.present));
        EXPECT_FALSE (dsp().hasProperty (c.absent));
        const bool mini = c.productId == kelva::dice::kProductIdMini;
        // A band's name and its default frequency need not agree: the mini's 250HZ band starts at
        // 160, while the full model's 31.5HZ band starts at 31.5.
        EXPECT_DOUBLE_EQ ((double) dsp()[mini ? "MIC_MINI_EQ_250HZ_F" : "MIC_EQ_31.5HZ_F"], mini ? 160.0 : 31.5);
        for (const auto& [property, value] : { std::pair { Ids::MIC_COMP_RATIO, 9 },
                                               { Ids::MIC_COMP_ATTACK, 1 },
                                               { Ids::MIC_GATE_THRESOLD, -30 },
                                               { Ids::MIC_GATE_RELEASE, 19 },
                                               { Ids::MIC_GATE_ATTEN, 100 },
                                               { Ids::MIC_GATE_MODE, 2 } })
            EXPECT_EQ ((int) dsp()[property], value) << property.toString();
        EXPECT_EQ ((int) setup()[Ids::MIC_TYPE], 0);
        // Gains are stored multiplied by 65536, so the default of 30 is held as 1966080, in the
        // model and in the file alike.
        for (const auto& gain : { Ids::DYNAMIC_MIC_GAIN, Ids::CONDENSER_MIC_GAIN, Ids::TRS_MIC_GAIN })
            EXPECT_EQ ((int) setup()[gain], 30 * 65536) << gain.toString();
        EXPECT_EQ (manager->getMicProfileUITree()[Ids::eqFineTuneEnabled].toString(), "0");

        // The defaults must also be on disk, and both the name and the full path remembered, so
        // that the next start finds this file.
        const auto file = folder.getChildFile ("Default.ravixMicProfile");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (attributeOf (file, "dspTreeMicProfile", "MIC_COMP_RATIO"), "9");
        EXPECT_EQ (attributeOf (file, "setupTreeMicProfile", "TRS_MIC_GAIN"), juce::String (30 * 65536));
        EXPECT_EQ (attributeOf (file, "micProfileUIMicProfile", "gateAdvanced"), "0");
        EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), "Default.ravixMicProfile");
        EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfileFullPath), file.getFullPathName());
        // Filling the model changes properties, and a property change normally marks the profile,
        // so the start has to end with the flag cleared.
        EXPECT_FALSE (manager->getCurrentProfile()->isDirty());
        EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (", ");
    }
}

// Older values sit in the settings as loose keys. They replace the defaults in the model and are
// then removed, so a later start cannot put them over newer profile values.
TEST_F (MicProfileManagerTest, ValuesOfOlderVersionsAreTakenOverOnce)
{
    auto& settings = UserSettings::get();
    settings.setValue ("MIC_COMP_RATIO", "5");
    // One old gain feeds all three gains of today: 42 becomes 42 * 65536 = 2752512 in each.
    settings.setValue ("MIC_GAIN", "42");
    // The old key ends in RANGE, but its value arrives in the band's frequency property,
    // MIC_EQ_63HZ_F.
    settings.setValue ("MIC_EQ_63HZ_RANGE", "70");
    start();
    EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "5");
    EXPECT_EQ (dsp()["MIC_EQ_63HZ_F"].toString(), "70");
    for (const auto& gain : { Ids::DYNAMIC_MIC_GAIN, Ids::CONDENSER_MIC_GAIN, Ids::TRS_MIC_GAIN })
        EXPECT_EQ ((int) setup()[gain], 42 * 65536) << gain.toString();
    // MIC_GATE_ATTEN was not set above; the start must not leave a key for it behind either.
    for (const auto* key : { "MIC_COMP_RATIO", "MIC_GAIN", "MIC_EQ_63HZ_RANGE", "MIC_GATE_ATTEN" })
        EXPECT_FALSE (settings.containsKey (key)) << key;
}

// Other parts' changes wait for the start's one save; a start without older values writes none.
TEST_F (MicProfileManagerTest, WithoutValuesOfOlderVersionsTheSettingsWaitForTheirSave)
{
    // While this object lives, the new value below stays in memory. The text read from disk
    // therefore lacks it, and a save made by the start would show up as a difference.
    const UserSettings::SavesHeldBack oneSave;
    auto& settings = UserSettings::get();
    settings.setValue ("aChoiceOfAnotherPart", "1");
    const auto onDisk = settings.getFile().loadFileAsString();
    start();
    EXPECT_EQ (settings.getFile().loadFileAsString(), onDisk);
    // Without this check, an unchanged file could also mean that there was nothing to save.
    EXPECT_TRUE (settings.needsToBeSaved());
}

TEST_F (MicProfileManagerTest, TheLastProfileIsOpenedFromItsFullPathFirst)
{
    // Both files have the same name, so only the ratio tells which one was opened: 3 from the
    // profile folder, 7 from the full path.
    writeProfile (folder.getChildFile ("Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"3\"");
    const auto elsewhere = writeProfile (base.getChildFile ("Shared/Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"7\"",
                                         "MIC_TYPE=\"2\"");
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Studio.ravixMicProfile");
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfileFullPath, elsewhere.getFullPathName());
    start();
    EXPECT_EQ (manager->getCurrentProfile()->getFile(), elsewhere);
    EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "7");
    EXPECT_EQ (setup()[Ids::MIC_TYPE].toString(), "2");
    EXPECT_EQ (manager->getMicProfileUITree()[Ids::eqAdvanced].toString(), "1") << "the view switches too";
    // A Default is made only when it is needed, not on a start that finds its last profile.
    EXPECT_FALSE (folder.getChildFile ("Default.ravixMicProfile").exists());
}

TEST_F (MicProfileManagerTest, AMissingLastProfileFallsBackToDefault)
{
    struct Case
    {
        const char* defaultContent; // nullptr: no Default file
        const char* expectedName;
        juce::StringArray expectedAlerts;
    };
    // Three fallbacks: with no Default one is created, a readable Default is loaded, and a torn
    // one is left alone while a new profile takes the next free name, "Default (2)".
    const Case cases[] {
        { nullptr, "Default", { "Mic Profile File Not Found!" } },
        { "<MicProfileTree><dspTreeMicProfile MIC_COMP_RATIO=\"6\"/></MicProfileTree>",
          "Default",
          { "Mic Profile File Not Found!" } },
        { "<MicProfileTree><dspTree", "Default (2)", { "Mic Profile File Not Found!", "Parsing Error" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedName);
        manager.reset();
        folder.deleteRecursively();
        // Alerts pile up across the cases, and the comparison below covers the whole list and its
        // order.
        alerts.clear();
        model = makeModel();
        if (c.defaultContent != nullptr)
            writeText (folder.getChildFile ("Default.ravixMicProfile"), c.defaultContent);
        // Both ways to the last profile lead nowhere, so neither the name nor the full path can
        // rescue the start.
        UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Gone.ravixMicProfile");
        UserSettings::get().setValue (SettingKeys::LastLoadedMicProfileFullPath,
                                      base.getChildFile ("Gone.ravixMicProfile").getFullPathName());
        start();
        EXPECT_EQ (alerts, c.expectedAlerts);
        EXPECT_EQ (manager->getCurrentProfileName(), c.expectedName);
        EXPECT_TRUE (manager->getCurrentProfile()->getFile().existsAsFile());
        EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), juce::String (c.expectedName) + ".ravixMicProfile");
        // A ratio of 6 can only come from the file, since the built-in default is 9. The torn case
        // is left out because its Default was never loaded.
        if (c.defaultContent != nullptr && juce::String (c.expectedName) == "Default")
        {
            EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "6");
        }
        if (c.defaultContent != nullptr)
        {
            EXPECT_EQ (folder.getChildFile ("Default.ravixMicProfile").loadFileAsString(), c.defaultContent)
                << "an existing Default is never written over";
        }
    }
}

TEST_F (MicProfileManagerTest, DuplicatesHoldTheUnsavedStateOfTheLoadedProfileAndCopyOthersByteForByte)
{
    const auto studio = writeProfile (folder.getChildFile ("Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"3\"");
    // These bytes are not XML, so a duplicate that parsed the file on the way would fail here.
    const auto other = writeText (folder.getChildFile ("Other.ravixMicProfile"), "any bytes at all\n\x01");
    // Only the name is set here, so the profile has to be found in the profile folder.
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Studio.ravixMicProfile");
    start();

    manager->duplicateMicProfile (studio);
    const auto firstCopy = folder.getChildFile ("Studio - Copy.ravixMicProfile");
    ASSERT_TRUE (firstCopy.existsAsFile());
    EXPECT_TRUE (firstCopy.hasIdenticalContentTo (studio)) << "clean: a plain copy";

    // From here the model holds 12 and the file still 3, so the next duplicate has to be written
    // from the model. The first copy keeps its name, and this one gets "(2)".
    dsp().setProperty (Ids::MIC_COMP_RATIO, 12, nullptr);
    manager->duplicateMicProfile (studio);
    const auto secondCopy = folder.getChildFile ("Studio - Copy (2).ravixMicProfile");
    ASSERT_TRUE (secondCopy.existsAsFile());
    EXPECT_EQ (attributeOf (secondCopy, "dspTreeMicProfile", "MIC_COMP_RATIO"), "12");
    EXPECT_EQ (attributeOf (studio, "dspTreeMicProfile", "MIC_COMP_RATIO"), "3") << "the profile itself stays";
    EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
    EXPECT_EQ (manager->getCurrentProfile()->getFile(), studio) << "a duplicate does not become current";

    manager->duplicateMicProfile (other);
    EXPECT_TRUE (folder.getChildFile ("Other - Copy.ravixMicProfile").hasIdenticalContentTo (other));
}

TEST_F (MicProfileManagerTest, AFailedLoadKeepsTheProfileTheModelAndTheSettings)
{
    const auto studio = writeProfile (folder.getChildFile ("Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"3\"");
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Studio.ravixMicProfile");
    start();
    // The unsaved 5 makes the profile dirty beforehand, so a failed load that touched the model or
    // cleared the flag would be noticed.
    dsp().setProperty (Ids::MIC_COMP_RATIO, 5, nullptr);
    const auto current = manager->getCurrentProfile();

    struct Case
    {
        juce::File file;
        const char* alert;
    };
    // A missing file, a folder with the right extension, an empty File, XML that breaks off, and
    // well-formed XML with a different root element. The last two are told apart by their alerts.
    const Case cases[] {
        { folder.getChildFile ("Missing.ravixMicProfile"), "Error Loading Mic Profile" },
        { folder.getChildFile ("AFolder.ravixMicProfile"), "Error Loading Mic Profile" },
        { {}, "Error Loading Mic Profile" },
        { writeText (folder.getChildFile ("Torn.ravixMicProfile"), "<MicProfileTree><dspTreeMicProfile"),
          "Parsing Error" },
        { writeText (folder.getChildFile ("Show.ravixMicProfile"),
                     "<ValueTreeRoot><dspTree MIC_COMP_RATIO=\"1\"/></ValueTreeRoot>"),
          "Incompatible Profile" },
    };
    // The case above holds only a path, so it is enough that the folder exists before the loop
    // runs.
    folder.getChildFile ("AFolder.ravixMicProfile").createDirectory();
    ChangeCounter changes;
    manager->addChangeListener (&changes);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        alerts.clear();
        // A deep copy is needed: a plain ValueTree assignment would share its data with the model,
        // and the comparison below could not fail.
        const auto before = model->createCopy();
        EXPECT_FALSE (manager->loadMicProfile (c.file));
        EXPECT_EQ (alerts, juce::StringArray (c.alert));
        EXPECT_EQ (manager->getCurrentProfile(), current);
        EXPECT_TRUE (current->isDirty());
        EXPECT_TRUE (model->isEquivalentTo (before));
        EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), "Studio.ravixMicProfile");
        EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfileFullPath), studio.getFullPathName());
    }
    // Change messages may be posted and delivered later, so the message loop has to run before a
    // count of zero proves anything.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (changes.calls, 0);
    // The counter is a local object and must be unregistered before it goes out of scope.
    manager->removeChangeListener (&changes);
}

TEST_F (MicProfileManagerTest, ALoadMergesAnnouncesAndEndsClean)
{
    start();
    const auto podcast = writeProfile (folder.getChildFile ("Podcast.ravixMicProfile"), "MIC_COMP_RATIO=\"2\"");
    // Stands in for a listening page. Its callback reads the ratio, which shows that the model is
    // already filled when the message arrives, and then sets the dirty flag.
    struct Page : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ratioSeen = manager->getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO].toString();
            // What the mic page does with the message: it may touch the model, which marks the profile.
            manager->getCurrentProfile()->setDirty (true);
        }
        // A local struct cannot reach the fixture's members, so it is handed the manager.
        MicProfileManager* manager = nullptr;
        juce::String ratioSeen;
    } page;
    page.manager = manager.get();
    manager->addChangeListener (&page);
    ASSERT_TRUE (manager->loadMicProfile (podcast));
    EXPECT_EQ (page.ratioSeen, "2") << "delivered inside the call";
    // The callback has just marked the profile, so this holds only if the load clears the flag
    // after announcing. The order is model, message, flag.
    EXPECT_FALSE (manager->getCurrentProfile()->isDirty());
    EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "2");
    EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), "Podcast.ravixMicProfile");
    EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfileFullPath), podcast.getFullPathName());
    manager->removeChangeListener (&page);
}

TEST_F (MicProfileManagerTest, ANewProfileFromTheDefaults)
{
    const auto studio = writeProfile (folder.getChildFile ("Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"3\"");
    UserSettings::get().setValue (SettingKeys::LastLoadedMicProfile, "Studio.ravixMicProfile");
    start();
    // Kept so that the replaced profile can still be checked after the switch.
    const auto previous = manager->getCurrentProfile();

    // Cannot be written: the previous profile, its flag and the model stay as they were.
    const auto before = model->createCopy();
    EXPECT_FALSE (manager->createProfileFromDefaults (unwritableFolder().getChildFile ("New.ravixMicProfile")));
    EXPECT_EQ (alerts, juce::StringArray ("Error Creating Mic Profile File!", "Error Creating MicProfile Object"));
    EXPECT_EQ (manager->getCurrentProfile(), previous);
    EXPECT_FALSE (previous->isDirty());
    EXPECT_FALSE (isDirtySetting());
    EXPECT_EQ (previous->getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO].toString(), "3");
    EXPECT_TRUE (model->isEquivalentTo (before));
    // Runs the save by hand instead of waiting for the timer. Had the failed creation left the
    // defaults behind, this would write 9 into Studio in place of 3.
    manager->getSaveScheduler().timerCallback();
    EXPECT_EQ (attributeOf (studio, "dspTreeMicProfile", "MIC_COMP_RATIO"), "3");

    // Written: the new file holds the defaults, which then reach the model, and changes go into it.
    const auto fresh = folder.getChildFile ("Fresh.ravixMicProfile");
    ASSERT_TRUE (manager->createProfileFromDefaults (fresh));
    EXPECT_EQ (attributeOf (fresh, "dspTreeMicProfile", "MIC_COMP_RATIO"), "9");
    EXPECT_EQ ((int) dsp()[Ids::MIC_COMP_RATIO], 9);
    EXPECT_FALSE (previous->isDirty());
    EXPECT_EQ (manager->getCurrentProfile()->getFile(), fresh);
    // A change now marks the new profile only; the previous one must no longer react to the model,
    // or its file could receive values that are not its own.
    dsp().setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
    EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
    EXPECT_FALSE (previous->isDirty());
}

TEST_F (MicProfileManagerTest, WritingTheCurrentProfileElsewhereKeepsItCurrentAndDirty)
{
    start();
    dsp().setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
    const auto target = base.getChildFile ("Copy.ravixMicProfile");
    // The target receives the unsaved 4, but the profile's own file does not, so the flag has to
    // stay set.
    EXPECT_TRUE (manager->writeCurrentProfileTo (target));
    EXPECT_EQ (attributeOf (target, "dspTreeMicProfile", "MIC_COMP_RATIO"), "4");
    EXPECT_TRUE (manager->getCurrentProfile()->isDirty());
    EXPECT_EQ (manager->getCurrentProfileName(), "Default");
    EXPECT_FALSE (manager->writeCurrentProfileTo (unwritableFolder().getChildFile ("X.ravixMicProfile")));
    // A failed write is reported by the return value alone, so telling the user is up to the
    // caller.
    EXPECT_TRUE (alerts.isEmpty());
}

TEST_F (MicProfileManagerTest, RenamingTheCurrentProfileRemembersItsNewName)
{
    start();
    // The file itself moves, and both remembered settings must follow, or the next start would
    // look for a Default that no longer exists.
    ASSERT_TRUE (manager->renameCurrentProfile ("Evening"));
    const auto renamed = folder.getChildFile ("Evening.ravixMicProfile");
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Default.ravixMicProfile").exists());
    EXPECT_EQ (manager->getCurrentProfileName(), "Evening");
    EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), "Evening.ravixMicProfile");
    EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfileFullPath), renamed.getFullPathName());

    // A name with a question mark is refused with an alert, and the remembered name stays as it
    // was.
    EXPECT_FALSE (manager->renameCurrentProfile ("Eve?ning"));
    EXPECT_EQ (alerts, juce::StringArray ("Error Renaming Mic Profile"));
    EXPECT_EQ (setting (SettingKeys::LastLoadedMicProfile), "Evening.ravixMicProfile");
}

TEST_F (MicProfileManagerTest, MarkingCleanAnnouncesLater)
{
    start();
    dsp().setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
    ChangeCounter changes;
    manager->addChangeListener (&changes);
    manager->markCurrentProfileClean();
    EXPECT_FALSE (manager->getCurrentProfile()->isDirty());
    EXPECT_FALSE (isDirtySetting());
    // The flag and its setting change at once, but the message is only posted, unlike in a load,
    // where listeners are called before it returns.
    EXPECT_EQ (changes.calls, 0);
    EXPECT_TRUE (eventually ([&changes] { return changes.calls == 1; }));
    manager->removeChangeListener (&changes);
}

// A read-only first run opened a box for each file and folder that could not be made.
TEST_F (MicProfileManagerTest, AStartThatGathersWarningsGetsTheMicProfileFailuresInItsOneMessage)
{
    UserSettings::get().setValue ("micProfilesPath", unwritableFolder().getFullPathName());
    {
        // While this object lives, warnings are held back; they come out as one message when the
        // block ends, which is why the result is checked after it.
        const AppFolders::GatheredWarnings oneMessage;
        start();
        // Adds a failure from outside the manager, so the single message has to cover both
        // sources.
        createFolderOrWarn (base.getChildFile ("blocker").getChildFile ("Samples"));
        EXPECT_TRUE (warnings.isEmpty());
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (", ");
    EXPECT_EQ (warnings, juce::StringArray ("Ravix Application Set-up"));
}

TEST_F (MicProfileManagerTest, WithoutAWritableFolderADefaultIsKeptInMemory)
{
    UserSettings::get().setValue ("micProfilesPath", unwritableFolder().getFullPathName());
    UserSettings::get().setValue (SettingKeys::isMicProfileDirty, true); // left by the last run
    start();
    // The flag from the last run must not carry over to a profile that has just been made.
    EXPECT_FALSE (isDirtySetting());
    const auto profile = manager->getCurrentProfile();
    ASSERT_NE (profile, nullptr);
    EXPECT_EQ (manager->getCurrentProfileName(), "Default");
    EXPECT_EQ ((int) manager->getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO], 9);
    EXPECT_TRUE (alerts.contains ("Error Creating MicProfile Object"));
    EXPECT_TRUE (setting (SettingKeys::LastLoadedMicProfile).isEmpty()) << "no file holds it";

    alerts.clear();
    dsp().setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
    EXPECT_TRUE (profile->isDirty()) << "changes are still tracked";
    // The save fails and says so, and the flag stays set, so the change still counts as unsaved.
    manager->getSaveScheduler().timerCallback();
    EXPECT_EQ (alerts, juce::StringArray ("Error Saving Mic Profile!"));
    EXPECT_TRUE (profile->isDirty());
    // None of these calls has a file to work on. They must neither crash nor replace the profile
    // held in memory.
    manager->duplicateMicProfile (profile->getFile());
    EXPECT_FALSE (manager->renameCurrentProfile ("Other"));
    manager->markCurrentProfileClean();
    EXPECT_EQ (manager->getCurrentProfile(), profile);

    const auto elsewhere = writeProfile (base.getChildFile ("Studio.ravixMicProfile"), "MIC_COMP_RATIO=\"3\"");
    // Loading does not depend on the profile folder being writable: the ratio goes from the
    // unsaved 4 to the file's 3.
    ASSERT_TRUE (manager->loadMicProfile (elsewhere)) << "a profile from elsewhere still loads";
    EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "3");
}
