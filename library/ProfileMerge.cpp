/*
 * Writes a loaded profile's trees into the live model in place, so that the trees already there
 * stay the same objects. merge clears some live values, takes the root's properties and hands each
 * child that is not transient to mergeChild, which picks a rule by the type's name and goes one
 * level further down; sample stacks are repaired before they are copied. A ValueTree sends no
 * message when a property is set to the value it already has, hence the removals before a set. The
 * remaining steps work on the live model alone.
 */
#include "ProfileMerge.h"

#include "core/Identifiers.h"

#include <algorithm>

namespace
{
// merge compares these with the root's children only: a tree of one of these types nested deeper
// is merged like its neighbours.
const juce::Identifier transientTrees[] { Ids::browserUpdate,       "globalTree", "previewTrack", Ids::volatileTree,
                                          "recordNotificationTree", Ids::dspTree, Ids::diceTree,  Ids::setupTree,
                                          "sampleDropTree" };
// The library's preview travels in a profile, but what it plays is the moment's: taken from a
// profile, its file would start on load.
const juce::Identifier previewTreeId ("browserPreviewTree");
const juce::Identifier previewPlayingState[] { "file", "playToggle", "playing", "currentRelativeTime" };

// Adds and overwrites but removes nothing: a property the source lacks keeps its live value.
// Children are not touched.
void setEach (juce::ValueTree& target, const juce::ValueTree& source)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        target.setProperty (name, source.getProperty (name), nullptr);
    }
}

// A ValueTree is a handle to shared data, so what a caller sets on the returned tree lands in the
// parent. A missing child is appended first.
juce::ValueTree liveChild (juce::ValueTree& parent, const juce::Identifier& type)
{
    auto child = parent.getChildWithName (type);
    if (! child.isValid())
    {
        child = juce::ValueTree (type);
        parent.appendChild (child, nullptr);
    }
    return child;
}

// Tells a track's own name from its companions: "track_0" passes, "track_0EndPosition" and
// "track_0NormalizedGain" do not.
bool isTrackEntry (const juce::String& name)
{
    return name.contains ("track") && ! name.contains ("Position") && ! name.contains ("Gain");
}

void removeTrack (juce::ValueTree& stack, const juce::String& track)
{
    for (const char* suffix :
         { "StartPosition", "EndPosition", "StartFadePosition", "EndFadePosition", "NormalizedGain" })
        stack.removeProperty (track + suffix, nullptr);
    stack.removeProperty (track, nullptr);
}

// Renames track k + 1 to k, companions included. Slot k must be empty already, as a fade the
// source lacks is not cleared in the target. Values arrive as text, with defaults for a missing
// start, end or gain.
void moveTrackDown (juce::ValueTree& stack, int k)
{
    const auto to = "track_" + juce::String (k);
    const auto from = "track_" + juce::String (k + 1);
    const auto textOr = [&stack] (const juce::String& name, const char* fallback) {
        return stack.hasProperty (name) ? stack[juce::Identifier (name)].toString() : juce::String (fallback);
    };
    stack.setProperty (to + "StartPosition", textOr (from + "StartPosition", "0"), nullptr);
    stack.setProperty (to + "EndPosition", textOr (from + "EndPosition", "100"), nullptr);
    for (const char* fade : { "StartFadePosition", "EndFadePosition" })
        if (stack.hasProperty (from + fade))
            stack.setProperty (to + fade, stack[juce::Identifier (from + fade)].toString(), nullptr);
    stack.setProperty (to + "NormalizedGain", textOr (from + "NormalizedGain", "-1"), nullptr);
    stack.setProperty (to, stack[juce::Identifier (from)].toString(), nullptr);
    removeTrack (stack, from);
}

void mergeStack (juce::ValueTree& live, juce::ValueTree& loaded, const ProfileMerge::SamplePath& samplePath)
{
    // Repair comes first, so that the copy below brings the tracks that are left and the lowered
    // size. Gains are set before the tracks return, and copyPropertiesFrom also drops live
    // properties that the loaded stack lacks.
    ProfileMerge::repairSampleStack (loaded, samplePath);
    for (int i = 0; i < loaded.getNumProperties(); ++i)
    {
        const auto name = loaded.getPropertyName (i);
        if (name.toString().contains ("Gain"))
            live.setProperty (name, loaded[name], nullptr);
        else if (isTrackEntry (name.toString()))
            live.removeProperty (name, nullptr);
    }
    // Removing and setting every track again makes the sampler load each one anew.
    live.copyPropertiesFrom (loaded, nullptr);
}

