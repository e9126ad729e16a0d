#include "ControlValueChangeListener.h"

#include "ControlTables.h"
#include "MixerDeviceLink.h"
#include "ScribblePicture.h"
#include "ValueTreeInterface.h"
#include "VendorCommand.h"
#include "VirtualMixer.h"

#include "core/AppFolders.h"
#include "device/transport/BusConfig.h"
#include "core/Identifiers.h"
#include "core/UserSettings.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
const juce::StringArray effectElementNames { "reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder",
                                             "megaphoneEffect", "robotEffect", "hardtuneEffect" };
const juce::StringArray encoderNames { "pitchEncoder", "genderEncoder", "reverbEncoder", "echoEncoder" };

const juce::Identifier selectedContext { "selectedContext" };
const juce::Identifier selectedEffectBank { "selectedEffectBank" };
const juce::Identifier diceTree { "diceTree" };
const juce::Identifier globalTree { "globalTree" };
const juce::Identifier bleepLevelSetting { "bleepLevel" };
const juce::Identifier lastConnectedProdID { "lastConnectedProdID" };

int32_t tableValue (int32_t (*lookUp) (const char*), const juce::String& name)
{
    return lookUp (name.toRawUTF8());
}

// The element number after a prefix ("mute2" gives 2).
int elementNumber (const juce::String& name, const char* prefix)
{
    return name.fromFirstOccurrenceOf (prefix, false, false).getIntValue();
}

void appendLittleEndian (juce::MemoryBlock& block, uint32_t value)
{
    const uint8_t bytes[] { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
    block.append (bytes, sizeof (bytes));
}
} // namespace

using namespace DeviceValues;

ControlValueChangeListener::ControlValueChangeListener (DeviceAccess access, juce::ValueTree modelRoot)
    : deviceAccess (std::move (access)),
      root (std::move (modelRoot)),
      modelInterface (std::make_unique<ValueTreeInterface> (root)),
      virtualMixer (std::make_unique<VirtualMixer> (*modelInterface)),
      mixerLink (std::make_unique<MixerDeviceLink> (*this))
{
    virtualMixer->setListener (mixerLink.get());
    dirty[coloursGroup] = true;
    for (size_t i = 0; i < blinkTimers.size(); ++i)
        blinkTimers[i] = std::make_unique<LambdaRepeatingTimer> ([this, i] { blinkTimerTick ((int) i); });
    // Handed each change by this listener, so that it has taken it before the flush.
    mixChangeListener = std::make_unique<MixChangeListener>();
    root.addListener (this);

    const auto& sourceChannels = ControlTables::faderSourceChannels();
    for (auto child : root)
    {
        const auto name = child.getType().toString();
        const auto offStyle = elementText (name, "offStyle");
        for (const char* suffix : { "colour0", "colour1" })
        {
            const juce::Identifier property (name + suffix);
            if (child.hasProperty (property))
                setElementColour (name, property.toString(), child[property].toString(), offStyle);
        }
        if (name.contains ("FaderMeter"))
        {
            const auto index = (size_t) juce::jlimit (0, 3, tableValue (ControlTables::controlIndex, name));
            const int listIndex = child[juce::Identifier (name + "listIndex")];
            const bool known = listIndex >= 0 && listIndex < (int) sourceChannels.size();
            faderAssignments[index] = { known ? sourceChannels[(size_t) listIndex] : 0, true };
            markDirty (faderAssignmentsGroup);
            const auto display = child[juce::Identifier (name + "Display")].toString();
            faderDisplays[index] = { (uint16_t) tableValue (ControlTables::displayCode, display), true };
            markDirty (faderDisplaysGroup);
        }
        if (name.contains ("Encoder"))
            markDirty (encoderConfigurationGroup);
    }

    for (auto& row : routingWorking)
        row.fill (0);
    routingWorking[2][6] = routingWorking[3][7] = 0x1000;
    for (auto& row : routingSent)
        row.fill (1);

    for (const auto channel : sourceChannels)
        pendingMuteRouting.push_back ({ channel, 0 });
    markDirty (muteRoutingGroup);

    // The mixer learns the model's routes too: its later writes of effective routing start
    // from them, not from nothing.
    const auto mixer = root.getChildWithName (Ids::mixerTree);
    for (int i = 0; i < mixer.getNumProperties(); ++i)
    {
        const auto property = mixer.getPropertyName (i);
        setRoutingCell (property.toString(), (int) mixer[property]);
        virtualMixer->setRequestedRoute (property.toString(), (uint16_t) ((int) mixer[property] & 0xFFFF));
    }

    for (const auto& element : effectElementNames)
    {
        const auto preset = root.getChildWithName (element).getChildWithName (element + "preset1");
        for (int i = 0; i < preset.getNumProperties(); ++i)
        {
            const auto property = preset.getPropertyName (i).toString();
            const int value = preset[preset.getPropertyName (i)];
            if (element.contains ("Encoder") && property.contains ("KNOB"))
                setEncoderPosition (element, value);
            else if (const auto index = tableValue (ControlTables::deviceParameterIndex, property))
                queueEffectParameter ((uint32_t) index, value);
        }
    }

    auto dsp = root.getChildWithName (Ids::dspTree);
    if (dsp.isValid())
    {
        auto& settings = UserSettings::get();
        for (const auto& row : ControlTables::parameterDefaults())
        {
            const juce::String name (row.name);
            const juce::Identifier property (name);
            const bool fromModel = dsp.hasProperty (property);
            const int32_t value = fromModel ? (int32_t) (int) dsp[property] : row.value;
            if (const auto index = tableValue (ControlTables::deviceParameterIndex, name))
            {
                // Defaults of the attenuation and the equaliser frequencies are device values already.
                int32_t deviceValue = value;
                if (name.contains ("MIC_GATE_ATTEN") && fromModel)
                    deviceValue = gateAttenuation (value);
                else if (name.contains ("_F") && fromModel)
                    deviceValue = frequencyIndex (value);
                else if (name == "BLEEP_LEVEL")
                {
                    deviceValue = settings.getIntValue (bleepLevelSetting, row.value);
                    dsp.setPropertyExcludingListener (this, property, deviceValue, nullptr);
                }
                queueEffectParameter ((uint32_t) index, deviceValue);
            }
            if (const auto entry = tableValue (ControlTables::miniParameterEntry, name))
            {
                float mini = fromModel ? miniValue (name, dsp[property]) : (float) value;
                if (name.contains ("BLEEP"))
                    mini = (float) (settings.getDoubleValue (bleepLevelSetting, row.value) * 65536.0);
                queueMiniParameter (entry - 1, floatBits (mini));
            }
        }
    }

    const auto dice = root.getChildWithName (diceTree);
    for (int i = 0; i < dice.getNumProperties(); ++i)
    {
        const auto property = dice.getPropertyName (i);
        if (const auto entry = tableValue (ControlTables::miniParameterEntry, property.toString()))
            queueMiniParameter (entry - 1, (uint32_t) (int) dice[property]);
    }

    const auto setup = root.getChildWithName (Ids::setupTree);
    if (setup.isValid())
    {
        micType = setup.getProperty (Ids::MIC_TYPE, 0);
        dynamicGain = setup.getProperty (Ids::DYNAMIC_MIC_GAIN, 1966080);
        condenserGain = setup.getProperty (Ids::CONDENSER_MIC_GAIN, 1966080);
        jackGain = setup.getProperty (Ids::TRS_MIC_GAIN, 1966080);
        for (auto group : { micTypeGroup, dynamicGainGroup, condenserGainGroup, jackGainGroup })
            markDirty (group);
        if ((bool) setup[Ids::pollMeterLevel])
        {
            queueNamedEffectParameter ("MIC_GATE_ENABLE", 0);
            meterPollTimer.startTimer (250);
        }
    }
}

