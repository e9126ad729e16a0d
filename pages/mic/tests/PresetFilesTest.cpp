/*
 * Drives preset saving and loading through the effects page and compares the files on disk with
 * the bank trees in the model. A save takes the bank's name and its seven group trees and writes
 * one file; a load fills a bank and its name from a file, and for the active bank also switches
 * the effects. Problems surface as entries in the fixture's alerts, so tests count these as well
 * as looking at files and trees. The last part rebuilds the attributes of every built-in preset
 * from a compact table and the page's own style data.
 */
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

#include <algorithm>
#include <utility>
#include <vector>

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

// Adds a folder listing to the shared page fixture. Tests take one listing before an action and
// one after, and compare them to prove that nothing was written or to find what was.
class PresetFilesOnThePage : public EffectsPageFixture
{
protected:
    juce::Array<juce::File> filesOf (const juce::File& folder) const
    {
        // The search is recursive and includes folders, so a stray subfolder or a file inside one
        // shows up too.
        return folder.findChildFiles (juce::File::findFilesAndDirectories, true);
    }
};
} // namespace

TEST_F (PresetFilesOnThePage, ANewPresetsFolderHoldsTheBuiltInPresets)
{
    // Each pair is the file name in the presets folder and the name of the embedded resource it
    // must equal.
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
        // With the file gone, the comparison below can only read what the save has written. The
        // save finds the same file name because loading gave bank 4 the preset's name.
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
    // The three values cover the kinds that are written differently: a double gets twenty
    // decimals, a text stays as it is and a bool becomes "1".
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
    // The count must hold before the loop below fetches children by index.
    ASSERT_EQ (saved.getNumChildren(), 7);
    for (int g = 0; g < 7; ++g)
    {
        const auto group = PresetFile::groupNames()[g];
        const auto element = saved.getChild (g);
        const auto tree = tab.bank (group, 3);
        EXPECT_EQ (element.getType().toString(), group);
        // Equal counts, then names compared position by position: attributes must keep the order
        // of the tree's properties, not just be present.
        ASSERT_EQ (element.getNumProperties(), tree.getNumProperties()) << group;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            EXPECT_EQ (element.getPropertyName (i), tree.getPropertyName (i)) << group;
            // Values read from XML are texts, so the tree's value goes through the same conversion
            // before the comparison.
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
    // This time the knob holds an int, so the text is "6" without decimals. The old "12.000…"
    // would show that the file had not been replaced.
    EXPECT_EQ (PresetFile::read (presets.getChildFile ("Big Verb.preset"), error)
                   .getChildWithName ("reverbEncoder")["REVERB_KNOB_POSITION"],
               juce::var ("6"));
}

// Runs the name prompt through its three outcomes: cancelled, confirmed with an empty name, and
// confirmed with a usable one. Only the last may name the bank or write a file.
TEST_F (PresetFilesOnThePage, AnUnnamedBankAsksForItsName)
{
    EffectsTab tab;
    auto& page = tab.page();
    const auto before = filesOf (presets);

    // Returning false means cancelled, which must leave no trace.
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
    // An empty name is answered with an alert, unlike the cancelled prompt before it. The total of
    // one covers both saves.
    EXPECT_EQ (alerts.size(), 1);
    EXPECT_FALSE (tab.root->getChildWithName ("effects2").hasProperty ("effects2Name"));

    // Tank is one of the built-in presets, so it is removed first; otherwise the final check would
    // pass without a save.
    presets.getChildFile ("Tank.preset").deleteFile();
    page.namePrompt = [] (juce::String& name) {
        name = "Tank";
        return true;
    };
    page.saveBankToLibrary (2);
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("Tank"));
    // List items count from zero while banks count from one, so bank 2 is item 1.
    EXPECT_EQ (tab.page().getPresetList().getItem (1)->getButtonText(), "2: Tank");
    EXPECT_TRUE (presets.getChildFile ("Tank.preset").existsAsFile());
}

