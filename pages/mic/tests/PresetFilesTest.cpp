#include "EffectsTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "core/AppFolders.h"
#include "core/EmbeddedResources.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "library/LibraryAlerts.h"
#include "testing/ModelWriteLog.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// Saving banks into preset files and loading them back, in a presets folder of its own per test
// that starts with the seven built-in presets.
namespace
{
const auto& presetFilesEnvironment = programEnvironment<LookTestEnvironment>();

juce::String embeddedText (const char* name)
{
    int size = 0;
    const char* data = EmbeddedResources::find (name, size);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

class PresetFilesOnThePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
        previousAlerts = LibraryAlerts::setHandler (
            [this] (const juce::String& title, const juce::String& message) { alerts.add (title + ": " + message); });
        area = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ravix-presets-" + juce::Uuid().toString());
        area.createDirectory();
        UserSettings::get().setValue (SettingKeys::presetPath, area.getChildFile ("Presets").getFullPathName());
        presets = getPresetsFolder();
    }

    void TearDown() override
    {
        UserSettings::get().setValue (SettingKeys::presetPath, juce::String());
        area.setReadOnly (false, true);
        area.deleteRecursively();
        LibraryAlerts::setHandler (previousAlerts);
        ValueEntrySliders::unregisterKinds();
    }

    juce::Array<juce::File> filesOf (const juce::File& folder) const
    {
        return folder.findChildFiles (juce::File::findFilesAndDirectories, true);
    }

    juce::StringArray alerts;
    LibraryAlerts::Handler previousAlerts;
    juce::File area, presets;
};
} // namespace

TEST_F (PresetFilesOnThePage, ANewPresetsFolderHoldsTheBuiltInPresets)
{
    const std::pair<const char*, const char*> builtIns[] {
        { "Big Verb.preset", "Big_Verb_preset" },
        { "Kid Robot.preset", "Kid_Robot_preset" },
        { "Big Echo.preset", "Big_Echo_preset" },
        { "Comms Radio.preset", "Comms_Radio_preset" },
        { "PitchDn Echo.preset", "PitchDn_Echo_preset" },
        { "HardTune Music.preset", "HardTune_Music_preset" },
        { "Tank.preset", "Tank_preset" },
    };
    EffectsTab tab;
    for (const auto& [fileName, resource] : builtIns)
    {
        const auto file = presets.getChildFile (fileName);
        EXPECT_EQ (file.loadFileAsString(), embeddedText (resource)) << fileName;

        // Loaded into a bank with empty trees and saved under its name: the same bytes.
        for (const auto& defaults : effectGroupDefaults)
            tab.bank (defaults.group, 4).removeAllProperties (nullptr);
        tab.page().loadPresetIntoBank (fileName, 4);
        file.deleteFile();
        tab.page().saveBankToLibrary (4);
        EXPECT_EQ (file.loadFileAsString(), embeddedText (resource)) << fileName;
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (PresetFilesOnThePage, SavingWritesTheBankTreesInTheirOrder)
{
    EffectsTab tab;
    auto& page = tab.page();
    tab.root->getChildWithName ("effects3").setProperty ("effects3Name", "Big Verb", nullptr);
    tab.bank ("reverbEncoder", 3).setProperty ("REVERB_KNOB_POSITION", 12.0, nullptr);
    tab.bank ("hardtuneEffect", 3).setProperty ("HARDTUNE_SOURCE", "MUSIC", nullptr);
    tab.bank ("robotEffect", 3).setProperty ("robotEffectstate", true, nullptr);
    page.saveBankToLibrary (3);

    juce::String error;
    const auto saved = PresetFile::read (presets.getChildFile ("Big Verb.preset"), error);
    ASSERT_TRUE (saved.isValid()) << error;
    EXPECT_EQ (saved.getType().toString(), "Big_Verb");
    EXPECT_EQ (saved.getNumProperties(), 1);
    EXPECT_EQ (saved["name"], juce::var ("Big Verb"));
    ASSERT_EQ (saved.getNumChildren(), 7);
    for (int g = 0; g < 7; ++g)
    {
        const auto group = PresetFile::groupNames()[g];
        const auto element = saved.getChild (g);
        const auto tree = tab.bank (group, 3);
        EXPECT_EQ (element.getType().toString(), group);
        ASSERT_EQ (element.getNumProperties(), tree.getNumProperties()) << group;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            EXPECT_EQ (element.getPropertyName (i), tree.getPropertyName (i)) << group;
            EXPECT_EQ (element[element.getPropertyName (i)].toString(),
                       PresetFile::valueText (tree[tree.getPropertyName (i)]))
                << group;
        }
    }
    EXPECT_EQ (saved.getChildWithName ("reverbEncoder")["REVERB_KNOB_POSITION"], juce::var ("12.00000000000000000000"));
    EXPECT_EQ (saved.getChildWithName ("reverbEncoder")["REVERB_STYLE"], juce::var ("0"));
    EXPECT_EQ (saved.getChildWithName ("robotEffect")["robotEffectstate"], juce::var ("1"));
    EXPECT_EQ (saved.getChildWithName ("hardtuneEffect")["HARDTUNE_SOURCE"], juce::var ("MUSIC"));

    // Saved again: the file is replaced without a question.
    tab.bank ("reverbEncoder", 3).setProperty ("REVERB_KNOB_POSITION", 6, nullptr);
    page.saveBankToLibrary (3);
    EXPECT_EQ (PresetFile::read (presets.getChildFile ("Big Verb.preset"), error)
                   .getChildWithName ("reverbEncoder")["REVERB_KNOB_POSITION"],
               juce::var ("6"));
}

TEST_F (PresetFilesOnThePage, AnUnnamedBankAsksForItsName)
{
    EffectsTab tab;
    auto& page = tab.page();
    const auto before = filesOf (presets);

    page.namePrompt = [] (juce::String&) { return false; };
    page.saveBankToLibrary (2);
    EXPECT_EQ (filesOf (presets), before);
    EXPECT_FALSE (tab.root->getChildWithName ("effects2").hasProperty ("effects2Name"));

    page.namePrompt = [] (juce::String& name) {
        name = "";
        return true;
    };
    page.saveBankToLibrary (2);
    EXPECT_EQ (filesOf (presets), before);
    EXPECT_EQ (alerts.size(), 1);
    EXPECT_FALSE (tab.root->getChildWithName ("effects2").hasProperty ("effects2Name"));

    presets.getChildFile ("Tank.preset").deleteFile();
    page.namePrompt = [] (juce::String& name) {
        name = "Tank";
        return true;
    };
    page.saveBankToLibrary (2);
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("Tank"));
    EXPECT_EQ (tab.page().getPresetList().getItem (1)->getButtonText(), "2: Tank");
    EXPECT_TRUE (presets.getChildFile ("Tank.preset").existsAsFile());
}

