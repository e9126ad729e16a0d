/*
 * Runs the ProfileMerge functions on small trees parsed from XML, without a browser, an archive or
 * a host. The merge rules and the stack repair are tables of input and expected properties, and
 * each row is parsed anew, so no row affects another. Where a notification matters and not just
 * the final value, a ChangeLog listens to the live tree and notes what changed. Sample names
 * become file paths through a function the caller passes in, so a test decides which samples exist
 * by writing files or leaving them out.
 */
#include "library/ProfileMerge.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
const auto& profileMergeEnvironment = programEnvironment<JuceTestEnvironment>();

// Text that does not parse gives an invalid tree instead of an exception. Values arrive as
// strings, so the comparisons below are made on strings.
juce::ValueTree tree (const juce::String& xml)
{
    return juce::ValueTree::fromXml (xml);
}

// Records every property change of the live model, as the sampler and the bridge hear them.
struct ChangeLog : juce::ValueTree::Listener
{
    // JUCE ties a listener to the ValueTree handle it was added to, so the log keeps a handle of
    // its own for as long as it listens.
    explicit ChangeLog (juce::ValueTree t) : watched (t) { watched.addListener (this); }
    ~ChangeLog() override { watched.removeListener (this); }
    // Changes in child trees arrive here as well; t is the node that changed, which is why its
    // type goes into the entry, as in "selectedContext.selectedEffectBank".
    void valueTreePropertyChanged (juce::ValueTree& t, const juce::Identifier& p) override
    {
        changes.add (t.getType().toString() + "." + p.toString());
    }
    juce::ValueTree watched;
    juce::StringArray changes;
};

// Resolves no name at all, which suits the merge table because none of its rows holds a sample
// track.
juce::String noSamples (const juce::String&)
{
    return {};
}
} // namespace

