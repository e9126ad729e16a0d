// What the program writes, it reads back: generated models (values of every kind, texts that read
// like numbers, stacks of the largest size the program makes) saved as a profile, a mic profile,
// the sample table, the key bindings and the settings, then loaded again, give the same model.
#include "PropertySupport.h"

#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/UserSettings.h"
#include "library/BrowserComponent.h"
#include "library/LibraryAlerts.h"
#include "library/MicProfile.h"
#include "library/ProfileMerge.h"
#include "sampler/JsonTable.h"
#include "sampler/SampleManager.h"
#include "system/KeyBindingsFile.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace
{
// One home for the whole program: the settings, the sample table and the key bindings live there.
// Set up before the framework and taken away after it, whose shutdown still saves the sample table.
class HomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        // As the first start leaves it: the sample table is written there.
        getAppDataFolder().createDirectory();
        // An alert that reaches this handler becomes a test failure with its title and message, so
        // a save or load that complains cannot pass.
        LibraryAlerts::setHandler ([] (const juce::String& title, const juce::String& message) {
            ADD_FAILURE() << "alert: " << title << ": " << message;
        });
    }
    void TearDown() override
    {
        LibraryAlerts::setHandler ({});
        // Destroying the home closes settings that are still open and then deletes the folder with
        // everything the tests wrote.
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
};

// googletest sets environments up in the order they were added and tears them down in reverse, so
// the home has to be asked for before the framework's environment.
auto& homeEnvironment = programEnvironment<HomeEnvironment>();
const auto& roundTripEnvironment = programEnvironment<JuceTestEnvironment>();

// The most tracks the sampler page lets one stack hold.
constexpr int largestStack = ModelTree::maxTracksPerStack;

// Valid only between SetUp and TearDown of the environment, as the pointer is empty outside them.
TemporaryHome& home()
{
    return *homeEnvironment.home;
}

// Empties the folder on each call, so that files of the previous generated case cannot stand in
// for ones this case failed to write. A second call with the same name within a case would delete
// what that case has saved.
juce::File freshFolder (const juce::String& name)
{
    auto folder = home().getFolder().getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// The first difference between two trees, their properties compared as the texts they are
// written as; empty when they are the same.
juce::String difference (const juce::ValueTree& expected, const juce::ValueTree& actual, const juce::String& path = {})
{
    // The path grows with each level of the recursion, so the message names the exact place. A
    // child that was not found arrives here as an invalid tree and is reported as missing.
    const auto here = path + "/" + expected.getType().toString();
    if (! actual.isValid())
        return here + " is missing";
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto property = expected.getPropertyName (i);
        if (! actual.hasProperty (property))
            return here + "." + property.toString() + " is missing";
        // Comparing texts lets a value change its type on the way through a file: the number 1 and
        // the text "1" count as equal.
        if (actual[property].toString() != expected[property].toString())
            return here + "." + property.toString() + " is \"" + actual[property].toString() + "\", not \""
                   + expected[property].toString() + "\"";
    }
    // Every expected property has been found by now, so a different count means that the actual
    // tree holds extra ones.
    if (actual.getNumProperties() != expected.getNumProperties())
        return here + " holds " + juce::String (actual.getNumProperties()) + " properties, not "
               + juce::String (expected.getNumProperties());
    // Children are matched by type and not by position, so their order does not matter, but a type
    // may occur only once among the expected siblings: a second one would be compared with the
    // first match. Children that only the actual tree has are not reported.
    for (const auto& child : expected)
        if (const auto found = difference (child, actual.getChildWithName (child.getType()), here); found.isNotEmpty())
            return found;
    return {};
}

juce::ValueTree treeOf (const juce::Identifier& type, const std::vector<std::pair<juce::String, juce::var>>& properties)
{
    juce::ValueTree tree (type);
    // A name that occurs twice in the list keeps its last value, so the tree can hold fewer
    // properties than the list has entries.
    for (const auto& [property, value] : properties)
        tree.setProperty (property, value, nullptr);
    return tree;
}