TEST_F (PresetFilesOnThePage, LoadingReplacesTheBankAndSwitchesOnlyTheActiveBanksEffects)
{
    EffectsTab tab;
    auto& page = tab.page();
    tab.context().setProperty ("selectedEffectBank", "effects2", nullptr);
    tab.element ("megaphoneEffect").setProperty ("megaphoneEffectstate", true, nullptr);
    tab.element ("reverbEncoder").setProperty ("reverbEncoderstate", true, nullptr);

    page.loadPresetIntoBank ("Kid Robot.preset", 2);
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("Kid Robot"));
    EXPECT_EQ (page.getPresetList().getItem (1)->getButtonText(), "2: Kid Robot");
    EXPECT_TRUE ((bool) tab.element ("robotEffect")["robotEffectstate"]);
    for (const char* group :
         { "megaphoneEffect", "hardtuneEffect", "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder" })
        EXPECT_FALSE ((bool) tab.element (group)[juce::Identifier (juce::String (group) + "state")]) << group;
    // The robot element holds four parameters: the vocoder parameters are gone.
    const auto robot = tab.bank ("robotEffect", 2);
    EXPECT_FALSE (robot.hasProperty ("ROBOT_VOCODER_LOW_FREQ"));
    EXPECT_EQ (robot.getNumProperties(), 6);
    EXPECT_EQ (tab.bank ("hardtuneEffect", 2)["HARDTUNE_SOURCE"], juce::var ("MUSIC"));

    // Into a bank that is not active: no element state changes.
    tab.element ("megaphoneEffect").setProperty ("megaphoneEffectstate", true, nullptr);
    page.loadPresetIntoBank (presets.getChildFile ("Kid Robot.preset").getFullPathName(), 5);
    EXPECT_TRUE ((bool) tab.element ("megaphoneEffect")["megaphoneEffectstate"]);
    EXPECT_EQ (tab.bank ("robotEffect", 5)["ROBOT_STYLE"], juce::var ("2"));

    // Dropped from the library's presets tab.
    page.getPresetList().itemDroppedOnItem ("Tank.preset;.preset", "preset6");
    EXPECT_EQ (page.getPresetList().getItem (5)->getButtonText(), "6: Tank");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (PresetFilesOnThePage, FilesThatHoldNoPresetAreRefusedWithoutAChange)
{
    EffectsTab tab;
    auto& page = tab.page();
    const std::pair<const char*, const char*> files[] {
        { "empty.preset", "" },
        { "text.preset", "no XML here" },
        { "foreign.preset", "<?xml version=\"1.0\"?><profile><mixerTree micLevel=\"3\"/></profile>" },
    };
    for (const auto& [name, text] : files)
        presets.getChildFile (name).replaceWithText (text, false, false, nullptr);

    for (const char* name : { "empty.preset", "text.preset", "foreign.preset", "missing.preset" })
    {
        alerts.clear();
        ModelWriteLog log (*tab.root);
        page.loadPresetIntoBank (name, 1);
        EXPECT_TRUE (log.writes.empty()) << name;
        EXPECT_EQ (alerts.size(), 1) << name;
    }
}

