/*
 * Carries changes both ways between the virtual mixer on one side and the model, the pending
 * device state and the button lights on the other. The listener callbacks run once the mixer has
 * decided something: they write routing cells, channel mutes and levels into the pending state,
 * copy results into the model past its listener, and flush. The handlers go the other way, from a
 * changed property into the mixer, whose last call argument says whether it reports back through
 * those callbacks. While a profile loads that argument is mostly false, and resyncMutes rebuilds
 * the device's state when the load ends.
 */
#include "MixerDeviceLink.h"

#include "ControlTables.h"
#include "DeviceValues.h"
#include "ElementLights.h"
#include "PendingDeviceState.h"
#include "VirtualMixer.h"

#include "core/Identifiers.h"

#include <algorithm>

namespace
{
// Gives the model's element name, which the lights use as well: fader 2 becomes "mute2", the cough
// button "muteChat".
juce::String muteElement (int32_t index)
{
    return index == VirtualMixer::kCoughIndex ? Ids::muteChat.toString() : "mute" + juce::String (index);
}
} // namespace

MixerDeviceLink::MixerDeviceLink (VirtualMixer& virtualMixer, PendingDeviceState& pendingState,
                                  ElementLights& elementLights, juce::ValueTree modelRoot,
                                  juce::ValueTree::Listener& listener)
    : mixer (virtualMixer), pending (pendingState), lights (elementLights), root (std::move (modelRoot)),
      modelListener (listener)
{}

// Only the step from true to false rebuilds the mutes; a repeated false does nothing. The flag
// changes before resyncMutes runs, so code that asks for it during the rebuild already sees the
// load as over.
void MixerDeviceLink::setProfileLoading (bool loading)
{
    const bool loadEnded = profileLoading && ! loading;
    profileLoading = loading;
    if (loadEnded)
        resyncMutes();
}

void MixerDeviceLink::setElementProperty (const juce::String& element, const juce::String& property,
                                          const juce::var& value)
{
    // The model only learns what the device already has: nothing goes back through the bridge.
    auto tree = root.getChildWithName (element);
    // An element the model lacks is skipped silently, so callers need no check. Other listeners of
    // the tree still hear of the change; just modelListener is left out.
    if (tree.isValid())
        tree.setPropertyExcludingListener (&modelListener, property, value, nullptr);
}

void MixerDeviceLink::queueMicInputMute (bool muted)
{
    pending.queueNamedEffectParameter ("MIC_INPUT_MUTE", muted ? 1 : 0);
}

void MixerDeviceLink::writeMuteRoutingOf (int32_t index)
{
    mixer.writeMuteRouting (pending.changeRouting(), index);
}

// The mute flag is asked of the mixer at the moment of the call, so the mixer must already hold
// the new state.
void MixerDeviceLink::queueMuteRouting (int32_t channel)
{
    pending.queueChannelMute (channel, mixer.isStripMuted (VirtualMixer::stripOfChannel (channel)));
}

//==============================================================================
void MixerDeviceLink::channelMuteChanged (int32_t channel)
{
    mixer.writeStripRouting (pending.changeRouting(), VirtualMixer::stripOfChannel (channel));
    queueMuteRouting (channel);
    pending.flush();
}

// Brings routing, channel mute and light up to date but leaves the mute properties of the model
// alone; muteReleased writes those too.
void MixerDeviceLink::muteStateChanged (int32_t index)
{
    writeMuteRoutingOf (index);
    reevaluateStrip (index);
    if (const auto* mute = mixer.getMute (index))
    {
        const bool on = mute->getState() != 0;
        lights.setButtonState (muteElement (index), on);
        if (index == VirtualMixer::kCoughIndex && mute->getFunction() == 0)
            queueMicInputMute (on);
    }
    pending.flush();
}

void MixerDeviceLink::muteReleased (int32_t index)
{
    writeMuteRoutingOf (index);
    reevaluateStrip (index);
    if (const auto* mute = mixer.getMute (index))
    {
        const auto element = muteElement (index);
        // State 2 counts as on and as blinking: it writes true to both properties, state 1 writes
        // true and false, state 0 writes false twice.
        const bool on = mute->getState() != 0;
        const bool blinking = mute->getState() == 2;
        if (index == VirtualMixer::kCoughIndex)
        {
            setElementProperty (element, "coughButtonIsOn", on);
            setElementProperty (element, "blink", blinking);
        }
        else
        {
            // The fader elements repeat their own name in the property, as in "mute3state" inside
            // "mute3", while the cough button's properties have fixed names.
            setElementProperty (element, element + "state", on);
            setElementProperty (element, element + "blink", blinking);
            setElementProperty (element, element + "prevLevel",
                                (int) mixer.getStripOnFader (index)->levels.getSavedLevel (0));
        }
        lights.setButtonState (element, on);
        // Channel 0 is the mic. A fader's mute that holds it switches the mic input too, whereas
        // muteStateChanged does so for the cough button alone.
        if (mixer.channelOfMute (index) == 0 && mute->getFunction() == 0)
            queueMicInputMute (on);
    }
    pending.flush();
}