rc::Gen<std::vector<std::pair<juce::String, juce::var>>> propertiesOf (const juce::String& prefix, int most)
{
    // RapidCheck draws a container's length from 0 up to the current size, so resizing to `most`
    // caps the list. The same size also governs the names and values inside it.
    return rc::gen::map (rc::gen::resize (most, rc::gen::container<std::vector<std::pair<juce::String, juce::var>>> (
                                                    rc::gen::pair (properties::name(), properties::value()))),
                         [prefix] (std::vector<std::pair<juce::String, juce::var>> list) {
        // With the prefix "swear", a generated name "abc" becomes "swearabc".
        for (auto& [property, value] : list)
            property = prefix + property;
        return list;
    });
}

// Trees that the load merges property by property; those with rules of their own (faders,
// mutes, clear buttons, selection, the mixer's levels) and those a profile never holds are not
// generated.
bool isPlainTree (const juce::String& type)
{
    // The parts match anywhere in the type and by case, which is why both "mute" and "Mute" are
    // listed. "echoEncoder" gets past this list, while "echoEncoderpreset" does not.
    for (const char* part : { "mute", "Mute", "FaderMeter", "AppTree", "fxClear", "selectedContext", "submixerTree",
                              "mixRoutingTree", "sampleStack", "echoEncoderpreset", "animationTree" })
        if (type.contains (part))
            return false;
    return ! ProfileMerge::isTransientTree (type);
}

rc::Gen<juce::ValueTree> plainTree (const juce::String& type)
{
    return rc::gen::apply (
        [type] (const std::vector<std::pair<juce::String, juce::var>>& own,
                const std::vector<std::pair<juce::String, std::vector<std::pair<juce::String, juce::var>>>>& children) {
        auto tree = treeOf (type, own);
        // A type that is already there is skipped, because difference looks a child up by its type
        // and would compare the second with the first.
        for (const auto& [childType, childProperties] : children)
            if (isPlainTree (childType) && ! tree.getChildWithName (childType).isValid())
                tree.appendChild (treeOf (childType, childProperties), nullptr);
        return tree;
        },
        propertiesOf (type, 24),
        rc::gen::resize (
            4,
            rc::gen::container<std::vector<std::pair<juce::String, std::vector<std::pair<juce::String, juce::var>>>>> (
                rc::gen::pair (properties::name(), propertiesOf ({}, 8)))));
}

// A sample the stacks can name: one real file, registered in the sample table under each name.
const juce::File& sampleFile()
{
    // Written once, on first use, and kept for the whole run. It lies in a folder of its own that
    // no freshFolder call here empties.
    static const auto file = [] {
        const auto f = home().getFolder().getChildFile ("Samples").getChildFile ("tone.wav");
        f.getParentDirectory().createDirectory();
        juce::WavAudioFormat wav;
        // The writer takes over the released stream. It is destroyed when the lambda returns,
        // which completes the WAV header before the path is handed out.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (f.createOutputStream().release(), 48000.0, 1, 16, {}, 0));
        // 480 samples at 48000 Hz make a file of 10 ms.
        juce::AudioBuffer<float> silence (1, 480);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, 480);
        return f;
    }();
    return file;
}

// One entry of a stack. The positions and the gain are of type var, so they can hold values other
// than numbers; `fades` decides whether the two fade properties are written at all.
struct Track
{
    juce::String sample;
    juce::var start, end, gain;
    bool fades;
};

