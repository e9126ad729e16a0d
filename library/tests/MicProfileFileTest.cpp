/*
 * Checks how a mic profile travels between its file and the model. A profile made from a tree
 * creates its file at once and takes further trees through addTreeAndCopy; one made from a file
 * and a model reads the file and merges its mic values into that model. A save writes the last
 * snapshot, not the live values, which several cases turn on. The tests build trees or write small
 * files, then look at the model, the bytes on disk, the alerts and the exceptions. The table of
 * edge cases shares one fixture, so it calls startAfresh before each case.
 */
#include "MicProfileTestSupport.h"

#include "core/DefaultFiles.h"
#include "core/GuardedXmlReader.h"
#include "core/ModelTree.h"
#include "device/control/ControlTables.h"
#include "device/transport/BusConfig.h"
#include "library/LegacyMicSettings.h"
#include "library/MicProfile.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <functional>
#include <iostream>
#include <stdexcept>

namespace
{
// A namespace-scope reference, so the environment is requested while statics are initialised,
// ahead of the tests.
const auto& micProfileFileEnvironment = programEnvironment<JuceTestEnvironment>();

// The position of a name here is the column of its values in the table below, so the two must be
// changed together.
const char* const builtInNames[] { "Ravix - Condenser",      "Ravix - Dynamic",      "Ravix - Headset",
                                   "Ravix mini - Condenser", "Ravix mini - Dynamic", "Ravix mini - Headset" };

// One attribute of the built-in profiles with its value in each. The order of the rows counts too:
// within one tree it has to be the order in the file.
struct BuiltInRow
{
    const char* tree;
    const char* attribute;
    double values[6]; // in the order of builtInNames
};

// The built-in mic profiles as they must be, in the order their attributes stand.
const BuiltInRow builtInRows[] {
    { "dspTree", "MIC_EQ_31.5HZ_GAIN", { -9, -9, -9, -9, -9, -9 } },
    { "dspTree", "MIC_EQ_63HZ_GAIN", { 2, 2, 7, 2, 2, 7 } },
    { "dspTree", "MIC_EQ_125HZ_GAIN", { 2, 2, 6, 2, 2, 6 } },
    { "dspTree", "MIC_EQ_250HZ_GAIN", { -1, -2, -1, -2, -1, -1 } },
    { "dspTree", "MIC_EQ_500HZ_GAIN", { -2, -2, -1, -2, -2, -1 } },
    { "dspTree", "MIC_EQ_1KHZ_GAIN", { -1, -2, -1, -2, -1, -1 } },
    { "dspTree", "MIC_EQ_2KHZ_GAIN", { 0, 0, 0, 0, 0, 0 } },
    { "dspTree", "MIC_EQ_4KHZ_GAIN", { 1, 1, 1, 1, 1, 1 } },
    { "dspTree", "MIC_EQ_8KHZ_GAIN", { 2, 2, 2, 2, 2, 2 } },
    { "dspTree", "MIC_EQ_16KHZ_GAIN", { 2, 3, 3, 3, 2, 3 } },
    { "dspTree", "MIC_EQ_31.5HZ_F", { 30, 30, 30, 30, 30, 30 } },
    { "dspTree", "MIC_EQ_63HZ_F", { 115.5, 100, 120, 100, 115.5, 120 } },
    { "dspTree", "MIC_EQ_125HZ_F", { 169.5, 207, 219, 207, 169.5, 219 } },
    { "dspTree", "MIC_EQ_250HZ_F", { 273, 300, 300, 300, 273, 300 } },
    { "dspTree", "MIC_EQ_500HZ_F", { 500, 600, 400, 600, 500, 400 } },
    { "dspTree", "MIC_EQ_1KHZ_F", { 900, 1100, 700, 1100, 900, 700 } },
    { "dspTree", "MIC_EQ_2KHZ_F", { 1500, 2000, 1500, 2000, 1500, 1500 } },
    { "dspTree", "MIC_EQ_4KHZ_F", { 4200, 4000, 4500, 4000, 4200, 4500 } },
    { "dspTree", "MIC_EQ_8KHZ_F", { 10100, 8000, 9000, 8000, 10100, 9000 } },
    { "dspTree", "MIC_EQ_16KHZ_F", { 13000, 16000, 12700, 16000, 13000, 12700 } },
    { "dspTree", "MIC_DEESS_AMOUNT", { 40, 25, 40, 25, 40, 40 } },
    { "dspTree", "MIC_COMP_THRESHOLD", { -15, -15, -15, -23, -23, -20 } },
    { "dspTree", "MIC_COMP_RATIO", { 11, 11, 11, 11, 11, 11 } },
    { "dspTree", "MIC_COMP_ATTACK", { 0, 0, 0, 0, 0, 0 } },
    { "dspTree", "MIC_COMP_RELEASE", { 9, 9, 9, 9, 9, 9 } },
    { "dspTree", "MIC_COMP_MAKEUPGAIN", { 11, 11, 11, 9, 9, 8 } },
    { "dspTree", "MIC_GATE_MACRO_AMOUNT", { 15, 15, 15, 15, 15, 15 } },
    { "dspTree", "MIC_GATE_THRESOLD", { -50, -50, -50, -50, -50, -50 } },
    { "dspTree", "MIC_GATE_ATTACK", { 0, 0, 0, 0, 0, 0 } },
    { "dspTree", "MIC_GATE_RELEASE", { 9, 9, 9, 9, 9, 9 } },
    { "dspTree", "MIC_GATE_ENABLE", { 1, 1, 1, 1, 1, 1 } },
    { "dspTree", "MIC_GATE_ATTEN", { 80, 80, 80, 80, 80, 80 } },
    { "dspTree", "MIC_MINI_EQ_90HZ_GAIN", { -9, -9, -9, -9, -9, -9 } },
    { "dspTree", "MIC_MINI_EQ_250HZ_GAIN", { 2, 2, 2, 3, 2, 8 } },
    { "dspTree", "MIC_MINI_EQ_500HZ_GAIN", { -3, -3, -3, -2, -3, -2 } },
    { "dspTree", "MIC_MINI_EQ_1KHZ_GAIN", { -2, -2, -2, -2, -2, -1 } },
    { "dspTree", "MIC_MINI_EQ_3KHZ_GAIN", { 2, 2, 2, 1, -1, -1 } },
    { "dspTree", "MIC_MINI_EQ_8KHZ_GAIN", { 3, 3, 3, 2, 2, 2 } },
    { "dspTree", "MIC_MINI_EQ_90HZ_F", { 30, 30, 30, 30, 30, 30 } },
    { "dspTree", "MIC_MINI_EQ_250HZ_F", { 120, 120, 120, 148, 152, 124 } },
    { "dspTree", "MIC_MINI_EQ_500HZ_F", { 500, 500, 500, 563, 496, 538 } },
    { "dspTree", "MIC_MINI_EQ_1KHZ_F", { 1000, 1000, 1000, 1300, 1500, 1500 } },
    { "dspTree", "MIC_MINI_EQ_3KHZ_F", { 4400, 4400, 4400, 3800, 2600, 3300 } },
    { "dspTree", "MIC_MINI_EQ_8KHZ_F", { 12000, 12000, 12000, 12000, 8200, 12200 } },
    { "dspTree", "MIC_COMP_SELECT", { 1, 1, 1, 1, 1, 1 } },
    { "setupTree", "MIC_TYPE", { 1, 0, 2, 1, 0, 2 } },
    { "setupTree", "DYNAMIC_MIC_GAIN", { 3276800, 2949120, 2686976, 2686976, 3276800, 2686976 } },
    { "setupTree", "CONDENSER_MIC_GAIN", { 1966080, 1966080, 1966080, 2293760, 1966080, 1966080 } },
    { "setupTree", "TRS_MIC_GAIN", { 1703936, 1703936, 1310720, 2031616, 2031616, 1638400 } },
    { "micProfileUI", "eqAdvanced", { 0, 0, 0, 0, 0, 0 } },
    { "micProfileUI", "compAdvanced", { 0, 0, 0, 0, 0, 0 } },
    { "micProfileUI", "gateAdvanced", { 0, 0, 0, 0, 0, 0 } },
    { "micProfileUI", "eqFineTuneEnabled", { 1, 1, 1, 1, 1, 1 } },
};

// Gives the content as it lies on disk, line ends included, because the layout checks compare CR
// LF exactly. A file that cannot be read gives an empty text, which then fails the comparison.
juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}