void MixerDeviceLink::muteFunctionChanged (int32_t index)
{
    if (const auto* mute = mixer.getMute (index))
    {
        // An open mute has nothing to reapply, and reevaluateStrip handles a hold (state 2)
        // without regard to its function, so a new function changes the routing for state 1 only.
        if (mute->getState() == 1)
        {
            writeMuteRoutingOf (index);
            queueMuteRouting (mixer.channelOfMute (index));
        }
        // Sent in both directions: a mic mute in state 1 that moves from function 0 to a single
        // output sends 0, which opens the input again and leaves the muting to the routing.
        if (mixer.channelOfMute (index) == 0)
            queueMicInputMute (mute->getState() == 1 && mute->getFunction() == 0);
    }
    pending.flush();
}

void MixerDeviceLink::levelChanged (int32_t channel, int32_t mix)
{
    const auto stripIndex = VirtualMixer::stripOfChannel (channel);
    // A channel without a strip or a mix other than 0 and 1 changes no level, but the flush below
    // still runs.
    if (const auto* strip = mixer.getStrip (stripIndex); strip != nullptr && (mix == 0 || mix == 1))
    {
        // Passes the level the strip now holds to the pending state and to the tree of that mix,
        // so the device and the model get the same number.
        const auto levelProperty = DeviceValues::levelPropertyForChannel (channel);
        const auto tell = [&] (int32_t m) {
            const int level = strip->levels.getLevel (m);
            pending.setLevel (channel, m, level);
            auto tree = root.getChildWithName (m == 0 ? Ids::mixerTree : Ids::submixerTree);
            if (tree.isValid())
                tree.setPropertyExcludingListener (&modelListener, levelProperty, level, nullptr);
        };
        tell (mix);
        // In submix mode a linked strip's other mix may have moved along, so it is told as well: a
        // change of mix 0 also tells mix 1 (1 - 0). Strips with a single mix have no partner to
        // tell.
        const bool output = VirtualMixer::hasSingleMix (stripIndex);
        const bool submixMode = root.getChildWithName (Ids::submixerTree)[Ids::submixMode];
        if (submixMode && strip->isLinked() && ! output && ! writtenMixOnly)
            tell (1 - mix);
    }
    pending.flush();
}

void MixerDeviceLink::faderAssignmentChanged (int32_t index)
{
    if (const auto* strip = mixer.getStripOnFader (index))
    {
        // Faders count from 1 and the pending slots from 0, so fader 1 fills slot 0.
        pending.assignFader ((size_t) index - 1, strip->getDeviceChannel());
        const auto element = muteElement (index);
        // The mute belongs to the strip and not to the fader, so the fader's mute element has to
        // take over the state, function and blink of the strip that arrived.
        const auto state = strip->mute.getState();
        setElementProperty (element, element + "state", state != 0);
        setElementProperty (element, element + "Function", DeviceValues::muteFunctionName (strip->mute.getFunction()));
        setElementProperty (element, element + "blink", state == 2);
    }
    pending.flush();
}

//==============================================================================
void MixerDeviceLink::reevaluateStrip (int32_t index)
{
    const auto* mute = mixer.getMute (index);
    if (mute == nullptr)
        return;
    // A mute of one output stops here unless it is a hold or was one just before. The previous
    // state counts because a hold that has ended must still have its parking and its channel mute
    // taken back.
    if (mute->getFunction() != 0 && mute->getState() != 2 && mute->getPreviousState() != 2)
        return;
    if (auto* strip = mixer.getStripOnFader (index))
    {
        auto& levels = strip->levels;
        const bool parked = mixer.isStripMuted (VirtualMixer::stripOfChannel (strip->getDeviceChannel()));
        levels.setParked (parked);
        // The mic strip (channel 0) is marked as parked but its levels are neither saved nor
        // lowered here. A level of 0 leaves nothing to save.
        if (parked && levels.getLevel (0) != 0 && strip->getDeviceChannel() != 0)
        {
            // An existing saved level is kept, so evaluating a parked strip twice does no harm.
            // With level 180 and saved 0, the first pass saves 180 and, at full size, lowers mix 0
            // to 0. Where the level stays at 180, the second pass finds 180 saved and leaves it.
            if (levels.getSavedLevel (0) == 0)
            {
                levels.setSavedLevel (0, levels.getLevel (0));
                levels.setSavedLevel (1, levels.getLevel (1));
            }
            if (levels.isFullSize())
                levels.setLevel (0, 0);
        }
    }
    queueMuteRouting (mixer.channelOfMute (index));
}

