/*
 * Device input becomes model writes, mixer calls and queued device parameters here. Two kinds of
 * button word arrive with different bit layouts: notification words act at once, while state-block
 * words are compared with the previous one to find releases and changed pads. Both paths share
 * that previous word and the armed state of sample clear, so the order in which they update them
 * matters. Holding a preset button runs across three calls: the press starts a timer, its tick
 * marks a copy source, and a later release either ends the hold or performs the copy. Encoder and
 * fader moves are scaled and stored without notifying the model's listener.
 */
#include "DeviceEventHandler.h"

#include "DeviceValues.h"
#include "EffectPresetBank.h"
#include "ElementLights.h"
#include "InteractiveDeviceImageConsumer.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"
#include "VendorCommand.h"
#include "VirtualMixer.h"

#include "core/Identifiers.h"

#include <utility>

namespace
{
// Bits of the state block's button word.
constexpr int kPresetBits[6] { 0, 5, 10, 15, 1, 6 };
// Indexed by fader 0..3, while the mixer counts its mute buttons from 1, so callers add one.
constexpr int kMuteBits[4] { 4, 9, 14, 19 };
// The array index is the pad number and the bits are not in ascending order: pad 2 is bit 17 and
// pad 3 is bit 13.
constexpr int kHeldPadBits[4] { 3, 8, 17, 13 };
constexpr int kSampleClearBit = 18;
// This layout differs from that of the notification word: bit 22 is the bleep button here but pad
// 0 in kPadBits, so the two words must not be mixed.
constexpr int kBleepBit = 22;
constexpr int kCoughBit = 23;
// Bits of a notification word.
constexpr uint32_t kPadBits[4] { 1u << 22, 1u << 23, 1u << 24, 1u << 25 };
constexpr uint32_t kBleepPressBit = 1u << 21;

constexpr int kHoldMilliseconds = 1500;

bool isSet (uint32_t word, int bit)
{
    return (word & (1u << bit)) != 0;
}

// Index 0 gives "effects1". The result names the bank's tree and is also the prefix of its
// properties, such as "effects1state" and "effects1blink".
juce::String presetButton (int index)
{
    return "effects" + juce::String (index + 1);
}
} // namespace

DeviceEventHandler::DeviceEventHandler (const ModelElements& modelElements, PendingDeviceState& pendingState,
                                        ElementLights& elementLights, EffectPresetBank& presetBank, VirtualMixer& mixer,
                                        const InteractiveDeviceImageConsumer& pictureHolder,
                                        juce::ValueTree::Listener& listener)
    : model (modelElements), pending (pendingState), lights (elementLights), presets (presetBank), virtualMixer (mixer),
      picture (pictureHolder), modelListener (listener)
{
    // All six timers exist from construction on, so the other methods use them without a null
    // check. Each callback captures its own copy of i.
    for (size_t i = 0; i < blinkTimers.size(); ++i)
        blinkTimers[i] = std::make_unique<LambdaRepeatingTimer> ([this, i] { blinkTimerTick ((int) i); });
}

//==============================================================================
void DeviceEventHandler::handleMomentaryButtons (uint32_t bits)
{
    // The engine is asked for once per event and may be null, so it is not kept between events.
    auto* pads = padAccess ? padAccess() : nullptr;
    bool handled = false;
    for (int pad = 0; pad < 4 && ! handled; ++pad)
    {
        if ((bits & kPadBits[pad]) == 0)
            continue;
        // Set even when no engine is there: the press still counts as a pad press and is not
        // examined as a bleep. The loop ends here, so one word triggers at most one pad, the
        // lowest.
        handled = true;
        if (pads != nullptr)
        {
            // An armed sample clear turns this pad press into a delete request instead of a
            // playback press. The flag must therefore still hold its value here; it is reset at
            // the end of the method.
            if (sampleClearArmed)
                pads->requestDeleteSampleTracks (pad);
            else
                pads->handleSampleButton (pad, 0);
        }
    }
    if (! handled && (bits & kBleepPressBit) != 0)
    {
        // The light stays on until a later state block shows kBleepBit released, which
        // releaseButtons handles.
        lights.setButtonState ("swear", true);
        pending.flush();
    }

    // The pad is held now: a later state block must not see its press as new.
    if (auto* target = pending.currentDevice())
    {
        uint8_t block[12] {};
        uint32_t length = sizeof (block);
        // The first four bytes hold the button word, lowest byte first: 01 00 04 00 gives
        // 0x00040001, bits 0 and 18. Bits 30 and 31 are masked off so that the result compares
        // equal to the words applyButtonStates receives. A failed or short read leaves the
        // previous word as it was.
        if (target->sendCommand ((int32_t) VendorCommand::stateBlock, 0, nullptr, 0, block, &length) && length == 12)
            previousButtonWord = (block[0] | (block[1] << 8) | (block[2] << 16) | ((uint32_t) block[3] << 24))
                                 & 0x3FFFFFFFu;
    }
    // Any notification ends the armed state, whether or not a pad used it.
    setSampleClearArmed (false);
}