// Counts setting changes: "isMicProfileDirty" is written when the flag turns, not per change.
struct SettingChanges : UserSettings::Listener
{
    // Registered for just the life of the object, so a case counts the changes between its
    // construction and the end of its scope.
    SettingChanges() { UserSettings::addListener (this); }
    ~SettingChanges() override { UserSettings::removeListener (this); }
    void userSettingsChanged() override { ++count; }
    int count = 0;
};

// Gives each test a model of its own and an empty folder; the profiles a test makes work on this
// model.
class MicProfileFile : public MicProfileTest
{
protected:
    void SetUp() override
    {
        // The base goes first, since startAfresh uses its folders and its lists of alerts.
        MicProfileTest::SetUp();
        startAfresh();
    }

    // A model with a few mic values and a mixer level, no files and no alerts.
    void startAfresh()
    {
        model = makeModel();
        auto dsp = model->getChildWithName (Ids::dspTree);
        // These two values are the yardstick of the tests with unusable numbers: a refused value
        // shows as the 9 or the -15 still standing.
        dsp.setProperty (Ids::MIC_COMP_RATIO, 9, nullptr);
        dsp.setProperty (Ids::MIC_COMP_THRESHOLD, -15, nullptr);
        // A tree that is no part of a mic profile. Its 100 shows whether loading a profile reaches
        // further than it may.
        auto mixer = model->getOrCreateChildWithName ("mixerTree", nullptr);
        mixer.setProperty ("micLevel", 100, nullptr);
        // Files of the case before would otherwise be found again under the same names.
        folder.deleteRecursively();
        base.getChildFile ("blocker").deleteFile();
        // The rename case puts a profile here, outside the profiles folder, so deleting the folder
        // alone would not remove it.
        base.getChildFile ("Elsewhere").deleteRecursively();
        // The setting belongs to the program and not to the model, so a dirty profile of one case
        // would still show in the next.
        UserSettings::get().removeValue (SettingKeys::isMicProfileDirty);
        alerts.clear();
        alertMessages.clear();
    }