ControlValueChangeListener::~ControlValueChangeListener()
{
    root.removeListener (this);
}

void ControlValueChangeListener::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    handlePropertyChange (tree, property);
}

//==============================================================================
void ControlValueChangeListener::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& propertyId)
{
    const auto t = tree.getType().toString();
    const auto p = propertyId.toString();

    if (p.contains ("colour"))
        setElementColour (t, p, tree[propertyId].toString(), tree[juce::Identifier (t + "offStyle")].toString());

    bool mayFlush = true;
    if (t.contains ("sample"))
        handleSampleElement (tree, p);
    else if (t.contains ("mute") && ! t.contains ("muteChat"))
        handleMuteElement (tree, p);
    else if (t.contains ("Effect") || t.contains ("fx"))
        handleEffectElement (tree, p);
    else if (t.contains ("scribble"))
    {
        const auto path = tree[propertyId].toString();
        if (p.contains ("bitmap") && path.isNotEmpty())
        {
            setScribbleBitmap (path);
            markDirty (scribbleGroup);
        }
    }
    else if (t.contains ("Fader"))
        handleFaderElement (tree, p);
    else if (t.contains ("effects"))
    {
        if (p.contains ("offStyle") || p.contains ("state"))
            setButtonState (t, elementText (t, "state").getIntValue() != 0);
    }
    else if (t.contains ("Encoder"))
        mayFlush = handleEncoderPreset (tree, p);
    else if (t.contains ("swear") || t.contains ("muteChat"))
        handleCoughAndBleep (tree, p);
    else if (tree.getType() == Ids::mixerTree || tree.getType() == Ids::submixerTree)
        mixerLink->handleMixerProperty (tree, p, tree.getType() == Ids::mixerTree ? 0 : 1);
    else if (t.contains (globalTree.toString()))
    {
        if (p.contains ("Level") && propertyId != Ids::headphoneLevel)
            setPendingLevel (tableValue (ControlTables::levelChannel, p), 0, (int) tree[propertyId]);
    }
    else if (tree.getType() == Ids::animationTree)
        handleAnimation (tree, p);
    else if (t.contains (Ids::dspTree.toString()))
        handleDspTree (tree, p);
    else if (t.contains (diceTree.toString()))
    {
        if (const auto entry = tableValue (ControlTables::miniParameterEntry, p))
            queueMiniParameter (entry - 1, (uint32_t) (int) tree[propertyId]);
    }
    else if (t.contains (Ids::setupTree.toString()))
        handleSetupTree (tree, p);
    else if (t.contains (selectedContext.toString()))
    {
        if (p.contains (selectedEffectBank.toString()))
            selectEffectBank (tree[propertyId].toString());
    }
    else if (tree.getType() == Ids::mixRoutingTree)
    {
        mixChangeListener->valueTreePropertyChanged (tree, propertyId);
    }

    if (mayFlush && sendingEnabled && deviceConnected)
        flushPendingChanges();
}

void ControlValueChangeListener::handleSampleElement (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (t.contains ("Bank"))
    {
        if (p.contains ("offStyle") || p.contains ("state"))
            setButtonState (t, elementText (t, "state").getIntValue() != 0);
    }
    else if (t.contains ("Clear"))
        setButtonState (t, elementText (t, "state").getIntValue() != 0);
    else if (p.contains ("offStyle") || p.contains ("state"))
        setSamplePadLight (t, elementText (t, "state"), elementText (t, "offStyle"));
}

void ControlValueChangeListener::handleMuteElement (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (p.contains ("offStyle") || p.contains ("blink"))
        setButtonState (t, elementText (t, "state").getIntValue() != 0);
    else
        mixerLink->handleMuteProperty (tree, p);
}

void ControlValueChangeListener::handleEffectElement (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    const auto value = tree[juce::Identifier (p)];
    const auto suffix = presetSuffix();

    if (p.contains ("offStyle"))
    {
        setButtonState (t, elementText (t, "state").getIntValue() != 0);
    }
    else if (p.contains ("TRANS_") || p.contains ("MEGAPHONE_") || p.contains ("HARDTUNE_") || p.contains ("ROBOT_"))
    {
        if (! t.contains (suffix))
            return;
        if (p.contains ("HARDTUNE_SOURCE"))
            setHardtuneSource (value.toString());
        else if (const auto index = tableValue (ControlTables::deviceParameterIndex, p))
            queueEffectParameter ((uint32_t) index, (int) value);
    }
    else if (p.contains ("state") && ! t.contains ("preset"))
    {
        const bool on = value.toString() == "1";
        setButtonState (t, on);
        if (! t.contains ("fx"))
        {
            auto preset = tree.getChildWithName (t + suffix);
            if (preset.isValid())
                preset.setProperty (juce::Identifier (p), on, nullptr);
        }
        if (t.contains ("hardtune") && on)
        {
            auto pitch = root.getChildWithName ("pitchEncoder").getChildWithName ("pitchEncoder" + suffix);
            const int knob = pitch["PITCH_KNOB_POSITION"];
            const int snapped = snapPitchKnob (knob, (int) pitch["PITCH_RANGE"]);
            if (pitch.isValid() && snapped != knob)
                pitch.setProperty ("PITCH_KNOB_POSITION", snapped, nullptr);
        }
    }
}

void ControlValueChangeListener::handleFaderElement (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    const auto value = tree[juce::Identifier (p)];
    if (p.contains ("listIndex"))
    {
        mixerLink->assignFaderSource (elementNumber (t, "FaderMeter") + 1, (int) value);
    }
    else if (p.contains ("Display"))
    {
        const auto index = (size_t) juce::jlimit (0, 3, tableValue (ControlTables::controlIndex, t));
        faderDisplays[index] = { (uint16_t) tableValue (ControlTables::displayCode, value.toString()), true };
        markDirty (faderDisplaysGroup);
    }
}