// Faders count from 0 and mutes from 1, so fader 0 fills "mute1".
void mergeFaderMute (juce::ValueTree& live, const juce::ValueTree& loaded, int fader)
{
    const auto mute = "mute" + juce::String (fader + 1);
    const auto fileMute = loaded.getChildWithName (mute);
    auto liveMute = liveChild (live, mute);
    if (juce::isPositiveAndBelow (fader, 4))
    {
        const juce::Identifier function (mute + "Function");
        const auto fn = fileMute.hasProperty (function) ? fileMute[function].toString() : juce::String ("Mute All");
        // Defaults go in first and the file's values over them; a file without this mute therefore
        // leaves state 0 and "Mute All".
        liveMute.setProperty (mute + "state", 0, nullptr);
        liveMute.setProperty (function, fn, nullptr);
    }
    if (fileMute.isValid())
        setEach (liveMute, fileMute);
    if (fader == 3)
    {
        auto chat = liveChild (live, "muteChat");
        // This selection is read from the loaded root, not from its muteChat child, whose
        // properties are applied afterwards and win.
        const juce::Identifier source ("coughButtonMuteSourceSelection");
        chat.setProperty (source, loaded.hasProperty (source) ? loaded[source] : juce::var (0), nullptr);
        const auto fileChat = loaded.getChildWithName ("muteChat");
        if (fileChat.isValid())
            setEach (chat, fileChat);
    }
}

// The first matching test on the type decides. Mute trees are passed over here, as mergeFaderMute
// takes them when their FaderMeter child comes by: "FaderMeter2" leads to "mute3".
void mergeChild (juce::ValueTree& live, const juce::ValueTree& loaded, juce::ValueTree& child,
                 const ProfileMerge::SamplePath& samplePath)
{
    const auto type = child.getType().toString();
    auto target = liveChild (live, child.getType());
    if (type == "fxClear")
    {
        const juce::Identifier state ("fxClearstate");
        // The live clear state survives the load, as a whole number; a missing one becomes 0.
        const int kept = target.getProperty (state, "0").toString().getIntValue();
        for (int i = 0; i < child.getNumProperties(); ++i)
            if (child.getPropertyName (i) != state)
                target.setProperty (child.getPropertyName (i), child[child.getPropertyName (i)], nullptr);
        target.setProperty (state, kept, nullptr);
    }
    else if (type.contains ("mute") || type == "AppTree")
        return;
    else if (type.contains ("FaderMeter"))
    {
        target.copyPropertiesFrom (child, nullptr);
        mergeFaderMute (live, loaded, type.fromFirstOccurrenceOf ("FaderMeter", false, false).getIntValue());
    }
    else if (type == Ids::selectedContext.toString())
    {
        // Set ahead of the other properties whatever the file's order; a file without it leaves an
        // empty value.
        target.setProperty ("selectedID", child["selectedID"], nullptr);
        setEach (target, child);
    }
    else if (child.hasType (previewTreeId))
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
            if (const auto name = child.getPropertyName (i);
                std::find (std::begin (previewPlayingState), std::end (previewPlayingState), name)
                == std::end (previewPlayingState))
                target.setProperty (name, child[name], nullptr);
    }
    else
        setEach (target, child);

    // Setting the picture's name again makes its listeners read the file the load replaced.
    const juce::Identifier bitmap (type + "bitmap");
    if (target.hasProperty (bitmap))
    {
        const auto name = target[bitmap].toString();
        target.removeProperty (bitmap, nullptr);
        target.setProperty (bitmap, name, nullptr);
    }

    // Only this one further level is merged; trees nested deeper in the file are not carried over.
    for (auto grandChild : child)
    {
        auto liveGrandChild = liveChild (target, grandChild.getType());
        const auto grandType = grandChild.getType().toString();
        if (grandType.contains ("sampleStack"))
            mergeStack (liveGrandChild, grandChild, samplePath);
        else
        {
            setEach (liveGrandChild, grandChild);
            // Removed after the copy, so neither the file's knob position nor the live one
            // remains.
            if (grandType.contains ("echoEncoderpreset"))
                liveGrandChild.removeProperty ("ECHO_KNOB_POSITION", nullptr);
        }
    }
}