TEST_F (PresetFilesOnThePage, LoadingReplacesTheBankAndSwitchesOnlyTheActiveBanksEffects)
{
    EffectsTab tab;
    auto& page = tab.page();
    // Bank 2 is made active, and two effects that the preset leaves off are switched on, so that
    // the load has something to turn off.
    tab.context().setProperty ("selectedEffectBank", "effects2", nullptr);
    tab.element ("megaphoneEffect").setProperty ("megaphoneEffectstate", true, nullptr);
    tab.element ("reverbEncoder").setProperty ("reverbEncoderstate", true, nullptr);

    page.loadPresetIntoBank ("Kid Robot.preset", 2);
    EXPECT_EQ (tab.root->getChildWithName ("effects2")["effects2Name"], juce::var ("Kid Robot"));
    EXPECT_EQ (page.getPresetList().getItem (1)->getButtonText(), "2: Kid Robot");
    EXPECT_TRUE ((bool) tab.element ("robotEffect")["robotEffectstate"]);
    // Kid Robot stores knob positions for reverb, echo, pitch and gender, yet these effects must
    // end up off as well. A stored knob position does not count as switched on.
    for (const char* group :
         { "megaphoneEffect", "hardtuneEffect", "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder" })
        EXPECT_FALSE ((bool) tab.element (group)[juce::Identifier (juce::String (group) + "state")]) << group;
    // The robot element holds four parameters: the vocoder parameters are gone.
    const auto robot = tab.bank ("robotEffect", 2);
    EXPECT_FALSE (robot.hasProperty ("ROBOT_VOCODER_LOW_FREQ"));
    // Six properties are the state, the style and the four parameters. More would mean that the
    // load merged into the old tree instead of replacing it.
    EXPECT_EQ (robot.getNumProperties(), 6);
    EXPECT_EQ (tab.bank ("hardtuneEffect", 2)["HARDTUNE_SOURCE"], juce::var ("MUSIC"));

    // Into a bank that is not active: no element state changes.
    tab.element ("megaphoneEffect").setProperty ("megaphoneEffectstate", true, nullptr);
    // A full path is accepted here, where the first load used a bare file name.
    page.loadPresetIntoBank (presets.getChildFile ("Kid Robot.preset").getFullPathName(), 5);
    EXPECT_TRUE ((bool) tab.element ("megaphoneEffect")["megaphoneEffectstate"]);
    // The bank's own values are still loaded when it is not active; only the effect states stay
    // untouched.
    EXPECT_EQ (tab.bank ("robotEffect", 5)["ROBOT_STYLE"], juce::var ("2"));

    // Dropped from the library's presets tab.
    page.getPresetList().itemDroppedOnItem ("Tank.preset;.preset", "preset6");
    EXPECT_EQ (page.getPresetList().getItem (5)->getButtonText(), "6: Tank");
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// Feeds the page an empty file, plain text, XML without effect groups and a name with no file
// behind it. Each must raise exactly one alert.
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
        // The log is created anew for each file and watches the whole model, so even a bank name
        // changed before the refusal would be caught.
        ModelWriteLog log (*tab.root);
        page.loadPresetIntoBank (name, 1);
        EXPECT_TRUE (log.writes.empty()) << name;
        EXPECT_EQ (alerts.size(), 1) << name;
    }
}

// Gives bank 1 names that contain path parts, drive letters, device names or characters XML tags
// cannot hold. Two outcomes are allowed for each: an alert with the folder unchanged, or one new
// file directly inside the folder.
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
        // The new file is found by comparing the listings, since its name can differ from the
        // bank's: "a/b" is stored as "a_b.preset".
        juce::File saved;
        for (const auto& file : after)
            if (! before.contains (file))
                saved = file;
        EXPECT_EQ (saved.getParentDirectory(), presets) << name;
        // Loading goes into bank 6, because bank 1 already holds the name and would prove nothing.
        page.loadPresetIntoBank (saved.getFileName(), 6);
        // The original spelling must return even when the file name was changed, so it has to come
        // from inside the file.
        EXPECT_EQ (tab.root->getChildWithName ("effects6")["effects6Name"], juce::var (name)) << name;
        EXPECT_EQ (tab.bank ("reverbEncoder", 6)["REVERB_KNOB_POSITION"].toString(), "1") << name;
        // Removed so that the next name starts from the same folder contents.
        saved.deleteFile();
    }
    // Nothing beside the presets folder, nor at the places the names point to.
    EXPECT_EQ (area.findChildFiles (juce::File::findFilesAndDirectories, false), juce::Array<juce::File> ({ presets }));
    // Each place is looked up only where the platform treats it as an absolute path; elsewhere
    // "C:\\x.preset" would just be a relative name.
    for (const char* place : { "/abs/x.preset", "C:\\x.preset", "\\\\server\\share\\x.preset" })
        EXPECT_FALSE (juce::File::isAbsolutePath (place) && juce::File (place).exists()) << place;
    // Two levels above the presets folder is where "..\\..\\x" would lead if its separators were
    // followed.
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
    // The text is kept so that a failed save can be shown to leave the old contents whole, not cut
    // short or emptied.
    const auto earlier = presets.getChildFile ("Tank.preset").loadFileAsString();
    presets.setReadOnly (true, false);
    if (! presets.hasWriteAccess())
    {
        page.saveBankToLibrary (1);
        // The alerts are not cleared in between: one comes from the blocked name above and the
        // second from this save.
        EXPECT_EQ (alerts.size(), 2);
        EXPECT_EQ (presets.getChildFile ("Tank.preset").loadFileAsString(), earlier);
    }
    // Write access is restored outside the condition, so it also returns when the save was
    // skipped. Without it the files in the folder could not be deleted.
    presets.setReadOnly (false, false);