bool ControlValueChangeListener::handleEncoderPreset (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (! t.contains (presetSuffix()))
        return true;
    if (! (p.contains ("REVERB_") || p.contains ("DELAY_") || p.contains ("PITCH_") || p.contains ("GENDER_")))
        return true;

    const auto encoder = t.upToFirstOccurrenceOf ("preset", false, false);
    const auto value = tree[juce::Identifier (p)];
    if (p.contains ("KNOB"))
        applyEncoderKnob (tree, encoder, (double) value);
    else if (p.contains ("RANGE"))
        applyEncoderRange (tree, encoder, (double) value);
    else if (p.contains ("DELAY_TIME") && (int) tree["DELAY_SOURCE"] != 0)
        return false; // the tempo drives the delay; its times are not the device's business
    else if (const auto index = tableValue (ControlTables::deviceParameterIndex, p))
        queueEffectParameter ((uint32_t) index, (int) value);
    return true;
}

void ControlValueChangeListener::applyEncoderKnob (juce::ValueTree& preset, const juce::String& encoder, double knob)
{
    int32_t position = (int32_t) knob;
    if (encoder.contains ("reverb"))
        queueNamedEffectParameter ("REVERB_OUT_LEVEL", nearest (encoderOutputLevel (knob)));
    else if (encoder.contains ("echo"))
        queueNamedEffectParameter ("DELAY_OUT_LEVEL", nearest (encoderOutputLevel (knob)));
    else if (encoder.contains ("gender"))
        queueNamedEffectParameter ("GENDER_AMOUNT", nearest (knob * ((double) preset["GENDER_RANGE"] / 24.0)));
    else if (encoder.contains ("pitch"))
    {
        queueNamedEffectParameter ("PITCH_SHIFT", nearest (((double) preset["PITCH_RANGE"] / 24.0) * knob));
        if (isHardtuneStateOn())
            position = (int32_t) knob / 12;
    }
    setEncoderPosition (encoder, position);
}

void ControlValueChangeListener::applyEncoderRange (juce::ValueTree& preset, const juce::String& encoder, double range)
{
    int32_t position = 0;
    if (encoder.contains ("gender"))
    {
        const int knob = preset["GENDER_KNOB_POSITION"];
        queueNamedEffectParameter ("GENDER_AMOUNT", nearest (knob * (range / 24.0)));
        position = knob;
    }
    else if (encoder.contains ("pitch"))
    {
        const int knob = preset["PITCH_KNOB_POSITION"];
        queueNamedEffectParameter ("PITCH_SHIFT", nearest ((range / 24.0) * knob));
        position = knob;
        if (hardtuneOn)
        {
            position = knob / 12;
            pitchRangeIs12 = range == 12.0;
            markDirty (pitchEncoderModeGroup);
        }
    }
    setEncoderPosition (encoder, position);
}

void ControlValueChangeListener::setEncoderPosition (const juce::String& encoder, int32_t position)
{
    const auto index = (size_t) juce::jlimit (0, 3, tableValue (ControlTables::controlIndex, encoder));
    encoderPositions[index] = { (int8_t) position, true };
    markDirty (encoderPositionsGroup);
}

void ControlValueChangeListener::handleCoughAndBleep (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (p.contains ("offStyle"))
        setButtonState (t, elementText (t, "state").getIntValue() != 0);
    else if (p.contains ("state"))
        setButtonState (t, tree[juce::Identifier (p)].toString() == "1");
    if (t.contains ("muteChat"))
        mixerLink->handleCoughProperty (tree, p);
}

void ControlValueChangeListener::setPendingLevel (int32_t channel, int mix, int32_t level)
{
    markDirty (levelsGroup);
    if (channel != 11)
        pendingLevels[(size_t) mix][channel] = (uint8_t) level;
}

void ControlValueChangeListener::handleAnimation (juce::ValueTree& tree, const juce::String& p)
{
    const auto value = tree[juce::Identifier (p)];
    if (p == Ids::animationMode.toString())
    {
        int mode = value;
        animationBlock[0] = 1;
        if (mode == 5)
        {
            animationBlock[0] = 0;
            markDirty (coloursGroup);
        }
        if (mode == 3)
            markDirty (coloursGroup);
        if (connectedProductId() == kelva::dice::kProductIdMini && mode == 4)
        {
            animationBlock[0] = 0;
            mode = 5;
            markDirty (coloursGroup);
        }
        animationBlock[1] = (uint8_t) mode;
    }
    else if (p == Ids::mod1.toString() || p == Ids::mod2.toString() || p == Ids::mod3.toString())
    {
        animationBlock[(size_t) (2 + p.getTrailingIntValue() - 1)] = (uint8_t) (int) value;
    }
    else
    {
        return;
    }
    markDirty (animationGroup);
}

void ControlValueChangeListener::handleDspTree (juce::ValueTree& tree, const juce::String& p)
{
    const auto value = tree[juce::Identifier (p)];
    const int32_t v = value;
    if (const auto index = tableValue (ControlTables::deviceParameterIndex, p))
        queueEffectParameter ((uint32_t) index, p.contains ("_F") ? frequencyIndex (v) : v);

    const auto entry = tableValue (ControlTables::miniParameterEntry, p);
    if (p.contains ("MIC") && entry != 0)
        queueMiniParameter (entry - 1, floatBits (miniValue (p, value)));
    if (p.contains ("BLEEP_LEVEL") && entry != 0)
        queueMiniParameter (entry - 1, floatBits ((float) v * 65536.0f));
    if (p.contains ("MIC_GATE_ATTEN"))
        queueNamedEffectParameter (p, gateAttenuation (v));
}

void ControlValueChangeListener::handleSetupTree (juce::ValueTree& tree, const juce::String& p)
{
    const int value = tree[juce::Identifier (p)];
    if (p == Ids::MIC_TYPE.toString())
    {
        micType = value;
        markDirty (micTypeGroup);
        if (micType == 0)
            markDirty (dynamicGainGroup);
        else if (micType == 1)
            markDirty (condenserGainGroup);
        else if (micType == 2)
            markDirty (jackGainGroup);
    }
    else if (p == Ids::DYNAMIC_MIC_GAIN.toString())
    {
        dynamicGain = value;
        markDirty (dynamicGainGroup);
    }
    else if (p == Ids::CONDENSER_MIC_GAIN.toString())
    {
        condenserGain = value;
        markDirty (condenserGainGroup);
    }
    else if (p == Ids::TRS_MIC_GAIN.toString())
    {
        jackGain = value;
        markDirty (jackGainGroup);
    }
    else if (p == Ids::pollMeterLevel.toString())
    {
        const bool on = tree[Ids::pollMeterLevel];
        const bool fullSize = connectedProductId() == kelva::dice::kProductIdFull;
        if (on)
        {
            queueNamedEffectParameter ("MIC_GATE_ENABLE", 0);
            mixerLink->enterMeterMode();
            if (! fullSize)
                saveGateAttenuation();
            meterPollTimer.startTimer (250);
            meterModeActive = true;
        }
        else if (meterModeActive)
        {
            queueNamedEffectParameter ("MIC_GATE_ENABLE", (int) root.getChildWithName (Ids::dspTree)["MIC_GATE_ENABLE"]);
            if (! fullSize)
                restoreGateAttenuation();
            mixerLink->leaveMeterMode();
            meterPollTimer.stopTimer();
            meterModeActive = false;
        }
    }
}