    // Looked up at each call because startAfresh replaces the model. A ValueTree is a handle to
    // shared data, so writing to the returned copy changes the model itself.
    juce::ValueTree dsp() { return model->getChildWithName (Ids::dspTree); }
    juce::ValueTree setup() { return model->getChildWithName (Ids::setupTree); }

    std::shared_ptr<juce::ValueTree> model;
};
} // namespace

// Compares in both directions: each row of the table must be in the file at its place, and the
// file may hold nothing beyond the table.
TEST_F (MicProfileFile, BuiltInProfilesWrittenAtFirstStartEqualTheTable)
{
    DefaultFiles::writeDefaultMicProfiles (getMicProfilesFolder());
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (", ");
    // The column picks both the file and the value of each row, so column 2 reads "Ravix -
    // Headset" and expects, for example, 7 at 63 Hz.
    for (int column = 0; column < 6; ++column)
    {
        const auto file = folder.getChildFile (juce::String (builtInNames[column]) + MicProfile::extension);
        SCOPED_TRACE (file.getFileName());
        const auto text = readBytes (file);
        // Checked on the raw text, because parsing drops the declaration, the empty line and the
        // line ends.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MicProfileTree>\r\n"));

        const auto root = juce::parseXML (text);
        ASSERT_NE (root, nullptr);
        ASSERT_TRUE (root->hasTagName ("MicProfileTree"));
        juce::StringArray elements;
        for (auto* child : root->getChildIterator())
            elements.add (child->getTagName());
        // Comparing whole arrays holds the order of the elements and rules out additional ones.
        EXPECT_EQ (elements, juce::StringArray ("dspTreeMicProfile", "setupTreeMicProfile", "micProfileUIMicProfile"));

        for (const auto* element : { "dspTree", "setupTree", "micProfileUI" })
        {
            // An element is named after its model tree with "MicProfile" appended, so "dspTree" is
            // stored as "dspTreeMicProfile".
            const auto* child = root->getChildByName (juce::String (element) + "MicProfile");
            ASSERT_NE (child, nullptr) << element;
            // Counts just the rows of this tree, which makes it the index of the attribute
            // expected next.
            int attribute = 0;
            for (const auto& row : builtInRows)
            {
                // One side is a juce::String, so the characters are compared; two plain char
                // pointers would compare addresses.
                if (juce::String (row.tree) != element)
                    continue;
                // Stops at a missing attribute before the index runs past the end.
                ASSERT_LT (attribute, child->getNumAttributes()) << row.attribute << " missing";
                EXPECT_EQ (child->getAttributeName (attribute), row.attribute) << "attribute order";
                // Compared as numbers, so how the file spells a value does not matter here.
                EXPECT_DOUBLE_EQ (child->getAttributeValue (attribute).getDoubleValue(), row.values[column])
                    << row.attribute;
                ++attribute;
            }
            // The counter ends at the number of rows for this tree, 4 for "setupTree", so one
            // attribute more in the file makes the two differ.
            EXPECT_EQ (attribute, child->getNumAttributes()) << element << " holds more than the table";
        }
    }
}

