/*
 * Turns the stored effect presets into queued device parameters, encoder positions and changes to
 * the model tree. Selecting a bank walks the root's effect and encoder elements, finds each one's
 * preset by name suffix and sends its properties; knob properties take a detour through
 * applyEncoderKnob, which derives the value to send. Range changes and tap tempo work on a single
 * preset, and copying works on the tree alone. Device changes go through the pending state, not
 * straight to the device.
 */
#include "EffectPresetBank.h"

#include "ControlTables.h"
#include "DeviceValues.h"
#include "InteractiveDeviceImageConsumer.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"

#include "core/Identifiers.h"

#include <utility>

EffectPresetBank::EffectPresetBank (const ModelElements& modelElements, PendingDeviceState& pendingState,
                                    const InteractiveDeviceImageConsumer& pictureHolder)
    : model (modelElements), pending (pendingState), picture (pictureHolder)
{}

bool EffectPresetBank::holdsPresets (const juce::String& element)
{
    // The match is case-sensitive: "reverbEncoder" and "robotEffect" pass, while the bank elements
    // such as "effects1" don't.
    return element.contains ("Effect") || element.contains ("Encoder");
}

void EffectPresetBank::selectBank (const juce::String& bank)
{
    const auto suffix = ModelElements::presetSuffixOfBank (bank);
    for (auto child : model.getRoot())
    {
        const auto name = child.getType().toString();
        if (! holdsPresets (name))
            continue;
        // An element without a preset for this bank gives an invalid tree with no properties, so
        // the loop below does nothing for it.
        auto preset = child.getChildWithName (name + suffix);
        for (int i = 0; i < preset.getNumProperties(); ++i)
        {
            const auto property = preset.getPropertyName (i);
            const auto q = property.toString();
            const auto value = preset[property];
            if (q.contains ("state"))
            {
                // The on/off state is copied up from the preset to the element itself, normalised
                // to a bool; it isn't queued as a parameter here.
                child.setProperty (property, (int) value != 0, nullptr);
            }
            else if (name.contains ("Encoder") && q.contains ("KNOB"))
            {
                if (auto* image = picture.getInteractiveDeviceImage())
                    image->setEncoderValue (name, (double) value);
                if (name.contains ("pitch") && model.isHardtuneStateOn())
                    pending.setPitchRangeIs12 ((double) preset[Ids::PITCH_RANGE] == 12.0);
                // A raw knob position isn't a device value, so it is converted here and doesn't
                // reach the parameter lookup below.
                applyEncoderKnob (preset, name, (double) value);
            }
            else if (q.contains ("DELAY_TIME") && (int) preset["DELAY_SOURCE"] != 0)
            {
                // With a non-zero delay source the stored delay time isn't sent. This test has to
                // stand before the general lookup, which could otherwise queue it.
                continue;
            }
            else if (const auto index = ControlTables::deviceParameterIndex (q.toRawUTF8()))
            {
                // A lookup result of 0 means there is nothing to send, so properties unknown to
                // the table are passed over.
                pending.queueEffectParameter ((uint32_t) index, (int) value);
            }
        }
    }
}

// Sends the parameter that belongs to the encoder and then its position. Gender and pitch scale
// the knob by range / 24: a pitch range of 12 with the knob at 24 gives a shift of 12. Reverb and
// echo convert the knob to an output level instead.
void EffectPresetBank::applyEncoderKnob (const juce::ValueTree& preset, const juce::String& encoder, double knob)
{
    using DeviceValues::nearest;
    int32_t position = (int32_t) knob;
    if (encoder.contains ("reverb"))
        pending.queueNamedEffectParameter ("REVERB_OUT_LEVEL", nearest (DeviceValues::encoderOutputLevel (knob)));
    else if (encoder.contains ("echo"))
        pending.queueNamedEffectParameter ("DELAY_OUT_LEVEL", nearest (DeviceValues::encoderOutputLevel (knob)));
    else if (encoder.contains ("gender"))
        pending.queueNamedEffectParameter ("GENDER_AMOUNT", nearest (knob * ((double) preset["GENDER_RANGE"] / 24.0)));
    else if (encoder.contains ("pitch"))
    {
        pending.queueNamedEffectParameter ("PITCH_SHIFT", nearest (((double) preset[Ids::PITCH_RANGE] / 24.0) * knob));
        // With hardtune on, the pitch position counts steps of 12. The cast binds before the
        // division, so a knob of 23.9 becomes 23 and then position 1.
        if (model.isHardtuneStateOn())
            position = (int32_t) knob / 12;
    }
    setEncoderPosition (encoder, position);
}