// Keeps the flag and its copy in the model together; change the flag only through here, or the
// model shows a stale state.
void DeviceEventHandler::setSampleClearArmed (bool armed)
{
    sampleClearArmed = armed;
    auto clear = model.getRoot().getChildWithName ("sampleClear");
    if (clear.isValid())
        clear.setProperty ("sampleClearstate", armed, nullptr);
}

//==============================================================================
void DeviceEventHandler::applyButtonStates (uint32_t word)
{
    bool sampleClearPressed = false;
    if (word != previousButtonWord)
    {
        // Presses, changed pads and releases are all worked out before the new word is stored,
        // because the last two need the old one.
        sampleClearPressed = pressButtons (word);
        reportHeldPads (word ^ previousButtonWord);
        releaseButtons (word);
        previousButtonWord = word;
    }

    // With every button up the armed state is kept, so sample clear can be pressed, let go and
    // then followed by a pad. For example, 0x40000 arms it, 0 changes nothing, and the next pad
    // notification deletes and disarms.
    if (word == 0)
        return;
    // Pressing sample clear again disarms it; a non-zero word without that press disarms it too.
    setSampleClearArmed (sampleClearPressed ? ! sampleClearArmed : false);
}

bool DeviceEventHandler::pressButtons (uint32_t word)
{
    // The order is a priority: the first method that returns true keeps the later ones from
    // running, so a sample bank bit hides a mute bit in the same word. Releases have no such
    // exclusion.
    if (pressSampleBank (word) || pressPresetButton (word) || pressFaderMute (word) || pressEffectSwitch (word))
        return false;
    if (isSet (word, kSampleClearBit))
        return true;
    if (isSet (word, kCoughBit))
        virtualMixer.muteButtonPressed (VirtualMixer::kCoughIndex);
    return false;
}

bool DeviceEventHandler::pressSampleBank (uint32_t word)
{
    static const std::pair<int, const char*> banks[] { { 2, "sampleBankA" },
                                                       { 7, "sampleBankB" },
                                                       { 12, "sampleBankC" } };
    for (const auto& [bit, bank] : banks)
    {
        if (! isSet (word, bit))
            continue;
        if (auto* image = picture.getInteractiveDeviceImage())
            image->selectSampleBank (bank);
        // True even without a picture to act on, since the bit was recognised and the other
        // families must not run.
        return true;
    }
    return false;
}

bool DeviceEventHandler::pressPresetButton (uint32_t word)
{
    for (int n = 0; n < 6; ++n)
    {
        if (! isSet (word, kPresetBits[n]))
            continue;
        // Only a bank whose state is "1" can become a copy source by being held. Selection itself
        // waits for the release, where a short press stops the timer before its tick.
        if (model.elementText (presetButton (n), "state") == "1")
            blinkTimers[(size_t) n]->startTimer (kHoldMilliseconds);
        return true;
    }
    return false;
}

bool DeviceEventHandler::pressFaderMute (uint32_t word)
{
    for (int fader = 0; fader < 4; ++fader)
    {
        if (! isSet (word, kMuteBits[fader]))
            continue;
        virtualMixer.muteButtonPressed (fader + 1);
        return true;
    }
    return false;
}