juce::ValueTree stackTree (const juce::String& type, const std::vector<Track>& tracks, const juce::var& mode)
{
    juce::ValueTree stack (type);
    // Two tracks in "sampleStackA" give "sampleStackAstackSize" = 2 and the samples under
    // "track_0" and "track_1", with further properties such as "track_0StartPosition" beside them.
    stack.setProperty (type + "stackSize", (int) tracks.size(), nullptr);
    stack.setProperty ("playbackMode", mode, nullptr);
    for (size_t n = 0; n < tracks.size(); ++n)
    {
        const auto track = "track_" + juce::String ((int) n);
        stack.setProperty (track, tracks[n].sample, nullptr);
        stack.setProperty (track + "StartPosition", tracks[n].start, nullptr);
        stack.setProperty (track + "EndPosition", tracks[n].end, nullptr);
        stack.setProperty (track + "NormalizedGain", tracks[n].gain, nullptr);
        // The fade positions reuse the start and end values; what varies is whether they are
        // present.
        if (tracks[n].fades)
        {
            stack.setProperty (track + "StartFadePosition", tracks[n].start, nullptr);
            stack.setProperty (track + "EndFadePosition", tracks[n].end, nullptr);
        }
    }
    return stack;
}

rc::Gen<juce::ValueTree> padTree (const juce::String& type)
{
    // The sample must not be an empty text, as registerSamples uses it as the name of an entry in
    // the sample table.
    const auto track = rc::gen::apply (
        [] (const juce::String& sample, const juce::var& start, const juce::var& end, const juce::var& gain,
            bool fades) {
        return Track { sample, start, end, gain, fades };
        },
        properties::nonEmptyText(), properties::value(), properties::value(), properties::value(),
        rc::gen::arbitrary<bool>());
    // Mostly a few tracks, and now and then the largest stack.
    const auto tracks = rc::gen::weightedOneOf<std::vector<Track>> (
        { { 7, rc::gen::resize (6, rc::gen::container<std::vector<Track>> (track)) },
          { 1, rc::gen::container<std::vector<Track>> (largestStack, track) } });
    // On average seven stacks in eight hold 0 to 6 tracks and one holds exactly largestStack.
    // Passing `tracks` three times makes three independent draws, so the stacks of a pad differ in
    // length, while one playback mode serves all three.
    return rc::gen::apply (
        [type] (const std::vector<std::pair<juce::String, juce::var>>& own, const std::vector<Track>& a,
                const std::vector<Track>& b, const std::vector<Track>& c, const juce::var& mode) {
        auto pad = treeOf (type, own);
        pad.appendChild (stackTree ("sampleStackA", a, mode), nullptr);
        pad.appendChild (stackTree ("sampleStackB", b, mode), nullptr);
        pad.appendChild (stackTree ("sampleStackC", c, mode), nullptr);
        return pad;
        },
        propertiesOf (type, 12), tracks, tracks, tracks, properties::value());
}

// Builds a root from a few properties of its own, up to 12 plain trees, up to two pads and one
// animation tree. Two pads may share a type, so a model has to go through withoutDuplicatePads
// before it is compared.
rc::Gen<juce::ValueTree> profileModel()
{
    // These types and freely generated names are drawn equally often; a type drawn again is
    // dropped when the root is put together.
    const std::vector<juce::String> known { "mixerTree", "globalColour", "logoX",     "effects1",    "effects2",
                                            "swear",     "scribble1",    "scribble2", "echoEncoder", "robotEffect" };
    return rc::gen::
        apply (
            [] (const std::vector<std::pair<juce::String, juce::var>>& own, const std::vector<juce::ValueTree>& trees,
                const std::vector<juce::ValueTree>& pads, const juce::ValueTree& animation) {
        auto root = treeOf (ModelTree::rootType, own);
        // Set after the generated properties, so that it wins over one that happens to have the
        // same name.
        root.setProperty (ModelTree::version, 3.0, nullptr);
        // Copies are appended because a ValueTree shares its data and can have only one parent:
        // appending the generated tree itself would change a value that the generator handed out
        // as const.
        for (const auto& tree : trees)
            if (isPlainTree (tree.getType().toString()) && ! root.getChildWithName (tree.getType()).isValid())
                root.appendChild (tree.createCopy(), nullptr);
        for (const auto& pad : pads)
            root.appendChild (pad.createCopy(), nullptr);
        // Appended without asking isPlainTree, which would refuse this type.
        root.appendChild (animation.createCopy(), nullptr);
        return root;
            },
            propertiesOf ({}, 6),
            rc::gen::resize (12, rc::gen::container<std::vector<juce::ValueTree>> (rc::gen::mapcat (
                                     rc::gen::oneOf (rc::gen::elementOf (known), properties::name()), plainTree))),
            rc::gen::mapcat (
                rc::gen::inRange (0, 3),
                [] (int count) {
        // The upper end of inRange is exclusive, so count is 0, 1 or 2. The pads are drawn
        // independently, so both can be "sampleTopLeft".
        return rc::gen::container<std::vector<juce::ValueTree>> (
            (size_t) count,
            rc::gen::mapcat (rc::gen::elementOf (std::vector<juce::String> { "sampleTopLeft", "sampleTopRight",
                                                                             "sampleBottomLeft", "sampleBottomRight" }),
                             padTree));
                }),
        rc::gen::map (propertiesOf ("animation", 6), [] (const std::vector<std::pair<juce::String, juce::var>>& own) {
            return treeOf ("animationTree", own);
        }));
}