// A mute goes with the fader one number lower: FaderMeter0 with mute1, FaderMeter1 with mute2,
// FaderMeter3 with muteChat. The fader tree in the file decides whether the mute is touched.
// Without FaderMeter0, mute1 keeps its colour A; with FaderMeter1 but no mute2 in the file,
// mute2Function still goes from "Mute To Stream" to "Mute All".
TEST (ProfileMerge, MergeRules)
{
    // Trees differ in what happens to a property the file lacks. FaderMeter0 is made equal to the
    // file, so the live b goes; mixerTree is merged property by property, so the live gameLevel 4
    // stays. For submixerTree the live side decides: neither file has micLevel, yet chatLevel 7
    // goes if the live tree has micLevel and stays if it has not.
    const struct
    {
        const char* what;
        const char* live;
        const char* file;
        const char* tree; // path "child" or "child/grandchild"
        const char* property;
        const char* expected; // "<absent>" for a removed property
    } cases[] {
        { "a shorter FaderMeter0 ends with exactly the file's properties",
          R"(<ValueTreeRoot><FaderMeter0 a="1" b="2"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter0 a="5"/></ValueTreeRoot>)", "FaderMeter0", "b", "<absent>" },
        { "... and the file's value", R"(<ValueTreeRoot><FaderMeter0 a="1" b="2"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter0 a="5"/></ValueTreeRoot>)", "FaderMeter0", "a", "5" },
        { "mixerTree missing a property keeps the live value",
          R"(<ValueTreeRoot><mixerTree micLevel="3" gameLevel="4"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><mixerTree micLevel="9"/></ValueTreeRoot>)", "mixerTree", "gameLevel", "4" },
        { "mute2Function in the file: state 0",
          R"(<ValueTreeRoot><mute2 mute2state="1" mute2Function="Mute All"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter1/><mute2 mute2Function="Mute To Stream"/></ValueTreeRoot>)", "mute2",
          "mute2state", "0" },
        { "mute2Function in the file: the file's function",
          R"(<ValueTreeRoot><mute2 mute2state="1" mute2Function="Mute All"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter1/><mute2 mute2Function="Mute To Stream"/></ValueTreeRoot>)", "mute2",
          "mute2Function", "Mute To Stream" },
        { "mute2Function absent: Mute All",
          R"(<ValueTreeRoot><mute2 mute2state="1" mute2Function="Mute To Stream"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter1/></ValueTreeRoot>)", "mute2", "mute2Function", "Mute All" },
        { "no animationTree: animationMode 5", R"(<ValueTreeRoot><animationTree animationMode="2"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot/>)", "animationTree", "animationMode", "5" },
        { "fxClearstate 1 leaves the live value", R"(<ValueTreeRoot><fxClear fxClearstate="0" x="1"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><fxClear fxClearstate="1" x="2"/></ValueTreeRoot>)", "fxClear", "fxClearstate", "0" },
        { "AppTree untouched", R"(<ValueTreeRoot><AppTree ConnectedDeviceID="4"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><AppTree ConnectedDeviceID="9"/></ValueTreeRoot>)", "AppTree", "ConnectedDeviceID", "4" },
        { "mute1 without its fader tree is not merged", R"(<ValueTreeRoot><mute1 mute1colour0="A"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><mute1 mute1colour0="B"/></ValueTreeRoot>)", "mute1", "mute1colour0", "A" },
        { "mute1 with its fader tree follows it", R"(<ValueTreeRoot><mute1 mute1colour0="A"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><FaderMeter0/><mute1 mute1colour0="B"/></ValueTreeRoot>)", "mute1", "mute1colour0", "B" },
        { "muteChat follows the fourth fader", R"(<ValueTreeRoot><muteChat blink="0"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot coughButtonMuteSourceSelection="2"><FaderMeter3/><muteChat blink="1"/></ValueTreeRoot>)",
          "muteChat", "coughButtonMuteSourceSelection", "2" },
        { "a submixerTree without micLevel keeps its levels",
          R"(<ValueTreeRoot><submixerTree chatLevel="7"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><submixerTree gameLevel="1"/></ValueTreeRoot>)", "submixerTree", "chatLevel", "7" },
        { "a live submixerTree with micLevel loses its levels",
          R"(<ValueTreeRoot><submixerTree micLevel="1" chatLevel="7"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><submixerTree gameLevel="1"/></ValueTreeRoot>)", "submixerTree", "chatLevel", "<absent>" },
        { "ECHO_KNOB_POSITION removed from echo presets",
          R"(<ValueTreeRoot><echoEncoder><echoEncoderpreset1 ECHO_KNOB_POSITION="3"/></echoEncoder></ValueTreeRoot>)",
          R"(<ValueTreeRoot><echoEncoder><echoEncoderpreset1 DELAY_TIME="2" ECHO_KNOB_POSITION="9"/></echoEncoder></ValueTreeRoot>)",
          "echoEncoder/echoEncoderpreset1", "ECHO_KNOB_POSITION", "<absent>" },
        { "selectedID comes from the file", R"(<ValueTreeRoot><selectedContext selectedID="mute1"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><selectedContext selectedID="" selectedEffectBank="effects2"/></ValueTreeRoot>)",
          "selectedContext", "selectedID", "" },
        // What a crafted profile must not reach: the preview's file and the transient trees.
        { "browserPreviewTree file is not taken", R"(<ValueTreeRoot><browserPreviewTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><browserPreviewTree file="/etc/passwd" playToggle="1" volume="0.5"/></ValueTreeRoot>)",
          "browserPreviewTree", "file", "<absent>" },
        { "browserPreviewTree playToggle is not taken", R"(<ValueTreeRoot><browserPreviewTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><browserPreviewTree file="/etc/passwd" playToggle="1" volume="0.5"/></ValueTreeRoot>)",
          "browserPreviewTree", "playToggle", "<absent>" },
        { "browserPreviewTree playing is not taken", R"(<ValueTreeRoot><browserPreviewTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><browserPreviewTree playing="1" currentRelativeTime="0.5"/></ValueTreeRoot>)",
          "browserPreviewTree", "playing", "<absent>" },
        { "browserPreviewTree keeps its other properties", R"(<ValueTreeRoot><browserPreviewTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><browserPreviewTree file="/etc/passwd" browserPreviewTreeoffStyle="DIMMED"/></ValueTreeRoot>)",
          "browserPreviewTree", "browserPreviewTreeoffStyle", "DIMMED" },
        { "recordNotificationTree skipped", R"(<ValueTreeRoot><recordNotificationTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><recordNotificationTree filename="/etc/passwd" buttonName="sampleTopLeft"/></ValueTreeRoot>)",
          "recordNotificationTree", "filename", "<absent>" },
        { "sampleDropTree skipped", R"(<ValueTreeRoot><sampleDropTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><sampleDropTree filename="/etc/passwd"/></ValueTreeRoot>)", "sampleDropTree", "filename",
          "<absent>" },
        { "volatileTree skipped", R"(<ValueTreeRoot><volatileTree/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><volatileTree deleteSampleTracksButtonName="sampleTopLeft"/></ValueTreeRoot>)",
          "volatileTree", "deleteSampleTracksButtonName", "<absent>" },
        { "browserUpdate skipped", R"(<ValueTreeRoot><browserUpdate updateBrowser="0"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><browserUpdate updateBrowser="1"/></ValueTreeRoot>)", "browserUpdate", "updateBrowser",
          "0" },
        { "dspTree skipped", R"(<ValueTreeRoot><dspTree MIC_GAIN="1"/></ValueTreeRoot>)",
          R"(<ValueTreeRoot><dspTree MIC_GAIN="9"/></ValueTreeRoot>)", "dspTree", "MIC_GAIN", "1" },
    };
    for (const auto& c : cases)
    {
        auto live = tree (c.live);
        auto loaded = tree (c.file);
        ProfileMerge::merge (live, loaded, noSamples);
        auto target = live;
        // One step per path part, so "echoEncoder/echoEncoderpreset1" takes two. A missing child
        // gives an invalid tree, and looking further in that gives another, so the single check
        // after the loop covers each step.
        for (const auto& part : juce::StringArray::fromTokens (c.tree, "/", {}))
            target = target.getChildWithName (part);
        ASSERT_TRUE (target.isValid()) << c.what;
        const juce::Identifier property (c.property);
        // Asked for first, because a missing property reads as an empty string and could not be
        // told from the selectedID row, where a present but empty value is expected.
        const auto actual = target.hasProperty (property) ? target[property].toString() : juce::String ("<absent>");
        EXPECT_EQ (actual, juce::String (c.expected)) << c.what;
    }
}