// Writes three trees, compares the file byte for byte, then loads it into another model to show
// that the layout costs no value.
TEST_F (MicProfileFile, NewProfileFileHasThePinnedLayoutAndRoundTrips)
{
    auto dspTree = dsp();
    // Both values have a fraction, which shows how the file spells numbers that are not whole.
    dspTree.setProperty ("MIC_EQ_31.5HZ_F", 31.5, nullptr);
    dspTree.setProperty ("MIC_EQ_63HZ_F", 115.5, nullptr);
    setup().setProperty (Ids::MIC_TYPE, 1, nullptr);
    setup().setProperty (Ids::DYNAMIC_MIC_GAIN, 2686976, nullptr);
    // Not attached to the model, so its values reach the file through the profile alone.
    juce::ValueTree view (Ids::micProfileUI);
    view.setProperty (Ids::eqAdvanced, false, nullptr);

    const auto file = folder.getChildFile ("Studio.ravixMicProfile");
    MicProfile profile (dsp(), file);
    EXPECT_TRUE (file.existsAsFile()) << "created at once";
    // The profile starts with the tree given to its constructor; the others are added by hand and
    // follow in the order of the calls.
    EXPECT_TRUE (profile.addTreeAndCopy (setup()));
    EXPECT_TRUE (profile.addTreeAndCopy (view));
    EXPECT_FALSE (profile.addTreeAndCopy (setup())) << "a tree is added once";
    ASSERT_TRUE (profile.save (true));

    // Values in the framework's shortest form; the layout is the writer's: declaration, empty
    // line, CR LF, two-space indent, a new line aligned under the first attribute once the
    // attributes of a line are longer than 60 characters.
    EXPECT_EQ (readBytes (file),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<MicProfileTree>\r\n"
               "  <dspTreeMicProfile MIC_COMP_RATIO=\"9\" MIC_COMP_THRESHOLD=\"-15\" MIC_EQ_31.5HZ_F=\"31.5\"\r\n"
               "                     MIC_EQ_63HZ_F=\"115.5\"/>\r\n"
               "  <setupTreeMicProfile MIC_TYPE=\"1\" DYNAMIC_MIC_GAIN=\"2686976\"/>\r\n"
               "  <micProfileUIMicProfile eqAdvanced=\"0\"/>\r\n"
               "</MicProfileTree>\r\n");

    // A fresh model, so that the values found in it can have come from the file and not from the
    // trees that were saved.
    auto other = makeModel();
    MicProfile loaded (file, *other);
    // The ids are the names of the model trees, without the ending the elements carry in the file.
    EXPECT_EQ (loaded.getTreeIds(), juce::Array<juce::Identifier> (Ids::dspTree, Ids::setupTree, Ids::micProfileUI));
    for (const auto& tree : { dsp(), setup() })
    {
        const auto copy = other->getChildWithName (tree.getType());
        // Checked before the loop, as a property too many in the copy would not show when going
        // through the original's names.
        ASSERT_EQ (copy.getNumProperties(), tree.getNumProperties()) << tree.getType().toString();
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            EXPECT_EQ (copy.getPropertyName (i), name);
            // The casts compare number with number, whichever type the two sides hold after the
            // way through text.
            EXPECT_DOUBLE_EQ ((double) copy[name], (double) tree[name]) << name.toString();
        }
    }
    // Read from the profile and not from the model; the false that went in comes back as 0.
    EXPECT_EQ ((int) loaded.getChildTreeByName (Ids::micProfileUI)[Ids::eqAdvanced], 0);
}