void samplesOf (const juce::ValueTree& tree, juce::StringArray& names)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        // Only the property that names a sample has nothing but digits after the underscore:
        // "track_12" is taken, "track_12StartPosition" is not.
        const auto property = tree.getPropertyName (i).toString();
        if (property.startsWith ("track_")
            && property.fromFirstOccurrenceOf ("_", false, false).containsOnly ("0123456789"))
            names.addIfNotAlreadyThere (tree[tree.getPropertyName (i)].toString());
    }
    for (const auto& child : tree)
        samplesOf (child, names);
}

void registerSamples (const juce::ValueTree& model)
{
    juce::StringArray names;
    samplesOf (model, names);
    // Every name gets the path of the same file, so the samples of a stack differ in name only.
    SampleManager::getInstance()->setItems ([&names] (JsonTable::ItemSetter& items) {
        for (const auto& name : names)
            items.setItemProperty (name, SampleManager::pathKey, sampleFile().getFullPathName());
    });
}

// Keeps the first child of each type, whether a pad or not. The parameter shares its data with the
// caller's tree, so the children vanish there too; pass a copy if the original must stay whole.
juce::ValueTree withoutDuplicatePads (juce::ValueTree model)
{
    std::set<juce::String> seen;
    // The index stays put after a removal, since the next child moves into the gap. With types A,
    // B, A the third child is removed at index 2 and the loop ends.
    for (int i = 0; i < model.getNumChildren();)
        if (! seen.insert (model.getChild (i).getType().toString()).second)
            model.removeChild (i, nullptr);
        else
            ++i;
    return model;
}
} // namespace