// The counterpart of applyEncoderKnob for a changed range: the new range comes from the caller and
// the knob is read from the preset. Only gender and pitch use a range; another encoder queues no
// parameter and gets position 0.
void EffectPresetBank::applyEncoderRange (const juce::ValueTree& preset, const juce::String& encoder, double range)
{
    using DeviceValues::nearest;
    int32_t position = 0;
    if (encoder.contains ("gender"))
    {
        const int knob = preset["GENDER_KNOB_POSITION"];
        pending.queueNamedEffectParameter ("GENDER_AMOUNT", nearest (knob * (range / 24.0)));
        position = knob;
    }
    else if (encoder.contains ("pitch"))
    {
        const int knob = preset[Ids::PITCH_KNOB_POSITION];
        pending.queueNamedEffectParameter ("PITCH_SHIFT", nearest ((range / 24.0) * knob));
        position = knob;
        // The mode is taken from the pending state here, whereas applyEncoderKnob asks the model.
        if (pending.isHardtuneMode())
        {
            position = knob / 12;
            pending.setPitchRangeIs12 (range == 12.0);
        }
    }
    setEncoderPosition (encoder, position);
}

void EffectPresetBank::setEncoderPosition (const juce::String& encoder, int32_t position)
{
    // The limit keeps the index within 0..3 before the cast, as a negative index would turn into a
    // huge size_t.
    pending.setEncoderPosition ((size_t) juce::jlimit (0, 3, ControlTables::controlIndex (encoder.toRawUTF8())),
                                position);
}

void EffectPresetBank::tapTempo()
{
    const int64_t now = clock ? clock() : juce::Time::currentTimeMillis();
    // A second tap within the same millisecond is dropped, which also rules out a division by zero
    // below.
    if (now == lastTapTime)
        return;
    // The time is stored before any further check, so a rejected tap still starts the next
    // interval. A previous value of 0 means that this is the first tap and there is no interval
    // yet.
    const int64_t previous = std::exchange (lastTapTime, now);
    if (previous == 0)
        return;
    // Milliseconds between taps to beats per minute: 500 ms gives 60 / 0.5 = 120.
    const float bpm = 60.0f / ((float) (now - previous) / 1000.0f);
    // Slow taps are rejected before they reach the ring, and so is the negative rate that results
    // when the clock has been set back.
    if (! (bpm >= 45.0f))
        return;
    tempoRing[tempoIndex] = bpm;
    tempoIndex = (tempoIndex + 1) % tempoRing.size();
    // The ring starts at 120, so early taps are damped: a first interval of 400 ms is 150 BPM and
    // gives (150 + 120 + 120) / 3 = 130. The upper limit applies to the mean, not to the single
    // rates.
    const float tempo = juce::jlimit (45.0f, 300.0f, (tempoRing[0] + tempoRing[1] + tempoRing[2]) * 0.33333334f);
    auto echo = model.selectedPreset ("echoEncoder");
    if (echo.isValid())
        echo.setProperty ("DELAY_TEMPO", DeviceValues::nearest (tempo), nullptr);
}

void EffectPresetBank::copyBank (const juce::String& sourceBank, const juce::String& destinationBank)
{
    const auto root = model.getRoot();
    const auto source = ModelElements::presetSuffixOfBank (sourceBank);
    const auto destination = ModelElements::presetSuffixOfBank (destinationBank);
    // Copying a bank onto itself would change nothing, so the presets are skipped.
    if (source != destination)
    {
        for (auto child : root)
        {
            const auto name = child.getType().toString();
            if (! holdsPresets (name))
                continue;
            auto to = child.getChildWithName (name + destination);
            if (! to.isValid())
                continue;
            const auto from = child.getChildWithName (name + source);
            // Properties the source lacks are removed so that no old setting survives the copy.
            // The loop runs backwards because each removal shifts the indices after it.
            for (int i = to.getNumProperties(); --i >= 0;)
                if (! from.hasProperty (to.getPropertyName (i)))
                    to.removeProperty (to.getPropertyName (i), nullptr);
            for (int i = 0; i < from.getNumProperties(); ++i)
                to.setProperty (from.getPropertyName (i), from[from.getPropertyName (i)], nullptr);
        }
    }
    // The name lives on the bank's own element under a property that contains the bank, such as
    // "effects1Name", so it is copied under a changed key. A source without a name leaves the
    // destination's name as it is.
    const juce::Identifier sourceName (sourceBank + "Name");
    const auto sourceTree = root.getChildWithName (sourceBank);
    auto destinationTree = root.getChildWithName (destinationBank);
    if (sourceTree.hasProperty (sourceName) && destinationTree.isValid())
        destinationTree.setProperty (destinationBank + "Name", sourceTree[sourceName], nullptr);
}