void announceBelow (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
            child.sendPropertyChangeMessage (child.getPropertyName (i));
        announceBelow (child);
    }
}
} // namespace

bool ProfileMerge::isTransientTree (const juce::Identifier& type)
{
    return std::find (std::begin (transientTrees), std::end (transientTrees), type) != std::end (transientTrees);
}

// Walks by property index while removing. Example: of track_0, track_1 and track_2 with size 3,
// the file of track_1 is gone; its properties go, track_2 becomes track_1, and the size is set to
// 2.
void ProfileMerge::repairSampleStack (juce::ValueTree& stack, const SamplePath& samplePath)
{
    int removed = 0;
    juce::Identifier sizeProperty;
    for (int i = 0; i < stack.getNumProperties();)
    {
        const auto name = stack.getPropertyName (i).toString();
        if (isTrackEntry (name))
        {
            // Without a lookup function the path stays empty, so a track met here counts as gone.
            // The absolute test comes before juce::File, which expects a full path.
            const auto path = samplePath != nullptr ? samplePath (stack[juce::Identifier (name)].toString())
                                                    : juce::String();
            if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            {
                ++i;
                continue;
            }
            removeTrack (stack, name);
            ++removed;
            const int n = name.contains ("_") ? name.fromFirstOccurrenceOf ("_", false, false).getIntValue() : 0;
            // Closes the gap from the removed number upwards until a number is missing. i then
            // stays, as removal shifts later properties towards the front.
            for (int k = n; stack.hasProperty ("track_" + juce::String (k + 1)); ++k)
                moveTrackDown (stack, k);
            continue;
        }
        if (name.contains ("stackSize"))
            sizeProperty = name;
        ++i;
    }
    if (sizeProperty.isValid())
        stack.setProperty (sizeProperty, stack[sizeProperty].toString().getIntValue() - removed, nullptr);
}

void ProfileMerge::cleanLiveModel (juce::ValueTree& live)
{
    auto submixer = live.getChildWithName ("submixerTree");
    // micLevel stands for the whole group: without it the other levels are not removed either.
    // They go before the merge because setEach would keep any the file lacks.
    if (submixer.hasProperty ("micLevel"))
        for (const char* level : { "micLevel", "chatLevel", "gameLevel", "consoleLevel", "musicLevel", "lineInLevel",
                                   "systemLevel", "sampleLevel" })
            submixer.removeProperty (level, nullptr);
    live.getChildWithName ("mixRoutingTree").removeProperty ("stream", nullptr);
}

void ProfileMerge::merge (juce::ValueTree& live, juce::ValueTree& loaded, const SamplePath& samplePath)
{
    // A file without this tree gets mode 5, added to loaded itself so that the loop below merges
    // it like the rest.
    if (! loaded.getChildWithName ("animationTree").isValid())
    {
        juce::ValueTree animation ("animationTree");
        animation.setProperty ("animationMode", 5, nullptr);
        loaded.appendChild (animation, nullptr);
    }
    cleanLiveModel (live);
    setEach (live, loaded);
    for (auto child : loaded)
        if (! isTransientTree (child.getType()))
            mergeChild (live, loaded, child, samplePath);
}

juce::String ProfileMerge::reannounceEffectBank (juce::ValueTree& live)
{
    auto selected = live.getChildWithName (Ids::selectedContext);
    const juce::Identifier bank ("selectedEffectBank");
    const auto name = selected[bank].toString();
    if (selected.isValid())
    {
        selected.removeProperty (bank, nullptr);
        selected.setProperty (bank, name, nullptr);
    }
    return name;
}

void ProfileMerge::reannounceAll (juce::ValueTree& live)
{
    announceBelow (live);
}

// Acts only when monitoredOutput exists. A headphoneMix of "2" becomes headphone 2, a missing one
// 1, and monitoredOutput is reset to 0.
void ProfileMerge::fixUpMonitor (juce::ValueTree& live)
{
    auto monitor = live.getChildWithName ("submixerTree").getChildWithName ("monitorTree");
    if (! monitor.hasProperty ("monitoredOutput"))
        return;
    const auto mix = monitor.hasProperty ("headphoneMix") ? monitor["headphoneMix"].toString().getIntValue() : 1;
    liveChild (live, "mixRoutingTree").setProperty ("headphone", mix, nullptr);
    monitor.setProperty ("monitoredOutput", 0, nullptr);
}