RC_GTEST_PROP (FileRoundTripProperties, AProfileLoadsAsItWasSaved, ())
{
    home();
    auto model = withoutDuplicatePads ((*profileModel()).createCopy());
    // Four files of 1 to 65536 random bytes. They are not real images, so the comparison at the
    // end holds only if saving and loading carry the bytes through unchanged.
    const auto pictures = *rc::gen::container<std::vector<std::string>> (
        4,
        rc::gen::resize (64 * 1024, rc::gen::nonEmpty (rc::gen::container<std::string> (rc::gen::arbitrary<char>()))));
    // Done before the save, so that each sample named in a stack already has an entry in the table
    // and an existing file behind it.
    registerSamples (model);

    const auto scribbles = freshFolder ("ScribblesSaved");
    for (int n = 1; n <= 4; ++n)
        scribbles.getChildFile ("scribble" + juce::String (n) + ".png")
            .replaceWithData (pictures[(size_t) n - 1].data(), pictures[(size_t) n - 1].size());
    const auto file = freshFolder ("Profiles").getChildFile (*properties::fileName (".ravix"));
    // Copying a ValueTree copies a reference, so the browser works on the same data as `model`.
    auto saver = std::make_shared<juce::ValueTree> (model);
    BrowserComponent browser (saver);
    RC_ASSERT (browser.saveProfile (file, model, scribbles));

    // Loading goes into a new root and an empty folder, both apart from the saved ones, so nothing
    // can match merely because it was still there.
    auto loaded = std::make_shared<juce::ValueTree> (ModelTree::rootType);
    BrowserComponent reader (loaded);
    const auto loadedScribbles = freshFolder ("ScribblesLoaded");
    const auto merged = reader.loadProfile (file.getFullPathName(), *loaded, loadedScribbles, false);
    // Checked before the result, so that a failed load shows its error text and not just a false.
    RC_ASSERT (reader.getLastError() == juce::String());
    RC_ASSERT (merged);
    RC_ASSERT (difference (model, *loaded) == juce::String());
    for (int n = 1; n <= 4; ++n)
    {
        juce::MemoryBlock bytes;
        // A file that is missing leaves `bytes` empty, which cannot equal a picture, as those have
        // at least one byte.
        loadedScribbles.getChildFile ("scribble" + juce::String (n) + ".png").loadFileAsData (bytes);
        RC_ASSERT (bytes == juce::MemoryBlock (pictures[(size_t) n - 1].data(), pictures[(size_t) n - 1].size()));
    }
}

RC_GTEST_PROP (FileRoundTripProperties, AMicProfileLoadsAsItWasSaved, ())
{
    home();
    const auto dsp = treeOf (Ids::dspTree, *propertiesOf ({}, 120));
    const auto setup = treeOf (Ids::setupTree, *propertiesOf ({}, 40));
    const auto view = treeOf (Ids::micProfileUI, *propertiesOf ({}, 10));
    const auto file = freshFolder ("MicProfiles").getChildFile (*properties::fileName (MicProfile::extension));
    {
        // The block ends the life of the saving object before the file is read, so the loading one
        // shares nothing with it but the file.
        MicProfile saved (dsp, file);
        saved.addTreeAndCopy (setup);
        saved.addTreeAndCopy (view);
        RC_ASSERT (saved.save (true));
    }

    juce::ValueTree root (ModelTree::rootType);
    // The root offers empty trees for the two parts that the constructor is expected to fill. It
    // has none for the view, which is fetched through applyToTree below.
    root.appendChild (juce::ValueTree (Ids::dspTree), nullptr);
    root.appendChild (juce::ValueTree (Ids::setupTree), nullptr);
    try
    {
        MicProfile loaded (file, root);
        RC_ASSERT (difference (dsp, root.getChildWithName (Ids::dspTree)) == juce::String());
        RC_ASSERT (difference (setup, root.getChildWithName (Ids::setupTree)) == juce::String());
        juce::ValueTree viewAfter (Ids::micProfileUI);
        loaded.applyToTree (viewAfter);
        RC_ASSERT (difference (view, viewAfter) == juce::String());
    }
    catch (const CorruptedMicProfileException& e)
    {
        // Puts the subject of the exception into the failure, so the report tells what the loader
        // objected to.
        RC_FAIL ("refused: " + e.subject.toStdString());
    }
}