// Rebuilds the device's mutes, lights, levels and routing from the mixer as it stands, and sends
// them with one flush at the end instead of one for each fader.
void MixerDeviceLink::resyncMutes()
{
    for (int32_t fader = 1; fader <= 4; ++fader)
    {
        const auto* strip = mixer.getStripOnFader (fader);
        if (strip == nullptr)
            continue;
        pending.assignFader ((size_t) fader - 1, strip->getDeviceChannel());
        reevaluateStrip (fader);
        lights.setButtonState (muteElement (fader), strip->mute.getState() != 0);
    }
    // The same test as in reevaluateStrip, turned round: the mic's channel mute is queued for a
    // cough mute of everything, for a hold and for a hold that has just ended.
    const auto& cough = mixer.getCoughMute();
    if (cough.getFunction() == 0 || cough.getState() == 2 || cough.getPreviousState() == 2)
        queueMuteRouting (0);
    lights.setButtonState (muteElement (VirtualMixer::kCoughIndex), cough.getState() != 0);

    // Comes after the fader loop because reevaluateStrip may have lowered levels there; filling
    // them earlier would send the levels from before the parking.
    for (int32_t mix = 0; mix < 2; ++mix)
        mixer.fillLevels (pending.changeLevels (mix), mix);
    mixer.writeFaderRouting (pending.changeRouting());
    pending.flush();
}

void MixerDeviceLink::refreshFaderAssignment (const juce::ValueTree& muteTree)
{
    // "mute3" gives 3. "muteChat" has no number after "mute" and gives 0, so the range check below
    // turns the cough button away.
    const auto fader = muteTree.getType().toString().fromFirstOccurrenceOf ("mute", false, false).getIntValue();
    if (fader < 1 || fader > 4 || mixer.getStripOnFader (fader) != nullptr)
        return;
    // These elements count from 0: fader 3 finds its source in "FaderMeter2", under
    // "FaderMeter2listIndex".
    const auto element = "FaderMeter" + juce::String (fader - 1);
    const int listIndex = root.getChildWithName (element)[juce::Identifier (element + "listIndex")];
    const auto& channels = ControlTables::faderSourceChannels();
    // A list index outside the table falls back to channel 0, the mic. The assignment is made
    // without a report, since resyncMutes sends it when the load ends.
    const auto channel = listIndex >= 0 && listIndex < (int) channels.size() ? channels[(size_t) listIndex] : 0;
    mixer.assignFader (VirtualMixer::stripOfChannel (channel), fader, false);
}

// Must not run again before the restore methods: a second call would save the metering level and
// the opened mutes as the values to go back to.
void MixerDeviceLink::enterMeterMode()
{
    for (int32_t fader = 1; fader <= 4; ++fader)
    {
        const auto* strip = mixer.getStripOnFader (fader);
        if (strip == nullptr || strip->getDeviceChannel() != 0)
            continue;
        const auto element = muteElement (fader);
        // Read before setMuteState opens the mute, which would otherwise leave 0 here. Going
        // through text serves a bool as well as a string, since a true var reads as "1".
        savedMicMute = root.getChildWithName (element)[juce::Identifier (element + "state")].toString().getIntValue();
        mixer.setMuteState (fader, 0, true);
    }
    micLevelBeforeMeter = mixer.getStrip (VirtualMixer::kMicStrip)->levels.getLevel (0);
    mixer.setStripLevel (VirtualMixer::kMicStrip, 0, kMeterModeMicLevel, true);
}

void MixerDeviceLink::restoreMicLevelAfterMeter()
{
    mixer.setStripLevel (VirtualMixer::kMicStrip, 0, micLevelBeforeMeter, true);
}