// What a profile does with its file and the model, one case per behaviour that has bitten.
TEST_F (MicProfileFile, EdgeCases)
{
    const auto header = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");
    // The cases are lambdas that run later, inside the loop, on whatever model the fixture holds
    // by then.
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] {
        { "a file name holding the extension twice loads with the name before the first one",
          [&] {
        // The name is cut at the first extension, giving "Live", and the file name is put together
        // from that. The file itself keeps its doubled extension, so the name shown and the path
        // differ.
        const auto file = writeProfile (folder.getChildFile ("Live.ravixMicProfile.ravixMicProfile"),
                                        "MIC_COMP_RATIO=\"4\"");
        MicProfile profile (file, *model);
        EXPECT_EQ (profile.getName(), "Live");
        EXPECT_EQ (profile.getFileName(), "Live.ravixMicProfile");
        EXPECT_EQ (profile.getFile(), file);
         } },
        { "children in the order setupTree, dspTree: the dspTree child is the second",
          [&] {
        const auto file = writeText (folder.getChildFile ("Swapped.ravixMicProfile"),
                                     header
                                         + "<MicProfileTree><setupTreeMicProfile MIC_TYPE=\"2\"/>"
                                           "<dspTreeMicProfile MIC_COMP_RATIO=\"3\"/></MicProfileTree>");
        MicProfile profile (file, *model);
        // The child is found by its id, not by its place; taking the first child for the dspTree
        // would read the microphone type's element here.
        EXPECT_EQ (profile.getRoot().indexOf (profile.getChildTreeByName (Ids::dspTree)), 1);
        EXPECT_EQ (profile.getChildTreeByName (Ids::dspTree)[Ids::MIC_COMP_RATIO].toString(), "3");
        EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "3");
        EXPECT_EQ (setup()[Ids::MIC_TYPE].toString(), "2");
         } },
        { "children for other model trees are kept and written back, never merged",
          [&] {
        const auto file = writeText (
            folder.getChildFile ("Shared.ravixMicProfile"),
            header
                + "<MicProfileTree><dspTreeMicProfile MIC_COMP_RATIO=\"5\"/>"
                  "<mixerTreeMicProfile micLevel=\"0\"/><browserPreviewTreeMicProfile file=\"/x.wav\"/>"
                  "</MicProfileTree>");
        MicProfile profile (file, *model);
        EXPECT_EQ (dsp()[Ids::MIC_COMP_RATIO].toString(), "5");
        // The file says 0, and merging it would silence a mixer level the user never touched in
        // the profile.
        EXPECT_EQ ((int) model->getChildWithName ("mixerTree")["micLevel"], 100) << "mixer levels stay";
        // The model had no such tree, and loading must not add one either.
        EXPECT_FALSE (model->getChildWithName ("browserPreviewTree").isValid());
        EXPECT_EQ (profile.getTreeIds(),
                   juce::Array<juce::Identifier> (Ids::dspTree, "mixerTree", "browserPreviewTree"));
        // Renews the snapshot first, so the children checked below have gone through it as well as
        // through the save.
        profile.refreshSnapshot();
        ASSERT_TRUE (profile.save (true));
        const auto written = juce::parseXML (file);
        ASSERT_NE (written, nullptr);
        const auto* mixer = written->getChildByName ("mixerTreeMicProfile");
        ASSERT_NE (mixer, nullptr);
        EXPECT_EQ (mixer->getStringAttribute ("micLevel"), "0");
        EXPECT_NE (written->getChildByName ("browserPreviewTreeMicProfile"), nullptr);
         } },
        { "copyProperty with the value held stays clean",
          [&] {
        MicProfile profile (dsp(), folder.getChildFile ("Held.ravixMicProfile"));
        // True means that the profile has such a tree and property to hold the value, not that
        // anything changed: 9 was there before.
        EXPECT_TRUE (profile.copyProperty (Ids::dspTree, Ids::MIC_COMP_RATIO, 9));
        EXPECT_FALSE (profile.isDirty());
        EXPECT_FALSE (isDirtySetting());
        // The profile was made from the dspTree alone, so there is nowhere to put a microphone
        // type. The call reports false and leaves the profile clean.
        EXPECT_FALSE (profile.copyProperty (Ids::setupTree, Ids::MIC_TYPE, 1)) << "no such child";
        EXPECT_FALSE (profile.isDirty());
         } },
        { "save (false) on a clean profile writes nothing; save (true) writes",
          [&] {
        const auto file = writeProfile (folder.getChildFile ("Clean.ravixMicProfile"), "MIC_COMP_RATIO=\"4\"");
        MicProfile profile (file, *model);
        // Text that no save would produce, so that any write to the file shows.
        file.replaceWithText ("left alone");
        // Having nothing to write counts as success.
        EXPECT_TRUE (profile.save (false));
        EXPECT_EQ (file.loadFileAsString(), "left alone");
        // The forced save does not look at what the file holds; it replaces the foreign text with
        // the profile's 4.
        EXPECT_TRUE (profile.save (true));
        EXPECT_EQ (juce::parseXML (file)->getChildByName ("dspTreeMicProfile")->getStringAttribute ("MIC_COMP_RATIO"),
                   "4");
         } },
        { "a save without refreshSnapshot writes the last snapshot",
          [&] {
        const auto file = writeProfile (folder.getChildFile ("Snap.ravixMicProfile"), "MIC_COMP_RATIO=\"4\"");
        MicProfile profile (file, *model);
        // Changes the live value to 7, while the snapshot taken at loading still says 4.
        profile.copyProperty (Ids::dspTree, Ids::MIC_COMP_RATIO, 7);
        ASSERT_TRUE (profile.isDirty());
        EXPECT_TRUE (profile.save (false));
        // The save clears the flag although the 7 is not in the file. Callers therefore have to
        // refresh the snapshot before they save a change.
        EXPECT_FALSE (profile.isDirty());
        const auto ratio = [&file] {
            return juce::parseXML (file)->getChildByName ("dspTreeMicProfile")->getStringAttribute ("MIC_COMP_RATIO");
        };
        EXPECT_EQ (ratio(), "4");
        // Now the snapshot holds the 7. The save after it must be forced, because the profile
        // already counts as clean.
        profile.refreshSnapshot();
        EXPECT_TRUE (profile.save (true));
        EXPECT_EQ (ratio(), "7");
         } },
        { "renaming a profile outside the folder moves it into the folder",
          [&] {
        const auto outside = writeProfile (base.getChildFile ("Elsewhere/Out.ravixMicProfile"), "MIC_COMP_RATIO=\"4\"");
        MicProfile profile (outside, *model);
        // A rename builds its target in the profiles folder, so for a profile loaded from
        // elsewhere it is a move as well.
        ASSERT_TRUE (profile.rename ("Moved"));
        const auto target = folder.getChildFile ("Moved.ravixMicProfile");
        EXPECT_TRUE (target.existsAsFile());
        // The old place is empty afterwards: the file was moved and not copied.
        EXPECT_FALSE (outside.exists());
        EXPECT_EQ (profile.getFile(), target);
        EXPECT_EQ (profile.getLocation(), target);
        EXPECT_EQ (profile.getFileName(), "Moved.ravixMicProfile");
         } },
        { "a name that is no plain file name is refused and the file stays",
          [&] {
        const auto file = writeProfile (folder.getChildFile ("Keep.ravixMicProfile"), "MIC_COMP_RATIO=\"4\"");
        MicProfile profile (file, *model);
        // Four ways of not being a plain file name: a character file names may not hold, a step
        // out of the folder, a path below it, and nothing at all.
        for (const auto* name : { "What?", "../Up", "a/b", "" })
        {
            EXPECT_FALSE (profile.rename (name)) << name;
            EXPECT_TRUE (file.existsAsFile());
            // The profile must go on pointing at its old file, or the next save would write
            // somewhere else.
            EXPECT_EQ (profile.getFile(), file);
        }
        // One alert for each refused name.
        EXPECT_EQ (alerts.size(), 4);
        EXPECT_TRUE (alerts.contains ("Error Renaming Mic Profile"));
         } },
        { "\"isMicProfileDirty\" is written once for a series of changes",
          [&] {
        MicProfile profile (dsp(), folder.getChildFile ("Series.ravixMicProfile"));
        // Comes after the profile, so a setting written while the profile is made does not count.
        SettingChanges changes;
        for (int ratio : { 3, 4, 5, 6 })
            profile.copyProperty (Ids::dspTree, Ids::MIC_COMP_RATIO, ratio);
        EXPECT_TRUE (isDirtySetting());
        // The model starts at 9, so the 3 turns the flag on; 4, 5 and 6 find it on already and
        // write nothing.
        EXPECT_EQ (changes.count, 1);
         } },
        { "a failed save keeps the profile dirty",
          [&] {
        // Made in memory because the constructor that creates the file would throw here, and the
        // save could not be tried.
        auto profile = MicProfile::inMemory (dsp(), unwritableFolder().getChildFile ("Lost.ravixMicProfile"));
        profile->copyProperty (Ids::dspTree, Ids::MIC_COMP_RATIO, 2);
        profile->refreshSnapshot();
        // The change and the fresh snapshot make this a real attempt to write, not the early
        // success of a clean profile.
        EXPECT_FALSE (profile->save (false));
        // Still dirty, so the change is not taken for saved and the user can try again.
        EXPECT_TRUE (profile->isDirty());
        EXPECT_EQ (alerts, juce::StringArray ("Error Saving Mic Profile!"));
         } },
        { "a new profile whose file cannot be created throws the creation error",
          [&] {
        try
        {
            MicProfile profile (dsp(), unwritableFolder().getChildFile ("New.ravixMicProfile"));
            // Reached when the constructor does not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        }
        catch (const std::exception& e)
        {
            // Compares the text with its spelling as it stands, so changing the message means
            // changing it here too.
            EXPECT_STREQ (e.what(), "An error occured while creating a file");
        }
        EXPECT_EQ (alerts, juce::StringArray ("Error Creating Mic Profile File!"));
         } },
        };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Replaces the model and empties the folder before the case runs; the lambdas reach the
        // new model through the fixture.
        startAfresh();
        c.run();
    }
}