#endif
}

namespace
{
// One built-in preset as its table gives it: per group the knob position or state and the style,
// the echo's times and tempo, the hardtune source, and the values that differ from the style
// (written with 20 decimals unless listed as plain).
struct BuiltInPreset
{
    const char* resource;
    const char* name;
    // Indexed by group: the first four entries are knob positions, the last three are on or off
    // states written as 0 or 1.
    int knobOrState[7];
    int style[7];
    int timeLeft, timeRight, tempo;
    const char* hardtuneSource;
    // In Comms Radio, DELAY_FB_CONTROL is also listed as plain and is expected as "50", while
    // TRANS_POSTGAIN is not and is expected as 5 with twenty decimals.
    std::vector<std::pair<const char*, int>> changed;
    std::vector<const char*> plain;
};

const BuiltInPreset builtInPresets[] {
    { "Big_Verb_preset", "Big Verb", { 15, 0, 0, 0, 0, 0, 0 }, { 5, 0, 0, 0, 0, 0, 0 }, 500, 500, 149, "", {}, {} },
    { "Kid_Robot_preset",
      "Kid Robot",
      { 13, 12, 12, 17, 0, 1, 0 },
      { 0, 0, 1, 2, 5, 2, 2 },
      500,
      500,
      117,
      "MUSIC",
      {},
      {} },
    { "Big_Echo_preset",
      "Big Echo",
      { 0, 16, 0, 0, 0, 0, 0 },
      { 1, 3, 1, 1, 1, 1, 1 },
      333,
      166,
      120,
      "",
      { { "DELAY_FB_CONTROL", 55 } },
      {} },
    { "Comms_Radio_preset",
      "Comms Radio",
      { 0, 0, 0, 0, 1, 0, 0 },
      { 4, 4, 0, 1, 1, 1, 1 },
      110,
      110,
      120,
      "",
      { { "DELAY_FB_CONTROL", 50 }, { "TRANS_POSTGAIN", 5 } },
      { "DELAY_FB_CONTROL" } },
    { "PitchDn_Echo_preset",
      "PitchDn Echo",
      { 0, 21, -14, -10, 0, 0, 0 },
      { 2, 2, 0, 2, 2, 2, 2 },
      166,
      166,
      120,
      "",
      {},
      {} },
    { "HardTune_Music_preset",
      "HardTune Music",
      { 7, 0, 0, 0, 0, 0, 1 },
      { 3, 3, 1, 0, 3, 0, 2 },
      333,
      166,
      120,
      "MUSIC",
      {},
      {} },
    { "Tank_preset",
      "Tank",
      { 18, 6, 0, 0, 1, 0, 0 },
      { 3, 4, 1, 1, 5, 1, 1 },
      110,
      110,
      120,
      "",
      { { "REVERB_DECAY", 3 },
        { "REVERB_PREDELAY", 100 },
        { "REVERB_DIFFUSE", 43 },
        { "REVERB_LOCOLOR", -27 },
        { "REVERB_HICOLOR", 26 },
        { "REVERB_HIFACTOR", 16 },
        { "REVERB_MODSPEED", 21 },
        { "REVERB_TAILLEVEL", 0 },
        { "REVERB_EARLYLEVEL", 0 },
        { "DELAY_FB_CONTROL", 11 },
        { "TRANS_DIST_AMT", 0 },
        { "TRANS_POSTGAIN", -4 } },
      {} },
};

using Attributes = std::vector<std::pair<juce::String, juce::String>>;

// The attributes the table and the rules give for one group element of a built-in preset.
Attributes expectedAttributes (EffectsSettings& page, const BuiltInPreset& preset, int g)
{
    // Both name tables are indexed by group and must stay in the order of
    // PresetFile::groupNames(), as must the table's arrays.
    static const char* const leading[] { "REVERB_KNOB_POSITION", "DELAY_KNOB_POSITION",  "PITCH_KNOB_POSITION",
                                         "GENDER_KNOB_POSITION", "megaphoneEffectstate", "robotEffectstate",
                                         "hardtuneEffectstate" };
    static const char* const styleNames[] { "REVERB_STYLE",    "DELAY_STYLE", "PITCH_STYLE",   "GENDER_STYLE",
                                            "MEGAPHONE_STYLE", "ROBOT_STYLE", "HARDTUNE_STYLE" };
    const auto group = PresetFile::groupNames()[g];
    Attributes attributes { { leading[g], juce::String (preset.knobOrState[g]) },
                            { styleNames[g], juce::String (preset.style[g]) } };

    // The style's own data supplies the remaining parameters in their order. The result is
    // compared as a list, so the order of insertion matters throughout.
    const auto style = juce::JSON::parse (page.getBlock (group).getStyleData (preset.style[g]));
    for (const auto& parameter : style["parameters"].getDynamicObject()->getProperties())
    {
        const auto name = parameter.name.toString();
        // Delay times come from the table and not from the style, and of the pitch parameters only
        // PITCH_RANGE is kept.
        if (name.startsWith ("DELAY_TIME") || (group == "pitchEncoder" && name != "PITCH_RANGE"))
            continue;
        // The knob or state entry and the style already make two, so stopping at six keeps the
        // first four robot parameters.
        if (group == "robotEffect" && attributes.size() == 6)
            break;
        attributes.push_back ({ name, StylePreset::valueOf (parameter.value).toString() });
        // The two times belong directly after DELAY_DIV_R, not at the end of the element.
        if (name == "DELAY_DIV_R")
        {
            attributes.push_back ({ "DELAY_TIME_L", juce::String (preset.timeLeft) });
            attributes.push_back ({ "DELAY_TIME_R", juce::String (preset.timeRight) });
        }
    }
    if (group == "echoEncoder")
        attributes.push_back ({ "DELAY_TEMPO", juce::String (preset.tempo) });
    // This one preset carries an extra attribute that is in neither the table nor its style's kept
    // parameters.
    if (group == "pitchEncoder" && juce::String (preset.name) == "PitchDn Echo")
        attributes.push_back ({ "PITCH_SHIFT_THRESHOLD", PresetFile::valueText (-26.0) });
    if (group == "hardtuneEffect" && *preset.hardtuneSource != 0)
        attributes.push_back ({ "HARDTUNE_SOURCE", preset.hardtuneSource });

    // Changed values are applied last and only overwrite entries already in the list, so positions
    // stay as built. For Tank, DELAY_FB_CONTROL becomes 11 with twenty decimals, since the cast to
    // double selects that format and Tank lists nothing as plain.
    for (auto& [name, value] : attributes)
        for (const auto& [changedName, changedValue] : preset.changed)
            if (name == changedName)
                value = std::any_of (preset.plain.begin(), preset.plain.end(),
                                     [&name = name] (const char* plain) { return name == plain; })
                            ? juce::String (changedValue)
                            : PresetFile::valueText ((double) changedValue);
    return attributes;
}
} // namespace