void MixerDeviceLink::restoreMicMutesAfterMeter()
{
    // The faders are searched anew, because the mic may have moved to another one while the meter
    // was shown.
    for (int32_t fader = 1; fader <= 4; ++fader)
    {
        const auto* strip = mixer.getStripOnFader (fader);
        if (strip != nullptr && strip->getDeviceChannel() == 0)
            mixer.setMuteState (fader, savedMicMute, true);
    }
}

//==============================================================================
void MixerDeviceLink::handleMuteProperty (juce::ValueTree& tree, const juce::String& p)
{
    if (! (p.contains ("Function") || p.contains ("state") || p.contains ("prevLevel")))
        return;
    // The number in the element's name is the mixer's fader index, so "mute2" addresses fader 2.
    const auto element = tree.getType().toString();
    const int fader = element.fromFirstOccurrenceOf ("mute", false, false).getIntValue();
    const auto value = tree[juce::Identifier (p)];
    const bool loading = profileLoading;
    // A profile may bring a mute before the fader it belongs to.
    if (loading)
        refreshFaderAssignment (tree);
    if (p.contains ("Function"))
    {
        mixer.setMuteFunction (fader, DeviceValues::muteFunctionIndex (value.toString()), ! loading);
    }
    else if (p.contains ("state"))
    {
        // The blink flag decides before the state itself: with blink 1 the mute gets state 2
        // whatever the property says, otherwise "1" gives 1 and other text gives 0.
        const bool blinking = tree[juce::Identifier (element + "blink")].toString().getIntValue() != 0;
        // A mute switched in the application (the picture's mute button) acts as the device's own
        // press does; a profile's mutes reach the device when its load ends.
        mixer.setMuteState (fader, blinking ? 2 : value.toString() == "1" ? 1 : 0, ! loading);
    }
    else
    {
        mixer.setSavedLevel (fader, (uint8_t) (int) value);
    }
}

void MixerDeviceLink::handleCoughProperty (juce::ValueTree& tree, const juce::String& p)
{
    const auto value = tree[juce::Identifier (p)];
    if (p == "coughButtonIsOn")
    {
        // As for the fader mutes, blink wins over the on flag. The state is handed over without
        // asking for a report, even outside a profile load.
        const int state = (bool) tree["blink"] ? 2 : (bool) value ? 1 : 0;
        mixer.setMuteState (VirtualMixer::kCoughIndex, state, false);
    }
    else if (p == Ids::coughButtonMuteSourceSelection.toString())
    {
        mixer.setMuteFunction (VirtualMixer::kCoughIndex, (int) value, ! profileLoading);
    }
    else if (p == "coughButtonToggleSetting")
    {
        // A mute that is on is released before the button changes between toggling and holding, so
        // that it doesn't stay on under the new way of working. A profile sets both values itself,
        // so nothing is released then.
        if ((bool) tree["coughButtonIsOn"] && ! profileLoading)
            mixer.setMuteState (VirtualMixer::kCoughIndex, 0, true);
        mixer.setCoughToggleMode ((bool) value);
    }
}

void MixerDeviceLink::handleMixerProperty (juce::ValueTree& tree, const juce::String& p, int32_t mix)
{
    const auto value = tree[juce::Identifier (p)];
    if (p.contains ("To"))
    {
        const auto cell = (uint16_t) ((int) value & 0xFFFF);
        // The mixer keeps the requested value, the matrix takes it unreduced, and
        // writeFaderRouting has to come last: before setRoutingCell, its reduction for a muted
        // strip would be overwritten by the full value.
        mixer.setRequestedRoute (p, cell);
        setRoutingCell (p, cell);
        // The mutes decide how much of the requested routing reaches the device.
        mixer.writeFaderRouting (pending.changeRouting());
    }
    else if (p.contains ("Level"))
    {
        const auto channel = ControlTables::levelChannel (p.toRawUTF8());
        const auto strip = VirtualMixer::stripOfChannel (channel);
        // A strip's level goes out when the mixer tells it, which it does not while a profile loads.
        if (strip >= 0)
        {
            // Covers the levelChanged call that the mixer makes from within setStripLevel, and
            // takes its old value again when the block ends.
            const juce::ScopedValueSetter<bool> ownLevelOnly (writtenMixOnly, true);
            mixer.setStripLevel (strip, mix, (uint8_t) (int) value, ! profileLoading);
        }
        else if (channel == ControlTables::kBleepLevelChannel)
            pending.changeLevels (mix); // a mix's "bleepLevel" is not sent; "globalTree" sets the bleep
        else
            pending.setLevel (channel, mix, (int) value);
    }
}