void ControlValueChangeListener::saveGateAttenuation()
{
    auto dsp = root.getChildWithName (Ids::dspTree);
    savedGateAttenuation = dsp.getProperty ("MIC_GATE_ATTEN", 100);
    dsp.setProperty ("MIC_GATE_ATTEN", 0, nullptr);
}

void ControlValueChangeListener::restoreGateAttenuation()
{
    root.getChildWithName (Ids::dspTree).setProperty ("MIC_GATE_ATTEN", savedGateAttenuation, nullptr);
}

void ControlValueChangeListener::setMeterPollRunning (bool on)
{
    if (on && meterModeActive)
        meterPollTimer.startTimer (250);
    else
        meterPollTimer.stopTimer();
    // Changes held back while polling was paused (a firmware update) go out now.
    if (on)
        flushPendingChanges();
}

void ControlValueChangeListener::meterPollTick()
{
    if (! deviceConnected || meterPollFailed)
        return;
    int32_t level = 0;
    if (auto* target = deviceAccess ? deviceAccess() : nullptr)
    {
        uint8_t buffer[2] {};
        uint32_t length = sizeof (buffer);
        if (! target->sendCommand ((int32_t) VendorCommand::micMeter, 0, nullptr, 0, buffer, &length))
        {
            meterPollFailed = true;
            meterPollTimer.stopTimer();
            return;
        }
        if (length == 0)
            return;
        level = buffer[0] | (buffer[1] << 8);
    }
    auto setup = root.getChildWithName (Ids::setupTree);
    if (setup.isValid())
        setup.setProperty (Ids::micMeterLevel, level, nullptr);
}

void ControlValueChangeListener::selectEffectBank (const juce::String& bank)
{
    const auto suffix = bank.replace ("effects", "preset");
    for (auto child : root)
    {
        const auto name = child.getType().toString();
        if (! (name.contains ("Effect") || name.contains ("Encoder")))
            continue;
        auto preset = child.getChildWithName (name + suffix);
        for (int i = 0; i < preset.getNumProperties(); ++i)
        {
            const auto property = preset.getPropertyName (i);
            const auto q = property.toString();
            const auto value = preset[property];
            if (q.contains ("state"))
            {
                child.setProperty (property, (int) value != 0, nullptr);
            }
            else if (name.contains ("Encoder") && q.contains ("KNOB"))
            {
                if (deviceImage != nullptr)
                    deviceImage->setEncoderValue (name, (double) value);
                if (name.contains ("pitch") && isHardtuneStateOn())
                {
                    pitchRangeIs12 = (double) preset["PITCH_RANGE"] == 12.0;
                    markDirty (pitchEncoderModeGroup);
                }
                applyEncoderKnob (preset, name, (double) value);
            }
            else if (q.contains ("DELAY_TIME") && (int) preset["DELAY_SOURCE"] != 0)
            {
                continue;
            }
            else if (const auto index = tableValue (ControlTables::deviceParameterIndex, q))
            {
                queueEffectParameter ((uint32_t) index, (int) value);
            }
        }
    }
}

//==============================================================================
void ControlValueChangeListener::setElementColour (const juce::String& e, const juce::String& p,
                                                   const juce::String& colourText, const juce::String& offStyle)
{
    const uint32_t colour = (uint32_t) colourText.getHexValue32() & 0x00FFFFFFu;
    const bool secondColourShown = offStyle == "COLOUR2" || offStyle == "DIMMEDCOLOUR2";
    const uint32_t conditional = secondColourShown ? colour : 0;
    const int n = tableValue (ControlTables::controlIndex, e);
    const int slot = (p.contains ("colour0") ? 0 : p.contains ("colour1") ? 1 : p.contains ("colour2") ? 2 : -1);
    if (slot < 0)
        return;

    std::vector<std::pair<int, uint32_t>> stores;
    const auto pair = [&] (int base, bool secondConditional) {
        if (slot == 0)
            stores.push_back ({ base + 2 * n, colour });
        else if (slot == 1)
            stores.push_back ({ base + 2 * n + 1, secondConditional ? conditional : colour });
    };

    if (e.contains ("sample") && e.contains ("Bank"))
        pair (102, true);
    else if (e.contains ("sample"))
    {
        pair (108, false);
        if (slot == 0 && e.contains ("Clear"))
            stores.push_back ({ 109 + 2 * n, 0 });
    }
    else if (e.contains ("mute") && ! e.contains ("muteChat"))
        pair (12, true);
    else if (e.contains ("Effect") || e.contains ("fx"))
        pair (118, true);
    else if (e.contains ("scribble"))
    {
        if (slot == 0)
            stores.push_back ({ 2 * n, colour });
    }
    else if (e.contains ("Fader"))
    {
        if (slot == 0)
            stores.push_back ({ 20 + 14 * n, colour });
        else if (slot == 1)
            stores.push_back ({ 21 + 14 * n, colour });
    }
    else if (e.contains ("effects"))
        pair (77, true);
    else if (e.contains ("Encoder"))
        stores.push_back ({ (slot == 0 ? 90 : slot == 1 ? 89 : 91) + 3 * n, colour });
    else if (e.contains ("swear") || e.contains ("muteChat"))
        pair (126, true);
    else if (e.contains ("logoX"))
    {
        if (slot == 0)
            stores.insert (stores.end(), { { 8, colour }, { 10, colour } });
        else if (slot == 1)
            stores.insert (stores.end(), { { 9, conditional }, { 11, conditional } });
    }

    for (const auto& [word, value] : stores)
    {
        if (word >= 0 && word < kColourWords)
        {
            colourBlock[(size_t) word] = value;
            markDirty (coloursGroup);
        }
    }
}

void ControlValueChangeListener::setSamplePadLight (const juce::String& element, const juce::String& state,
                                                    const juce::String&)
{
    lightStates[(size_t) tableValue (ControlTables::lightIndex, element)] = samplePadLight (state);
    markDirty (lightStatesGroup);
}