RC_GTEST_PROP (FileRoundTripProperties, TheSampleTableLoadsAsItWasSaved, ())
{
    // Each sample's path and its gain as the analysis leaves it (a float; -1 before it ran).
    const auto items = *rc::gen::container<std::map<juce::String, std::pair<juce::String, float>>> (
        properties::nonEmptyText(),
        rc::gen::pair (
            properties::text(),
            rc::gen::oneOf (rc::gen::just (-1.0f), rc::gen::suchThat (rc::gen::arbitrary<float>(),
                                                                      [] (float f) { return std::isfinite (f); }))));
    home();
    const auto path = freshFolder ("Table").getChildFile ("sampleTable.json").getFullPathName();
    {
        // The table goes out of scope before the file is opened again below, so the values are
        // read by a second object.
        JsonTable table (path);
        RC_ASSERT (table.setItemProperties ([&] (JsonTable::ItemSetter& setter) {
            for (const auto& [sample, values] : items)
            {
                setter.setItemProperty (sample, SampleManager::pathKey, values.first);
                // Widening a float to a double is exact, so narrowing it again gives the same
                // float, provided the file keeps enough digits. Infinities and NaN were filtered
                // out above: JSON has no number for them, and NaN does not even equal itself.
                setter.setItemProperty (sample, SampleManager::gainKey, (double) values.second);
            }
        }));
    }
    RC_ASSERT (! juce::File (path + ".bad").exists());
    JsonTable reread (path);
    // The loop below looks only for the entries that were written; the count also catches any that
    // were added.
    RC_ASSERT (reread.getRoot().getProperty (JsonTable::itemsKey, {}).getDynamicObject()->getProperties().size()
               == (int) items.size());
    for (const auto& [sample, values] : items)
    {
        RC_ASSERT (reread.getItemProperty (sample, SampleManager::pathKey).toString() == values.first);
        // The gain is read back as the float it was (SampleManager::getGain).
        RC_ASSERT ((float) (double) reread.getItemProperty (sample, SampleManager::gainKey) == values.second);
    }
}

namespace
{
// The commands a key can be bound to, each with a default key, as the application registers them.
struct BindableCommands : juce::ApplicationCommandTarget
{
    static constexpr int count = 64;
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override
    {
        // The IDs start at 1 because the framework uses 0 for "no command".
        for (int id = 1; id <= count; ++id)
            ids.add (id);
    }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo ("Command " + juce::String (id), {}, "General", 0);
        // ID 1 gets Alt+B and ID 26 gets Ctrl+A. The pattern repeats after 26 IDs, so 27 and 53
        // have Alt+B as well.
        info.addDefaultKeypress ('A' + id % 26,
                                 id % 2 == 0 ? juce::ModifierKeys::ctrlModifier : juce::ModifierKeys::altModifier);
    }
    bool perform (const InvocationInfo&) override { return true; }
};

rc::Gen<juce::KeyPress> keyPress()
{
    using K = juce::KeyPress;
    std::vector<int> codes { K::spaceKey,
                             K::escapeKey,
                             K::returnKey,
                             K::tabKey,
                             K::deleteKey,
                             K::backspaceKey,
                             K::insertKey,
                             K::upKey,
                             K::downKey,
                             K::leftKey,
                             K::rightKey,
                             K::pageUpKey,
                             K::pageDownKey,
                             K::homeKey,
                             K::endKey,
                             K::numberPad0,
                             K::numberPad9,
                             K::numberPadAdd,
                             K::numberPadDecimalPoint };
#if JUCE_WINDOWS
    // Elsewhere the framework gives the media keys negative codes, which it cannot describe.
    codes.insert (codes.end(), { K::playKey, K::stopKey, K::fastForwardKey, K::rewindKey });
#endif
    // Reaches F1 to F16 by counting up from F1Key, which relies on these codes following one
    // another without a gap.
    for (int n = 0; n < 16; ++n)
        codes.push_back (K::F1Key + n);
    for (char c = 'A'; c <= 'Z'; ++c)
        codes.push_back (c);
    for (char c : std::string ("0123456789,.;/[]-=`'\\"))
        codes.push_back (c);
    // Each number from 0 to 7 stands for one combination of the three modifiers, one bit each: 5
    // is 1 + 4, so Shift and Alt. The key press carries no text character, only code and
    // modifiers.
    return rc::gen::apply (
        [] (int code, int modifiers) { return juce::KeyPress (code, juce::ModifierKeys (modifiers), 0); },
        rc::gen::elementOf (codes), rc::gen::map (rc::gen::inRange (0, 8), [] (int m) {
            return (m & 1 ? juce::ModifierKeys::shiftModifier : 0) | (m & 2 ? juce::ModifierKeys::ctrlModifier : 0)
                   | (m & 4 ? juce::ModifierKeys::altModifier : 0);
        }));
}