TEST_F (PresetFilesOnThePage, BankNamesNeverWriteOutsideThePresetsFolder)
{
    EffectsTab tab;
    auto& page = tab.page();
    const char* names[] { "..\\..\\x", "../x",     "C:\\x", "\\\\server\\share\\x", "/abs/x", "a/b", "CON",
                          "x:y",       "1st Verb", "A&B" };
    for (const char* name : names)
    {
        alerts.clear();
        const auto before = filesOf (presets);
        tab.root->getChildWithName ("effects1").setProperty ("effects1Name", name, nullptr);
        page.saveBankToLibrary (1);
        const auto after = filesOf (presets);
        if (! alerts.isEmpty())
        {
            EXPECT_EQ (after, before) << name;
            continue;
        }
        // Saved: one new file, directly in the folder, that loads back as the same bank.
        ASSERT_EQ (after.size(), before.size() + 1) << name;
        juce::File saved;
        for (const auto& file : after)
            if (! before.contains (file))
                saved = file;
        EXPECT_EQ (saved.getParentDirectory(), presets) << name;
        page.loadPresetIntoBank (saved.getFileName(), 6);
        EXPECT_EQ (tab.root->getChildWithName ("effects6")["effects6Name"], juce::var (name)) << name;
        EXPECT_EQ (tab.bank ("reverbEncoder", 6)["REVERB_KNOB_POSITION"].toString(), "1") << name;
        saved.deleteFile();
    }
    // Nothing beside the presets folder, nor at the places the names point to.
    EXPECT_EQ (area.findChildFiles (juce::File::findFilesAndDirectories, false), juce::Array<juce::File> ({ presets }));
    for (const char* place : { "/abs/x.preset", "C:\\x.preset", "\\\\server\\share\\x.preset" })
        EXPECT_FALSE (juce::File::isAbsolutePath (place) && juce::File (place).exists()) << place;
    EXPECT_FALSE (presets.getParentDirectory().getParentDirectory().getChildFile ("x.preset").exists());
}

TEST_F (PresetFilesOnThePage, AFailedWriteIsReportedAndKeepsTheEarlierFile)
{
    EffectsTab tab;
    auto& page = tab.page();

    // A folder in the file's place: no write replaces it, whoever runs the test.
    tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Blocked", nullptr);
    ASSERT_TRUE (presets.getChildFile ("Blocked.preset").createDirectory());
    page.saveBankToLibrary (1);
    EXPECT_EQ (alerts.size(), 1);
    EXPECT_TRUE (presets.getChildFile ("Blocked.preset").isDirectory());

#if ! JUCE_WINDOWS
    // Windows folders have no write bit to take away, Wine enforces no access lists, and the
    // superuser writes anyway.
    tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Tank", nullptr);
    const auto earlier = presets.getChildFile ("Tank.preset").loadFileAsString();
    presets.setReadOnly (true, false);
    if (! presets.hasWriteAccess())
    {
        page.saveBankToLibrary (1);
        EXPECT_EQ (alerts.size(), 2);
        EXPECT_EQ (presets.getChildFile ("Tank.preset").loadFileAsString(), earlier);
    }
    presets.setReadOnly (false, false);
#endif
}