void ControlValueChangeListener::setButtonState (const juce::String& element, bool on)
{
    const auto offStyle = elementText (element, "offStyle");
    const bool canBlink = element.contains ("mute") || element.contains ("effects");
    // The cough button's blink property has no element prefix.
    const auto blink = element == "muteChat" ? root.getChildWithName (element)["blink"].toString() : elementText (element, "blink");
    const bool blinking = canBlink && blink.getIntValue() != 0;
    const bool isClear = element == "sampleClear";

    uint8_t state;
    if (on)
        state = (isClear || blinking) ? 3 : 1;
    else
        state = isClear ? 2 : (uint8_t) tableValue (ControlTables::offStyleCode, offStyle);
    lightStates[(size_t) tableValue (ControlTables::lightIndex, element)] = state;

    if (element == "fxClear")
    {
        for (const auto& row : ControlTables::deviceParameters())
        {
            const juce::String name (row.name);
            if (! name.contains ("BLOCK") || row.value == 0)
                continue;
            int32_t value = on ? 1 : 0;
            if (on && (name.contains ("MEGAPHONE") || name.contains ("ROBOT") || name.contains ("HARDTUNE")))
            {
                const auto effect = name.fromFirstOccurrenceOf ("BLOCK_", false, false).toLowerCase() + "Effect";
                value = elementText (effect, "state").getIntValue();
            }
            queueEffectParameter ((uint32_t) row.value, value);
        }
    }
    else if (element.contains ("Effect"))
    {
        const auto kind = element.upToFirstOccurrenceOf ("Effect", false, false).toUpperCase();
        const bool fxOn = elementText ("fxClear", "state").getIntValue() != 0;
        queueNamedEffectParameter ("BLOCK_" + kind, on && fxOn ? 1 : 0);
        if (element == "hardtuneEffect")
        {
            hardtuneOn = on;
            const auto pitch = root.getChildWithName ("pitchEncoder").getChildWithName ("pitchEncoder" + presetSuffix());
            pitchRangeIs12 = (double) pitch["PITCH_RANGE"] == 12.0;
            markDirty (pitchEncoderModeGroup);
        }
    }
    markDirty (lightStatesGroup);
}

//==============================================================================
void ControlValueChangeListener::queueEffectParameter (uint32_t deviceIndex, int32_t value)
{
    pendingEffectParameters.erase (std::remove_if (pendingEffectParameters.begin(), pendingEffectParameters.end(),
                                                   [deviceIndex] (const EffectParameter& entry) {
                                                       return entry.index == deviceIndex;
                                                   }),
                                   pendingEffectParameters.end());
    pendingEffectParameters.push_back ({ deviceIndex, effectParameterWord (value) });
    markDirty (effectParametersGroup);
}

void ControlValueChangeListener::queueNamedEffectParameter (const juce::String& name, int32_t value)
{
    if (const auto index = tableValue (ControlTables::deviceParameterIndex, name))
        queueEffectParameter ((uint32_t) index, value);
}

void ControlValueChangeListener::queueMiniParameter (int32_t id, uint32_t value)
{
    pendingMiniParameters[id] = value;
    markDirty (miniParametersGroup);
}

//==============================================================================
void ControlValueChangeListener::setRoutingCell (const juce::String& property, int32_t value)
{
    mixerLink->setRoutingCell (property, value);
}

void ControlValueChangeListener::setHardtuneSource (const juce::String& source)
{
    mixerLink->setHardtuneSource (source);
}

void ControlValueChangeListener::setScribbleBitmap (const juce::String& fileName)
{
    pendingScribbleBitmaps.push_back ({ ScribblePicture::loadBitmap (fileName), ScribblePicture::stripIndex (fileName) });
}

//==============================================================================
void ControlValueChangeListener::setDeviceConnected (bool connected)
{
    deviceConnected = connected;
    if (connected && meterPollFailed)
    {
        meterPollFailed = false;
        if (meterModeActive)
            meterPollTimer.startTimer (250);
    }
}

void ControlValueChangeListener::setSendingEnabled (bool enabled)
{
    sendingEnabled = enabled;
    if (enabled && deviceConnected)
        flushPendingChanges();
}

void ControlValueChangeListener::setProfileLoading (bool loading)
{
    const bool loadEnded = profileLoading && ! loading;
    profileLoading = loading;
    if (loadEnded)
        resyncMutes();
}

void ControlValueChangeListener::queueMuteRouting (int32_t channel) { mixerLink->queueMuteRouting (channel); }
void ControlValueChangeListener::resyncMutes() { mixerLink->resyncMutes(); }
void ControlValueChangeListener::refreshFaderAssignment (const juce::ValueTree& muteTree)
{
    mixerLink->refreshFaderAssignment (muteTree);
}

void ControlValueChangeListener::tapTempo()
{
    const int64_t now = clock ? clock() : juce::Time::currentTimeMillis();
    if (now == lastTapTime)
        return;
    const int64_t previous = std::exchange (lastTapTime, now);
    if (previous == 0)
        return;
    const float bpm = 60.0f / ((float) (now - previous) / 1000.0f);
    if (! (bpm >= 45.0f))
        return;
    tempoRing[tempoIndex] = bpm;
    tempoIndex = (tempoIndex + 1) % tempoRing.size();
    const float tempo = juce::jlimit (45.0f, 300.0f, (tempoRing[0] + tempoRing[1] + tempoRing[2]) * 0.33333334f);
    auto echo = root.getChildWithName ("echoEncoder").getChildWithName ("echoEncoder" + presetSuffix());
    if (echo.isValid())
        echo.setProperty ("DELAY_TEMPO", nearest (tempo), nullptr);
}

void ControlValueChangeListener::copyEffectPreset (const juce::String& sourceBank, const juce::String& destinationBank)
{
    const auto source = sourceBank.replace ("effects", "preset");
    const auto destination = destinationBank.replace ("effects", "preset");
    if (source != destination)
    {
        for (auto child : root)
        {
            const auto name = child.getType().toString();
            if (! (name.contains ("Effect") || name.contains ("Encoder")))
                continue;
            auto to = child.getChildWithName (name + destination);
            if (! to.isValid())
                continue;
            const auto from = child.getChildWithName (name + source);
            for (int i = to.getNumProperties(); --i >= 0;)
                if (! from.hasProperty (to.getPropertyName (i)))
                    to.removeProperty (to.getPropertyName (i), nullptr);
            for (int i = 0; i < from.getNumProperties(); ++i)
                to.setProperty (from.getPropertyName (i), from[from.getPropertyName (i)], nullptr);
        }
    }
    const juce::Identifier sourceName (sourceBank + "Name");
    const auto sourceTree = root.getChildWithName (sourceBank);
    auto destinationTree = root.getChildWithName (destinationBank);
    if (sourceTree.hasProperty (sourceName) && destinationTree.isValid())
        destinationTree.setProperty (destinationBank + "Name", sourceTree[sourceName], nullptr);
}

void ControlValueChangeListener::sendAllProperties (juce::ValueTree tree)
{
    if (! tree.isValid())
        tree = root;
    for (auto child : tree)
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto property = child.getPropertyName (i);
            if (property != Ids::MIC_TYPE)
                handlePropertyChange (child, property);
        }
        sendAllProperties (child);
    }
}

//==============================================================================
bool ControlValueChangeListener::send (int32_t category, int32_t opcode, const void* payload, size_t length,
                                       const char* debugText)
{
    auto* target = deviceAccess ? deviceAccess() : nullptr;
    if (target == nullptr)
    {
        if (debugText != nullptr)
        {
            DBG (debugText);
        }
        return false;
    }
    return target->sendCommand (category, opcode, static_cast<const uint8_t*> (payload), (uint32_t) length, nullptr,
                                nullptr);
}