bool DeviceEventHandler::pressEffectSwitch (uint32_t word)
{
    static const std::pair<int, const char*> switches[] {
        { 21, "fxClear" }, { 16, "hardtuneEffect" }, { 20, "megaphoneEffect" }, { 11, "robotEffect" }
    };
    for (const auto& [bit, element] : switches)
    {
        if (! isSet (word, bit))
            continue;
        auto tree = model.getRoot().getChildWithName (element);
        const juce::Identifier state (juce::String (element) + "state");
        // A state of 1 becomes 0 and anything else, a missing property included, becomes 1. The
        // write notifies listeners, unlike those for encoder and fader positions.
        if (tree.isValid())
            tree.setProperty (state, (int) tree[state] != 1, nullptr);
        return true;
    }
    return false;
}

void DeviceEventHandler::reportHeldPads (uint32_t changedBits)
{
    // Works on changed bits, so a bit going either way is reported with 1. The press was normally
    // absorbed already by the state read in handleMomentaryButtons, which leaves the release as
    // the change seen here.
    if (auto* pads = padAccess ? padAccess() : nullptr)
        for (int pad = 0; pad < 4; ++pad)
            if (isSet (changedBits, kHeldPadBits[pad]))
                pads->handleSampleButton (pad, 1);
}

void DeviceEventHandler::releaseButtons (uint32_t word)
{
    // Needs previousButtonWord to be the old word still. Several buttons let go at once are all
    // handled.
    const auto released = [this, word] (int bit) { return isSet (previousButtonWord, bit) && ! isSet (word, bit); };
    if (released (kCoughBit))
        releaseMute (VirtualMixer::kCoughIndex);
    if (released (kBleepBit))
    {
        lights.setButtonState ("swear", false);
        pending.flush();
    }
    for (int fader = 0; fader < 4; ++fader)
        if (released (kMuteBits[fader]))
            releaseMute (fader + 1);
    for (int n = 0; n < 6; ++n)
        if (released (kPresetBits[n]))
            releasePresetButton (n);
}

void DeviceEventHandler::releaseMute (int32_t index)
{
    // A mute whose hold already acted ignores its release.
    if (! virtualMixer.takeReleaseSuppression())
        virtualMixer.muteButtonReleased (index);
}

void DeviceEventHandler::releasePresetButton (int n)
{
    const auto element = presetButton (n);
    auto root = model.getRoot();
    // This is the release that ends the hold itself: the copy stays pending for the next preset
    // button.
    if (blinkStates[(size_t) n])
    {
        blinkStates[(size_t) n] = false;
    }
    else if (copyPending)
    {
        if (effectCopySource.isNotEmpty())
        {
            presets.copyBank (effectCopySource, element);
            auto source = root.getChildWithName (effectCopySource);
            const juce::Identifier state (effectCopySource + "state");
            source.setProperty (effectCopySource + "blink", false, nullptr);
            // A ValueTree does not notify when a property is set to the value it already has.
            // Removing the state first makes the write below a change in every case, after the
            // blink flag is already off.
            source.removeProperty (state, nullptr);
            source.setProperty (state, copySourceWasOn, nullptr);
            effectCopySource.clear();
        }
        copyPending = false;
    }
    else
    {
        auto tree = root.getChildWithName (element);
        if (tree.isValid())
            tree.setProperty (element + "blink", false, nullptr);
        // Asked before the selection below, so the answer concerns the bank that was selected
        // before this release: releasing the selected bank's button counts as a tempo tap.
        if (model.isSelectedEffectBank (element))
            presets.tapTempo();
        if (auto* image = picture.getInteractiveDeviceImage())
            image->selectEffectsPreset (element);
    }
    blinkTimers[(size_t) n]->stopTimer();
}

void DeviceEventHandler::blinkTimerTick (int index)
{
    const auto element = presetButton (index);
    auto tree = model.getRoot().getChildWithName (element);
    const juce::Identifier state (element + "state");
    blinkStates[(size_t) index] = true;
    // Read before the state is overwritten below; the copy puts this value back on the source
    // bank.
    copySourceWasOn = tree[state].toString().getIntValue() != 0;
    if (tree.isValid())
    {
        tree.setProperty (element + "blink", "1", nullptr);
        // The state is usually "1" already, so it is removed first to make the following write
        // notify listeners, which then find the blink flag set.
        tree.removeProperty (state, nullptr);
        tree.setProperty (state, "1", nullptr);
    }
    copyPending = true;
    // There is one source for all six buttons, so a later hold replaces an earlier one.
    effectCopySource = element;
    // The timer repeats by itself; stopping it here makes the hold act once per press.
    blinkTimers[(size_t) index]->stopTimer();
}