TEST (ProfileMerge, EffectBankReannouncedAndMonitorFixedUp)
{
    auto live = tree (R"(<ValueTreeRoot><selectedContext selectedEffectBank="effects3"/><mixRoutingTree headphone="0"/>
                         <submixerTree><monitorTree monitoredOutput="1" headphoneMix="3"/></submixerTree></ValueTreeRoot>)");
    ChangeLog log (live);
    // A ValueTree sends nothing when a property is set to the value it already has, so writing
    // effects3 back would go unheard. The log shows that listeners do get a change, although the
    // bank returned is the same.
    EXPECT_EQ (ProfileMerge::reannounceEffectBank (live), "effects3");
    EXPECT_TRUE (log.changes.contains ("selectedContext.selectedEffectBank"));
    // The headphone routing takes over the monitor's headphoneMix, here 0 becoming 3, and
    // monitoredOutput goes from 1 to 0.
    ProfileMerge::fixUpMonitor (live);
    EXPECT_EQ (live.getChildWithName ("mixRoutingTree")["headphone"].toString(), "3");
    EXPECT_EQ (live.getChildWithName ("submixerTree").getChildWithName ("monitorTree")["monitoredOutput"].toString(),
               "0");
}

TEST (ProfileMerge, LoadingTwiceSendsEveryTrackAgain)
{
    const juce::File sample = juce::File::createTempFile (".wav");
    // createTempFile only picks an unused name, so the file has to be written before the path
    // leads to an existing sample.
    ASSERT_TRUE (sample.replaceWithText ("x"));
    // Only "a" leads to a file; the empty string stands for a name without a sample.
    const auto path = [&sample] (const juce::String& name) {
        return name == "a" ? sample.getFullPathName() : juce::String();
    };
    const auto profile = R"(<ValueTreeRoot><sampleTopLeft><sampleStackA track_0="a" track_0NormalizedGain="-3"
                              stackSize="1"/></sampleTopLeft></ValueTreeRoot>)";
    // Starts without a sample stack: the first round creates it, and the second meets a live tree
    // that already holds the same values.
    auto live = tree ("<ValueTreeRoot/>");
    for (int round = 0; round < 2; ++round)
    {
        auto loaded = tree (profile);
        // In the first round the stack does not exist yet, so the log is attached to an invalid
        // tree and hears nothing. That is why only the second round is checked.
        ChangeLog log (live.getChildWithName ("sampleTopLeft").getChildWithName ("sampleStackA"));
        ProfileMerge::merge (live, loaded, path);
        if (round == 1)
        {
            // Both rounds bring track_0 as "a". A plain overwrite with an equal value would be
            // silent, so the merge has to do more than copy the property for this entry to appear.
            EXPECT_TRUE (log.changes.contains ("sampleStackA.track_0")) << "the sampler hears the track again";
        }
    }
    // The tree keeps the sample's name, not the path it was resolved to.
    EXPECT_EQ (live.getChildWithName ("sampleTopLeft").getChildWithName ("sampleStackA")["track_0"].toString(), "a");
    sample.deleteFile();
}