void ControlValueChangeListener::flushPendingChanges()
{
    if (! sendingEnabled || ! deviceConnected)
        return;
    // A device that takes no commands for now (a firmware upload) gets everything later.
    if (auto* target = deviceAccess ? deviceAccess() : nullptr; target != nullptr && target->isHoldingCommands())
        return;

    const auto flushGroup = [this] (Group group, void (ControlValueChangeListener::*sender)()) {
        if (! dirty[(size_t) group])
            return;
        (this->*sender)();
        dirty[(size_t) group] = false;
    };

    flushGroup (faderAssignmentsGroup, &ControlValueChangeListener::sendFaderAssignments);
    flushGroup (muteRoutingGroup, &ControlValueChangeListener::sendMuteRouting);
    flushGroup (levelsGroup, &ControlValueChangeListener::sendLevels);
    flushGroup (effectParametersGroup, &ControlValueChangeListener::sendEffectParameters);
    flushGroup (miniParametersGroup, &ControlValueChangeListener::sendMiniParameters);
    flushGroup (scribbleGroup, &ControlValueChangeListener::sendScribbleBitmaps);
    flushGroup (encoderConfigurationGroup, &ControlValueChangeListener::sendEncoderConfiguration);
    flushGroup (lightStatesGroup, &ControlValueChangeListener::sendLightStates);
    flushGroup (micTypeGroup, &ControlValueChangeListener::sendMicType);

    // One gain per flush: the current mic type's. Flags of the other types are stale and
    // cleared in the same flush, so the current gain never waits for unrelated flushes.
    if (dirty[dynamicGainGroup] || dirty[condenserGainGroup] || dirty[jackGainGroup])
    {
        if (micType == 0 || micType == 1)
        {
            const auto current = micType == 0 ? dynamicGainGroup : condenserGainGroup;
            if (dirty[(size_t) current])
                micType == 0 ? sendDynamicGain() : sendCondenserGain();
            dirty[dynamicGainGroup] = dirty[condenserGainGroup] = dirty[jackGainGroup] = false;
        }
        else
        {
            flushGroup (dynamicGainGroup, &ControlValueChangeListener::sendDynamicGain);
            flushGroup (condenserGainGroup, &ControlValueChangeListener::sendCondenserGain);
            flushGroup (jackGainGroup, &ControlValueChangeListener::sendJackGain);
        }
    }

    flushGroup (faderDisplaysGroup, &ControlValueChangeListener::sendFaderDisplays);
    flushGroup (pitchEncoderModeGroup, &ControlValueChangeListener::sendPitchEncoderMode);
    flushGroup (encoderPositionsGroup, &ControlValueChangeListener::sendEncoderPositions);
    flushGroup (animationGroup, &ControlValueChangeListener::sendAnimation);
    flushGroup (coloursGroup, &ControlValueChangeListener::sendColours);
    flushGroup (routingGroup, &ControlValueChangeListener::sendRouting);
    if (mixChangeListener->isMonitoredMixChanged())
        sendMonitorMix();
    if (mixChangeListener->isAssignmentChanged())
        sendMixAssignment();
}

void ControlValueChangeListener::sendFaderAssignments()
{
    for (size_t fader = 0; fader < faderAssignments.size(); ++fader)
    {
        auto& entry = faderAssignments[fader];
        if (! entry.dirty)
            continue;
        juce::MemoryBlock payload;
        appendLittleEndian (payload, (uint32_t) entry.channel);
        send ((int32_t) VendorCommand::faderAssignment, (int32_t) fader, payload.getData(), payload.getSize(),
              "Failed to Change Fader Association");
        entry.dirty = false;
    }
}

void ControlValueChangeListener::sendMuteRouting()
{
    for (const auto& entry : pendingMuteRouting)
    {
        const uint8_t muted = entry.muted != 0 ? 1 : 0;
        send ((int32_t) VendorCommand::muteRouting, entry.channel, &muted, 1, nullptr);
    }
    pendingMuteRouting.clear();
}

void ControlValueChangeListener::sendLevels()
{
    for (int mix = 0; mix < 2; ++mix)
    {
        for (const auto& [channel, level] : pendingLevels[(size_t) mix])
        {
            const uint8_t byte = (uint8_t) level;
            send ((int32_t) VendorCommand::level, levelOpcode (channel, mix), &byte, 1, "Failed to Change Fader Position");
        }
        pendingLevels[(size_t) mix].clear();
    }
}

void ControlValueChangeListener::sendEffectParameters()
{
    juce::MemoryBlock payload;
    for (const auto& entry : pendingEffectParameters)
    {
        appendLittleEndian (payload, entry.index);
        appendLittleEndian (payload, entry.value);
    }
    send ((int32_t) VendorCommand::effectParameters, 0, payload.getData(), payload.getSize(),
          "Failed to Change Effect Parameters");
    pendingEffectParameters.clear();
}

void ControlValueChangeListener::sendMiniParameters()
{
    juce::MemoryBlock payload;
    for (const auto& [id, value] : pendingMiniParameters)
    {
        appendLittleEndian (payload, (uint32_t) id);
        appendLittleEndian (payload, value);
    }
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(),
          "Failed to Change Effect Parameters");
    pendingMiniParameters.clear();
}

void ControlValueChangeListener::sendScribbleBitmaps()
{
    for (const auto& entry : pendingScribbleBitmaps)
    {
        // A picture that could not be read, or names no strip, leaves the strips as they are:
        // the device would only refuse it.
        if (entry.bitmap.isEmpty() || entry.strip < 0 || entry.strip > 3)
        {
            DBG ("No scribble bitmap for strip " << entry.strip);
            continue;
        }
        send ((int32_t) VendorCommand::scribbleBitmap, entry.strip, entry.bitmap.getData(), entry.bitmap.getSize(),
              "Failed to Change Scribble Strip");
    }
    pendingScribbleBitmaps.clear();
}

void ControlValueChangeListener::sendEncoderConfiguration()
{
    static const uint8_t configurations[4][2] { { 1, 4 }, { 1, 4 }, { 0, 2 }, { 0, 2 } };
    for (int encoder = 0; encoder < 4; ++encoder)
        send ((int32_t) VendorCommand::encoderConfiguration, encoder, configurations[encoder], 2, nullptr);
}

void ControlValueChangeListener::sendLightStates()
{
    send ((int32_t) VendorCommand::lightStates, 0, lightStates.data(), lightStates.size(), "Failed to Change Button State");
}

void ControlValueChangeListener::sendMicType()
{
    juce::MemoryBlock payload;
    appendLittleEndian (payload, (uint32_t) (ControlTables::miniParameterEntry ("MIC_TYPE") - 1));
    appendLittleEndian (payload, (uint32_t) (micType == 2 ? 0 : micType));
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(), nullptr);
}