//==============================================================================
void DeviceEventHandler::applyEncoderValue (int8_t position, int index)
{
    using DeviceValues::nearest;
    static const char* const encoders[] { "pitchEncoder", "genderEncoder", "reverbEncoder", "echoEncoder" };
    if (index < 0 || index > 3)
        return;
    const juce::String encoder (encoders[index]);
    auto preset = model.selectedPreset (encoder);
    int32_t knob = position;
    juce::Identifier knobProperty;
    if (encoder.contains ("reverb"))
    {
        pending.queueNamedEffectParameter ("REVERB_OUT_LEVEL", nearest (DeviceValues::encoderOutputLevel (position)));
        knobProperty = "REVERB_KNOB_POSITION";
    }
    else if (encoder.contains ("echo"))
    {
        pending.queueNamedEffectParameter ("DELAY_OUT_LEVEL", nearest (DeviceValues::encoderOutputLevel (position)));
        knobProperty = "DELAY_KNOB_POSITION";
    }
    else if (encoder.contains ("gender"))
    {
        // The knob covers the preset's range at 24 steps: with a range of 12, position 12 gives 6.
        pending.queueNamedEffectParameter ("GENDER_AMOUNT",
                                           nearest ((double) preset["GENDER_RANGE"] / 24.0 * position));
        knobProperty = "GENDER_KNOB_POSITION";
    }
    else
    {
        // With hardtune on, each encoder step is a whole jump of 24 or 12 knob units, and the
        // scaled knob is what gets stored. Position -1 with the factor 12 gives knob -12, and a
        // PITCH_RANGE of 24 then queues -12.
        if (model.isHardtuneStateOn())
            knob = position * (pending.isPitchRangeIs12() ? 24 : 12);
        pending.queueNamedEffectParameter ("PITCH_SHIFT", nearest ((double) preset[Ids::PITCH_RANGE] / 24.0 * knob));
        knobProperty = Ids::PITCH_KNOB_POSITION;
    }
    // Without a selected preset only the storing is skipped; the queued parameter is still
    // flushed, with missing ranges read as 0.
    if (preset.isValid())
        preset.setPropertyExcludingListener (&modelListener, knobProperty, knob, nullptr);
    pending.flush();
}

void DeviceEventHandler::applyFaderValue (uint8_t position, int index)
{
    // A level of the application not yet sent wins over the device's fader.
    if (pending.areLevelsPending() || index < 0 || index > 3)
        return;
    const auto root = model.getRoot();
    // The mixer and the mute trees count faders from 1, while the "FaderMeter" trees below count
    // from 0.
    const auto* strip = virtualMixer.getStripOnFader (index + 1);
    if (strip != nullptr && strip->levels.isMuted() && strip->levels.isFullSize())
    {
        // A muted strip of the full-size model stays silent and shows it: the move is the
        // level its unmute gives back, in the mixer and in the mute's saved level.
        virtualMixer.setStripLevel (VirtualMixer::stripOfChannel (strip->getDeviceChannel()), 0, position, false);
        const auto mute = "mute" + juce::String (index + 1);
        auto muteTree = root.getChildWithName (mute);
        if (muteTree.isValid())
            muteTree.setPropertyExcludingListener (&modelListener, mute + "prevLevel", (int) position, nullptr);
        return;
    }
    const auto element = "FaderMeter" + juce::String (index);
    const int listIndex = root.getChildWithName (element)[juce::Identifier (element + "listIndex")];
    auto mixer = root.getChildWithName (Ids::mixerTree);
    // The list index comes from the model and the names from a page that may not have published
    // them yet, so both are checked before use. The mixer strip below is updated either way.
    const bool named = listIndex >= 0 && listIndex < faderSourceLevelNames.size()
                       && faderSourceLevelNames[listIndex].isNotEmpty();
    if (named && mixer.isValid())
        mixer.setPropertyExcludingListener (&modelListener, faderSourceLevelNames[listIndex], (int) position, nullptr);
    if (strip != nullptr)
        virtualMixer.setStripLevel (VirtualMixer::stripOfChannel (strip->getDeviceChannel()), 0, position, false);
}