TEST_F (PresetFilesOnThePage, TheBuiltInPresetsHoldTheirTable)
{
    EffectsTab tab;
    for (const auto& preset : builtInPresets)
    {
        // The resource is parsed directly instead of through PresetFile::read, so a mistake in the
        // reader cannot hide a difference in the file.
        auto xml = juce::parseXML (embeddedText (preset.resource));
        ASSERT_NE (xml, nullptr) << preset.resource;
        EXPECT_EQ (xml->getTagName(), juce::String (preset.name).replaceCharacter (' ', '_'));
        EXPECT_EQ (xml->getStringAttribute ("name"), preset.name);
        ASSERT_EQ (xml->getNumChildElements(), 7) << preset.resource;
        for (int g = 0; g < 7; ++g)
        {
            const auto* element = xml->getChildElement (g);
            EXPECT_EQ (element->getTagName(), PresetFile::groupNames()[g]) << preset.resource;
            Attributes actual;
            for (int i = 0; i < element->getNumAttributes(); ++i)
                actual.push_back ({ element->getAttributeName (i), element->getAttributeValue (i) });
            // Comparing the whole lists checks names, values, order and the absence of extra
            // attributes in one step.
            EXPECT_EQ (actual, expectedAttributes (tab.page(), preset, g))
                << preset.resource << " " << PresetFile::groupNames()[g];
        }
    }
}