// A file that is no mic profile is refused before anything reaches the model.
TEST_F (MicProfileFile, UnusableFilesLeaveTheModelUntouched)
{
    struct Case
    {
        const char* content;
        // Two kinds of refusal: text that is no XML raises "Parsing Error", while sound XML with
        // another root element raises "Incompatible Profile".
        const char* alert;
        const char* messagePart;
    };
    // The first file breaks off inside its element but already names a ratio of 2, which must not
    // reach the model.
    const Case cases[] {
        { "<MicProfileTree><dspTreeMicProfile MIC_COMP_RATIO=\"2\"", "Parsing Error", "Error: it is not valid XML" },
        { "", "Parsing Error", "Error: " },
        { "<ProfileTree><dspTreeMicProfile MIC_COMP_RATIO=\"2\"/></ProfileTree>", "Incompatible Profile",
          "not a valid mic profile" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content);
        // The cases share one model and one file name, so the alerts are cleared by hand in place
        // of a fresh start.
        alerts.clear();
        alertMessages.clear();
        // A deep copy is needed; a plain copy of the handle would follow each change and compare
        // equal whatever happened.
        const auto before = model->createCopy();
        const auto file = writeText (folder.getChildFile ("Broken.ravixMicProfile"), c.content);
        try
        {
            MicProfile profile (file, *model);
            ADD_FAILURE() << "loaded";
        }
        catch (const CorruptedMicProfileException& e)
        {
            // The exception names the file, and its message is the same for each kind of refusal;
            // what was wrong in detail goes to the alert.
            EXPECT_EQ (e.subject, "Broken.ravixMicProfile");
            EXPECT_EQ (e.message, "Corrupted or erroneous mic profile was loaded");
        }
        // Compares the whole model, so a value written before the refusal would show wherever it
        // landed.
        EXPECT_TRUE (model->isEquivalentTo (before));
        EXPECT_EQ (alerts, juce::StringArray (c.alert));
        EXPECT_TRUE (alertMessages.joinIntoString ("").contains (c.messagePart)) << alertMessages[0];
    }
}