void ControlValueChangeListener::sendMicGain (const char* parameter, int32_t gain)
{
    juce::MemoryBlock payload;
    appendLittleEndian (payload, (uint32_t) (ControlTables::miniParameterEntry (parameter) - 1));
    appendLittleEndian (payload, (uint32_t) gain);
    send ((int32_t) VendorCommand::miniParameters, 0, payload.getData(), payload.getSize(), nullptr);
}

void ControlValueChangeListener::sendDynamicGain() { sendMicGain ("MIC_GAIN_DYNAMIC", dynamicGain); }
void ControlValueChangeListener::sendCondenserGain() { sendMicGain ("MIC_GAIN_CONDENSER", condenserGain); }
void ControlValueChangeListener::sendJackGain() { sendMicGain ("MIC_GAIN_TRS", jackGain); }

void ControlValueChangeListener::sendFaderDisplays()
{
    // Marks stay: every marked fader's display goes out again with each flush of the group.
    for (size_t fader = 0; fader < faderDisplays.size(); ++fader)
    {
        if (! faderDisplays[fader].dirty)
            continue;
        const uint8_t code[] { (uint8_t) faderDisplays[fader].code, (uint8_t) (faderDisplays[fader].code >> 8) };
        send ((int32_t) VendorCommand::faderDisplay, (int32_t) fader, code, sizeof (code), nullptr);
    }
}

void ControlValueChangeListener::sendPitchEncoderMode()
{
    uint8_t mode[] { 1, 4 };
    if (hardtuneOn)
    {
        mode[0] = 3;
        mode[1] = pitchRangeIs12 ? 1 : 2;
    }
    send ((int32_t) VendorCommand::encoderConfiguration, 0, mode, sizeof (mode), nullptr);
}

void ControlValueChangeListener::sendEncoderPositions()
{
    for (size_t encoder = 0; encoder < encoderPositions.size(); ++encoder)
    {
        auto& position = encoderPositions[encoder];
        if (! position.dirty)
            continue;
        const uint8_t byte = (uint8_t) position.value;
        send ((int32_t) VendorCommand::encoderPosition, (int32_t) encoder, &byte, 1, "Failed to Change Encoder Position");
        position.dirty = false;
    }
}

void ControlValueChangeListener::sendAnimation()
{
    send ((int32_t) VendorCommand::animation, 0, animationBlock.data(), animationBlock.size(),
          "Failed to send Animation DCP command");
}

void ControlValueChangeListener::sendColours()
{
    juce::MemoryBlock payload;
    for (const auto word : colourBlock)
        appendLittleEndian (payload, word);
    send ((int32_t) VendorCommand::colours, 0, payload.getData(), payload.getSize(), "Failed to Change Colors");
}

void ControlValueChangeListener::sendRouting()
{
    for (size_t row = 0; row < (size_t) kRoutingRows; ++row)
    {
        bool changed = false;
        for (size_t column = 0; column < (size_t) kRoutingColumns; ++column)
        {
            if (routingSent[row][column] != routingWorking[row][column])
            {
                routingSent[row][column] = routingWorking[row][column];
                changed = true;
            }
        }
        if (! changed && ! forceRoutingResend)
            continue;
        uint8_t cells[kRoutingColumns * 2];
        for (size_t column = 0; column < (size_t) kRoutingColumns; ++column)
        {
            cells[column * 2] = (uint8_t) routingSent[row][column];
            cells[column * 2 + 1] = (uint8_t) (routingSent[row][column] >> 8);
        }
        send ((int32_t) VendorCommand::routingRow, (int32_t) row, cells, sizeof (cells), "Failed to Change Routing");
    }
    forceRoutingResend = false;
}

void ControlValueChangeListener::sendMonitorMix()
{
    mixChangeListener->clearMonitoredMixChanged();
    const uint8_t mix = mixChangeListener->getMonitoredMix();
    send ((int32_t) VendorCommand::monitoredMix, 0, &mix, 1, nullptr);
}

void ControlValueChangeListener::sendMixAssignment()
{
    mixChangeListener->clearAssignmentChanged();
    const auto& bytes = mixChangeListener->getAssignment();
    send ((int32_t) VendorCommand::mixAssignment, 0, bytes.data(), bytes.size(), nullptr);
}

//==============================================================================
void ControlValueChangeListener::handleMomentaryButtons (uint32_t bits)
{
    auto* pads = padAccess ? padAccess() : nullptr;
    const uint32_t padBits[] { 1u << 22, 1u << 23, 1u << 24, 1u << 25 };
    bool handled = false;
    for (int pad = 0; pad < 4 && ! handled; ++pad)
    {
        if ((bits & padBits[pad]) == 0)
            continue;
        handled = true;
        if (pads != nullptr)
        {
            if (sampleClearArmed)
                pads->requestDeleteSampleTracks (pad);
            else
                pads->handleSampleButton (pad, 0);
        }
    }
    if (! handled && (bits & (1u << 21)) != 0)
    {
        setButtonState ("swear", true);
        flushPendingChanges();
    }

    // The pad is held now: a later state block must not see its press as new.
    if (auto* target = deviceAccess ? deviceAccess() : nullptr)
    {
        uint8_t block[12] {};
        uint32_t length = sizeof (block);
        if (target->sendCommand ((int32_t) VendorCommand::stateBlock, 0, nullptr, 0, block, &length) && length == 12)
            previousButtonWord = (block[0] | (block[1] << 8) | (block[2] << 16) | ((uint32_t) block[3] << 24)) & 0x3FFFFFFFu;
    }
    setSampleClearArmed (false);
}

void ControlValueChangeListener::setSampleClearArmed (bool armed)
{
    sampleClearArmed = armed;
    auto clear = root.getChildWithName ("sampleClear");
    if (clear.isValid())
        clear.setProperty ("sampleClearstate", armed, nullptr);
}