void MixerDeviceLink::assignFaderSource (int32_t fader, int32_t listIndex)
{
    const auto& channels = ControlTables::faderSourceChannels();
    if (listIndex < 0 || listIndex >= (int) channels.size())
        return;
    const auto stripIndex = VirtualMixer::stripOfChannel (channels[(size_t) listIndex]);
    const auto* strip = mixer.getStrip (stripIndex);
    // Has to be read before assignFader, which changes it. If fader 1 takes the strip of fader 3,
    // this holds 3, and fader 3's source is then written anew. A strip that was on no fader needs
    // no second write.
    const auto previousFader = strip != nullptr ? strip->getFaderIndex() : -1;
    mixer.assignFader (stripIndex, fader, ! profileLoading);
    if (previousFader >= 1 && previousFader != fader)
        writeFaderSource (previousFader);
}

void MixerDeviceLink::writeFaderSource (int32_t fader)
{
    // An exchange gave the other fader this fader's old strip: its source follows, so that
    // the model never says that two faders hold one strip while the device differs.
    const auto* strip = mixer.getStripOnFader (fader);
    if (strip == nullptr)
        return;
    const auto& channels = ControlTables::faderSourceChannels();
    // Looks the channel up in the table the other way round, from channel to list index. A channel
    // that is not in the list leaves the model's source as it was.
    const auto position = std::find (channels.begin(), channels.end(), strip->getDeviceChannel());
    if (position == channels.end())
        return;
    const auto element = "FaderMeter" + juce::String (fader - 1);
    setElementProperty (element, element + "listIndex", (int) std::distance (channels.begin(), position));
}

//==============================================================================
void MixerDeviceLink::setRoutingCell (const juce::String& property, int32_t value)
{
    // Inputs in the order they are tested: "sample" before "music" ("sampleToMusic" is no route,
    // but "musicToSampler" must not be taken for the sampler's own row).
    static const std::pair<const char*, int> inputs[] { { "mic", 2 },     { "lineIn", 4 },  { "system", 8 },
                                                        { "game", 10 },   { "console", 6 }, { "chat", 12 },
                                                        { "sample", 16 }, { "music", 14 } };
    // The first column of each output's pair; the second one follows directly.
    static const std::pair<const char*, int> outputs[] {
        { "ToStream", 2 }, { "ToChat", 4 }, { "ToHP", 0 }, { "ToSampler", 6 }, { "ToLineOut", 8 }
    };
    // The search respects case, so "musicToChat" does not match the input "chat" and goes on to
    // "music".
    const auto contained = [&property] (const auto& entry) { return property.contains (entry.first); };
    const auto input = std::find_if (std::begin (inputs), std::end (inputs), contained);
    if (input == std::end (inputs))
        return;
    auto& matrix = pending.changeRouting();
    const auto output = std::find_if (std::begin (outputs), std::end (outputs), contained);
    if (output != std::end (outputs))
    {
        // Inputs and outputs take two neighbouring rows and columns, and the value goes on the
        // diagonal: "micToStream" sets [2][2] and [3][3] and leaves [2][3] and [3][2] alone.
        matrix[(size_t) input->second][(size_t) output->second] = (uint16_t) value;
        matrix[(size_t) input->second + 1][(size_t) output->second + 1] = (uint16_t) value;
    }
}

void MixerDeviceLink::setHardtuneSource (const juce::String& source)
{
    static const std::pair<const char*, int> candidates[] {
        { "MUSIC", 14 }, { "GAME", 10 }, { "LINEIN", 4 }, { "SYSTEM", 8 }
    };
    auto& matrix = pending.changeRouting();
    const auto write = [&matrix] (int row, uint16_t cell) {
        matrix[(size_t) row][12] = matrix[(size_t) row + 1][12] = cell;
    };
    // 0x0400 is a quarter of 0x1000, so the four inputs together add up to what a single source
    // gets.
    if (source.contains ("ALL"))
    {
        for (const auto& [name, row] : candidates)
            write (row, 0x0400);
    }
    else
    {
        const auto chosen = std::find_if (std::begin (candidates), std::end (candidates),
                                          [&source] (const auto& entry) { return source.contains (entry.first); });
        // Clears the other inputs as well, so the former source does not stay on: "GAME" puts
        // 0x1000 in rows 10 and 11 and 0 in the other six. An unknown name leaves the column as it
        // was.
        if (chosen != std::end (candidates))
            for (const auto& [name, row] : candidates)
                write (row, row == chosen->second ? 0x1000 : 0);
    }
}