TEST_F (MicProfileFile, NumbersThatAreNotFiniteLeaveTheModelsValue)
{
    // At every start the mic page's sliders looped on NaN, and the app could never be quit.
    const auto file = writeProfile (folder.getChildFile ("Odd.ravixMicProfile"),
                                    "MIC_COMP_RATIO=\"nan\" MIC_COMP_THRESHOLD=\"-1e999\" MIC_COMP_ATTACK=\"3\"",
                                    "MIC_TYPE=\"inf\"");
    // Gives the model a value to keep, against the "inf" in the file.
    setup().setProperty (Ids::MIC_TYPE, 1, nullptr);
    MicProfile profile (file, *model);
    EXPECT_EQ ((int) dsp()[Ids::MIC_COMP_RATIO], 9);
    // The text "-1e999" is beyond the range of a double and becomes minus infinity, so it is
    // refused like the plain "nan" and "inf".
    EXPECT_EQ ((int) dsp()[Ids::MIC_COMP_THRESHOLD], -15);
    // Values are refused one by one: the usable 3 next to them still arrives.
    EXPECT_EQ (dsp()[Ids::MIC_COMP_ATTACK].toString(), "3");
    EXPECT_EQ ((int) setup()[Ids::MIC_TYPE], 1);
    // The profile loads without telling the user, unlike the files refused as a whole.
    EXPECT_TRUE (alerts.isEmpty());
}

TEST_F (MicProfileFile, ExponentsPastAnIntLeaveTheModelsValue)
{
    // The framework's reader adds an exponent's digits up in an int: these read as 1 and 0 before,
    // kept as finite, after undefined behaviour.
    const auto file = writeProfile (folder.getChildFile ("Huge.ravixMicProfile"),
                                    "MIC_COMP_RATIO=\"1E4294967296\" MIC_COMP_THRESHOLD=\"1E2147483648\" "
                                    "MIC_COMP_ATTACK=\"1E9999999999\"",
                                    "MIC_TYPE=\"2\" huge=\"1E9999999999\"");
    // Held as text on purpose: a number written as text in the model is protected like a real one.
    dsp().setProperty (Ids::MIC_COMP_ATTACK, "7", nullptr);
    setup().setProperty (Ids::MIC_TYPE, 1, nullptr);
    MicProfile profile (file, *model);
    // 4294967296 is two to the power of 32 and wraps to an exponent of 0, hence the 1. One past
    // the largest int wraps to a negative exponent, hence the 0. Both results are finite, so
    // looking at the parsed number cannot catch them; the text has to be examined.
    EXPECT_EQ ((int) dsp()[Ids::MIC_COMP_RATIO], 9);
    EXPECT_EQ ((int) dsp()[Ids::MIC_COMP_THRESHOLD], -15);
    EXPECT_EQ (dsp()[Ids::MIC_COMP_ATTACK].toString(), "7");
    // An ordinary value in the same element is taken over, so one bad number does not cost its
    // neighbours.
    EXPECT_EQ (setup()[Ids::MIC_TYPE].toString(), "2");
    // What the model holds no number for stays as written.
    EXPECT_EQ (setup()["huge"].toString(), "1E9999999999");
    EXPECT_TRUE (alerts.isEmpty());
}