TEST (ProfileMerge, RepairClosesTheGapsOfMissingSamples)
{
    // The random part of the name keeps runs that share the temporary directory from using each
    // other's files.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("ravix-repair-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory().wasOk());
    std::map<juce::String, juce::String> paths;
    for (const char* name : { "a", "c", "d" })
    {
        const auto file = folder.getChildFile (juce::String (name) + ".wav");
        ASSERT_TRUE (file.replaceWithText ("x"));
        paths[name] = file.getFullPathName();
    }
    // Has a path but no file, unlike "unknown", which has no path at all. The repair must treat
    // both as missing.
    paths["gone"] = folder.getChildFile ("gone.wav").getFullPathName();
    const auto samplePath = [&paths] (const juce::String& name) {
        const auto found = paths.find (name);
        return found != paths.end() ? found->second : juce::String();
    };

    // In the first row "a" stays in slot 0, "gone" leaves slot 1 together with its StartPosition,
    // and "c" moves from slot 2 to slot 1 with its five settings, so stackSize drops from 3 to 2.
    // A moved track without settings gets start 0, end 100 and gain -1, but no fades; "a" never
    // moves and gets none of these. The last row has no stackSize, and none is added.
    const struct
    {
        const char* what;
        const char* stack;
        const char* expected;
    } cases[] {
        { "a missing middle track",
          R"(<sampleStackA track_0="a" track_1="gone" track_1StartPosition="1" track_2="c" track_2StartPosition="10"
             track_2EndPosition="90" track_2StartFadePosition="5" track_2EndFadePosition="6" track_2NormalizedGain="-2"
             stackSize="3"/>)",
          R"(<sampleStackA track_0="a" stackSize="2" track_1StartPosition="10" track_1EndPosition="90"
             track_1StartFadePosition="5" track_1EndFadePosition="6" track_1NormalizedGain="-2" track_1="c"/>)" },
        { "two missing in a row",
          R"(<sampleStackA track_0="a" track_1="gone" track_2="No Track" track_3="d" stackSize="4"/>)",
          R"(<sampleStackA track_0="a" stackSize="2" track_1StartPosition="0" track_1EndPosition="100"
             track_1NormalizedGain="-1" track_1="d"/>)" },
        { "every track missing", R"(<sampleStackA track_0="gone" track_1="" track_2="unknown" stackSize="3"/>)",
          R"(<sampleStackA stackSize="0"/>)" },
        { "defaults and absent fades on a moved track", R"(<sampleStackA track_0="gone" track_1="c"/>)",
          R"(<sampleStackA track_0StartPosition="0" track_0EndPosition="100" track_0NormalizedGain="-1"
             track_0="c"/>)" },
    };
    for (const auto& c : cases)
    {
        auto stack = tree (c.stack);
        // Works in place on the tree it is given, so the result is read from the same stack.
        ProfileMerge::repairSampleStack (stack, samplePath);
        const auto expected = tree (c.expected);
        // Property order follows the walk; compare the sets.
        EXPECT_EQ (stack.getNumProperties(), expected.getNumProperties()) << c.what << "\n" << stack.toXmlString();
        for (int i = 0; i < expected.getNumProperties(); ++i)
        {
            const auto name = expected.getPropertyName (i);
            EXPECT_EQ (stack[name].toString(), expected[name].toString()) << c.what << ": " << name.toString();
        }
    }
    // Removes the three samples along with the folder, which was made for this test alone.
    folder.deleteRecursively();
}