void ControlValueChangeListener::applyButtonStates (uint32_t word)
{
    static const int presetBits[6] { 0, 5, 10, 15, 1, 6 };
    static const int muteBits[4] { 4, 9, 14, 19 };
    constexpr int coughBit = 23;
    const auto isSet = [] (uint32_t w, int bit) { return (w & (1u << bit)) != 0; };
    bool toggleSampleClear = false;

    if (word != previousButtonWord)
    {
        // Presses: only the first matching entry acts.
        const auto pressed = [&] {
            static const std::pair<int, const char*> banks[] { { 2, "sampleBankA" }, { 7, "sampleBankB" }, { 12, "sampleBankC" } };
            for (const auto& [bit, bank] : banks)
                if (isSet (word, bit))
                {
                    if (deviceImage != nullptr)
                        deviceImage->selectSampleBank (bank);
                    return;
                }
            for (int n = 0; n < 6; ++n)
                if (isSet (word, presetBits[n]))
                {
                    if (elementText ("effects" + juce::String (n + 1), "state") == "1")
                        blinkTimers[(size_t) n]->startTimer (1500);
                    return;
                }
            for (int fader = 0; fader < 4; ++fader)
                if (isSet (word, muteBits[fader]))
                    return virtualMixer->muteButtonPressed (fader + 1);
            static const std::pair<int, const char*> switches[] { { 21, "fxClear" }, { 16, "hardtuneEffect" },
                                                                  { 20, "megaphoneEffect" }, { 11, "robotEffect" } };
            for (const auto& [bit, element] : switches)
                if (isSet (word, bit))
                {
                    auto tree = root.getChildWithName (element);
                    const juce::Identifier state (juce::String (element) + "state");
                    if (tree.isValid())
                        tree.setProperty (state, (int) tree[state] != 1, nullptr);
                    return;
                }
            if (isSet (word, 18))
                toggleSampleClear = true;
            else if (isSet (word, coughBit))
                virtualMixer->muteButtonPressed (VirtualMixer::kCoughIndex);
        };
        pressed();

        const auto changed = word ^ previousButtonWord;
        if (auto* pads = padAccess ? padAccess() : nullptr)
        {
            static const int heldPadBits[] { 3, 8, 17, 13 };
            for (int pad = 0; pad < 4; ++pad)
                if (isSet (changed, heldPadBits[pad]))
                    pads->handleSampleButton (pad, 1);
        }

        const auto released = [&] (int bit) { return isSet (previousButtonWord, bit) && ! isSet (word, bit); };
        // A mute whose hold already acted ignores its release.
        const auto muteReleased = [this] (int index) {
            if (! virtualMixer->takeReleaseSuppression())
                virtualMixer->muteButtonReleased (index);
        };
        if (released (coughBit))
            muteReleased (VirtualMixer::kCoughIndex);
        if (released (22))
        {
            setButtonState ("swear", false);
            flushPendingChanges();
        }
        for (int fader = 0; fader < 4; ++fader)
            if (released (muteBits[fader]))
                muteReleased (fader + 1);
        for (int n = 0; n < 6; ++n)
        {
            if (! released (presetBits[n]))
                continue;
            const auto element = "effects" + juce::String (n + 1);
            if (blinkStates[(size_t) n])
            {
                blinkStates[(size_t) n] = false;
            }
            else if (copyPending)
            {
                if (effectCopySource.isNotEmpty())
                {
                    copyEffectPreset (effectCopySource, element);
                    auto source = root.getChildWithName (effectCopySource);
                    const juce::Identifier state (effectCopySource + "state");
                    source.setProperty (effectCopySource + "blink", false, nullptr);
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
                if (root.getChildWithName (selectedContext)[selectedEffectBank].toString() == element)
                    tapTempo();
                if (deviceImage != nullptr)
                    deviceImage->selectEffectsPreset (element);
            }
            blinkTimers[(size_t) n]->stopTimer();
        }
        previousButtonWord = word;
    }

    if (word == 0)
        return;
    setSampleClearArmed (toggleSampleClear ? ! sampleClearArmed : false);
}

void ControlValueChangeListener::blinkTimerTick (int index)
{
    const auto element = "effects" + juce::String (index + 1);
    auto tree = root.getChildWithName (element);
    const juce::Identifier state (element + "state");
    blinkStates[(size_t) index] = true;
    copySourceWasOn = tree[state].toString().getIntValue() != 0;
    if (tree.isValid())
    {
        tree.setProperty (element + "blink", "1", nullptr);
        tree.removeProperty (state, nullptr);
        tree.setProperty (state, "1", nullptr);
    }
    copyPending = true;
    effectCopySource = element;
    blinkTimers[(size_t) index]->stopTimer();
}

void ControlValueChangeListener::applyEncoderValue (int8_t position, int index)
{
    if (index < 0 || index > 3)
        return;
    const auto& encoder = encoderNames[index];
    auto preset = root.getChildWithName (encoder).getChildWithName (encoder + presetSuffix());
    int32_t knob = position;
    juce::Identifier knobProperty;
    if (encoder.contains ("reverb"))
    {
        queueNamedEffectParameter ("REVERB_OUT_LEVEL", nearest (encoderOutputLevel (position)));
        knobProperty = "REVERB_KNOB_POSITION";
    }
    else if (encoder.contains ("echo"))
    {
        queueNamedEffectParameter ("DELAY_OUT_LEVEL", nearest (encoderOutputLevel (position)));
        knobProperty = "DELAY_KNOB_POSITION";
    }
    else if (encoder.contains ("gender"))
    {
        queueNamedEffectParameter ("GENDER_AMOUNT", nearest ((double) preset["GENDER_RANGE"] / 24.0 * position));
        knobProperty = "GENDER_KNOB_POSITION";
    }
    else
    {
        if (isHardtuneStateOn())
            knob = position * (pitchRangeIs12 ? 24 : 12);
        queueNamedEffectParameter ("PITCH_SHIFT", nearest ((double) preset["PITCH_RANGE"] / 24.0 * knob));
        knobProperty = "PITCH_KNOB_POSITION";
    }
    if (preset.isValid())
        preset.setPropertyExcludingListener (this, knobProperty, knob, nullptr);
    flushPendingChanges();
}

void ControlValueChangeListener::applyFaderValue (uint8_t position, int index)
{
    // A level of the application not yet sent wins over the device's fader.
    if (dirty[levelsGroup] || index < 0 || index > 3)
        return;
    const auto element = "FaderMeter" + juce::String (index);
    const int listIndex = root.getChildWithName (element)[juce::Identifier (element + "listIndex")];
    auto mixer = root.getChildWithName (Ids::mixerTree);
    const bool named = listIndex >= 0 && listIndex < faderSourceLevelNames.size() && faderSourceLevelNames[listIndex].isNotEmpty();
    if (named && mixer.isValid())
        mixer.setPropertyExcludingListener (this, faderSourceLevelNames[listIndex], (int) position, nullptr);
    if (const auto* strip = virtualMixer->getStripOnFader (index + 1))
        virtualMixer->setStripLevel (VirtualMixer::stripOfChannel (strip->getDeviceChannel()), 0, position, false);
}

//==============================================================================
juce::String ControlValueChangeListener::presetSuffix() const
{
    const auto bank = root.getChildWithName (selectedContext).getProperty (selectedEffectBank, "effects1").toString();
    return bank.replace ("effects", "preset");
}

bool ControlValueChangeListener::isHardtuneStateOn() const
{
    return (bool) root.getChildWithName ("hardtuneEffect")["hardtuneEffectstate"];
}

int32_t ControlValueChangeListener::connectedProductId() const
{
    return UserSettings::get().getIntValue (lastConnectedProdID, 0);
}

juce::String ControlValueChangeListener::elementText (const juce::String& element, const juce::String& suffix) const
{
    return root.getChildWithName (element)[juce::Identifier (element + suffix)].toString();
}