// The file is well-formed and has the right root, so it is the sheer number of attributes that
// gets it refused, and the alert is the one for a wrong kind of file.
TEST_F (MicProfileFile, AnElementOfThousandsOfAttributesIsRefusedAsIncompatible)
{
    juce::String many;
    // The names run from A0 to A4999 and differ from each other, as repeating an attribute would
    // break the XML and test something else.
    for (int i = 0; i < 5000; ++i)
        many << "A" << i << "=\"1\" ";
    const auto file = writeProfile (folder.getChildFile ("Wide.ravixMicProfile"), many);
    const auto before = model->createCopy();
    // The profile is a temporary; its constructor has to throw, before anything is merged.
    EXPECT_THROW (MicProfile (file, *model), CorruptedMicProfileException);
    EXPECT_TRUE (model->isEquivalentTo (before));
    EXPECT_EQ (alerts, juce::StringArray ("Incompatible Profile"));
}

// The counterpart of the test above: the limits that keep absurd files out must leave ample room
// for the largest profile a user can really get.
TEST_F (MicProfileFile, TheLargestMicProfileTheProgramMakesLoadsAgain)
{
    // A mic profile holds the three mic trees' properties, all numbers: every parameter the device
    // takes, the equaliser rows of both models, the mixer page's switches and the gain setup's
    // meter. Each value is as long as a number the model holds can be written.
    const juce::String longest ("-12345.678901234567");
    auto dspTree = dsp();
    // Run for both models on the same tree, so that it ends up with the properties of either. A
    // property they share is set again and not added twice.
    for (const auto productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
        LegacyMicSettings::giveInitialValues (dspTree, UserSettings::get(), productId);
    for (const auto& row : ControlTables::parameterDefaults())
        dspTree.setProperty (row.name, longest, nullptr);
    for (const auto& name : { Ids::MIC_SUBMIX_BOOL, Ids::BLEEP_LEVEL })
        dspTree.setProperty (name, longest, nullptr);
    // By now the tree has all its names, and this pass gives each the long text. It replaces
    // values and adds none, so the count and the indices stay put while it runs.
    for (int i = 0; i < dspTree.getNumProperties(); ++i)
        dspTree.setProperty (dspTree.getPropertyName (i), longest, nullptr);
    auto setupTree = setup();
    LegacyMicSettings::giveInitialValues (setupTree, UserSettings::get(), kelva::dice::kProductIdFull);
    for (const auto& name : { Ids::pollMeterLevel, Ids::micMeterLevel })
        setupTree.setProperty (name, longest, nullptr);
    for (int i = 0; i < setupTree.getNumProperties(); ++i)
        setupTree.setProperty (setupTree.getPropertyName (i), longest, nullptr);
    // Built apart from the model and left with its initial values; its copy is compared at the
    // end.
    juce::ValueTree view (Ids::micProfileUI);
    LegacyMicSettings::giveInitialValues (view, UserSettings::get(), kelva::dice::kProductIdFull);

    // The longest name a file system takes.
    const auto file = folder.getChildFile (juce::String::repeatedString ("m", 255 - MicProfile::extension.length())
                                           + MicProfile::extension);
    {
        // The inner scope ends the profile before the file is measured and read again.
        MicProfile profile (dspTree, file);
        ASSERT_TRUE (profile.addTreeAndCopy (setupTree));
        ASSERT_TRUE (profile.addTreeAndCopy (view));
        ASSERT_TRUE (profile.save (true));
    }
    const auto bytes = file.getSize();
    // Recorded in the test results as well as printed, so that growth can be noticed before it
    // reaches a limit.
    RecordProperty ("micProfileBytes", (int) bytes);
    std::cout << "the largest mic profile: " << bytes << " bytes, " << dspTree.getNumProperties()
              << " properties in its largest element" << std::endl;
    // Asks for a tenfold margin in bytes, and the next line for the same in attributes. New
    // parameters thus fail here long before users could save a profile that no longer loads.
    EXPECT_LT (bytes * 10, GuardedXmlReader::Limits {}.maxBytes);
    EXPECT_LT (dspTree.getNumProperties() * 10, ModelTree::maxAttributesPerElement);

    auto other = makeModel();
    MicProfile loaded (file, *other);
    // An alert would mean that one of the guards took this profile for a broken one.
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString (", ");
    for (const auto& tree : { dspTree, setupTree })
    {
        const auto copy = other->getChildWithName (tree.getType());
        ASSERT_EQ (copy.getNumProperties(), tree.getNumProperties()) << tree.getType().toString();
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            // Compared as text, so that not one digit of the long values may be lost or rounded.
            EXPECT_EQ (copy[name].toString(), tree[name].toString()) << name.toString();
        }
    }
    // The display settings are not looked up in the model but taken out of the profile through
    // applyToTree, into an empty tree of the same type.
    juce::ValueTree viewAfter (Ids::micProfileUI);
    loaded.applyToTree (viewAfter);
    EXPECT_TRUE (viewAfter.isEquivalentTo (view));
}