// The keys of a command as sorted texts, so that two mappings with the same keys compare equal
// whatever order they were bound in.
juce::StringArray keysOf (juce::ApplicationCommandManager& commands, juce::CommandID id)
{
    juce::StringArray keys;
    for (const auto& key : commands.getKeyMappings()->getKeyPressesAssignedToCommand (id))
        keys.add (key.getTextDescription());
    keys.sort (false);
    return keys;
}
} // namespace

RC_GTEST_PROP (FileRoundTripProperties, TheKeyBindingsLoadAsTheyWereSaved, ())
{
    home();
    BindableCommands target;
    juce::ApplicationCommandManager changed;
    changed.registerAllCommandsForTarget (&target);
    // Keys bound, and commands left without any, as the key mapping editor does.
    const auto edits = *rc::gen::container<std::vector<std::pair<int, std::vector<juce::KeyPress>>>> (
        rc::gen::pair (rc::gen::inRange (1, BindableCommands::count + 1),
                       rc::gen::resize (3, rc::gen::container<std::vector<juce::KeyPress>> (keyPress()))));
    for (const auto& [id, keys] : edits)
    {
        auto* mappings = changed.getKeyMappings();
        // An edit replaces all keys of its command, and one with an empty list leaves the command
        // without any. If an ID comes up twice, the later edit decides.
        mappings->clearAllKeyPresses (id);
        // A key taken from the command that had it, as the key mapping editor does.
        for (const auto& key : keys)
        {
            // This also covers a key that comes twice in one list: it is taken off the command and
            // bound again, not added a second time.
            mappings->removeKeyPress (key);
            mappings->addKeyPress (id, key);
        }
    }
    KeyBindingsFile::save (&changed);

    juce::ApplicationCommandManager restored;
    // Registering gives this manager the default keys, so restoring has to take keys away too: a
    // command that the edits left without any must lose its default.
    restored.registerAllCommandsForTarget (&target);
    KeyBindingsFile::restore (restored);
    // Goes through all the commands, not just the edited ones, since a command can lose its key to
    // another: binding Alt+B to command 2 takes it from command 1.
    for (int id = 1; id <= BindableCommands::count; ++id)
        RC_ASSERT (keysOf (restored, id) == keysOf (changed, id));
}

RC_GTEST_PROP (FileRoundTripProperties, TheSettingsLoadAsTheyWereSaved, ())
{
    home();
    const auto values = *rc::gen::container<std::map<juce::String, juce::var>> (properties::text(),
                                                                                properties::value());
    auto& settings = UserSettings::get();
    // The prefix keeps the generated names apart from other settings in the same store and gives
    // even an empty text a usable key.
    for (const auto& [key, value] : values)
        settings.setValue ("generated " + key, value);
    // Closing makes the next get open the settings anew, so the values have to come from what was
    // saved. The reference `settings` is not used past this point.
    UserSettings::close();

    auto& reopened = UserSettings::get();
    for (const auto& [key, value] : values)
    {
        // Asked separately, because a lost key could otherwise look like a value whose text is
        // empty.
        RC_ASSERT (reopened.containsKey ("generated " + key));
        // The value comes back as text, so it is compared with the text of what was set and not
        // with its type.
        RC_ASSERT (reopened.getValue ("generated " + key) == value.toString());
    }
    // The home is shared by all cases of the program, so the generated keys are removed to keep
    // them out of the next case.
    for (const auto& [key, value] : values)
        reopened.removeValue ("generated " + key);
}
