/*
 * Turns properties of the model into pending device state, lights and mixer calls. loadFromModel
 * reads the tree as a whole at the start and does not flush by itself, while handlePropertyChange
 * takes one changed property, chooses a handler by the kind of its element and then flushes. The
 * handlers recognise properties by parts of their names, so the order of their tests matters.
 * Whatever concerns mutes, routes, strip levels or fader sources goes on to MixerDeviceLink, and a
 * few handlers write back into the model, which leads to further changes.
 */
#include "ModelChangeTranslator.h"

#include "ControlTables.h"
#include "DeviceValues.h"
#include "EffectPresetBank.h"
#include "ElementLights.h"
#include "MicMeterPoll.h"
#include "MixerDeviceLink.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"
#include "VirtualMixer.h"

#include "core/Identifiers.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"

namespace
{
// The key in the user settings. On loading, the bleep level comes from there and not from the
// model's "dspTree".
const juce::Identifier bleepLevelSetting { "bleepLevel" };

// A name with "_F" counts only if the full-size table knows it; a frequency found in the Mini's
// table alone has a model value as its default and still needs converting.
bool defaultIsDeviceValue (const juce::String& parameter)
{
    return parameter.contains (Ids::MIC_GATE_ATTEN.toString())
           || (parameter.contains ("_F") && ControlTables::deviceParameterIndex (parameter.toRawUTF8()) != 0);
}

// Whether a property of a button element decides its light.
bool changesLight (const juce::String& property)
{
    return property.contains ("offStyle") || property.contains ("state");
}
} // namespace

ModelChangeTranslator::ModelChangeTranslator (const ModelElements& modelElements, PendingDeviceState& pendingState,
                                              ElementLights& elementLights, EffectPresetBank& presetBank,
                                              MixerDeviceLink& link, MicMeterPoll& poll, VirtualMixer& mixer,
                                              juce::ValueTree::Listener& listener)
    : model (modelElements), pending (pendingState), lights (elementLights), presets (presetBank), mixerLink (link),
      meterPoll (poll), virtualMixer (mixer), modelListener (listener)
{}

//==============================================================================
void ModelChangeTranslator::loadFromModel()
{
    loadElements();
    loadRoutes();
    loadEffectPresets();
    loadDspParameters();
    loadDiceParameters();
    // Stays last: it may start the meter poll, which switches the gate off, and loadDspParameters
    // run afterwards would queue the model's gate values over that.
    loadSetup();
}

void ModelChangeTranslator::loadElements()
{
    const auto& sourceChannels = ControlTables::faderSourceChannels();
    for (auto child : model.getRoot())
    {
        const auto name = child.getType().toString();
        const auto kind = classifyTree (name);
        const auto offStyle = model.elementText (name, "offStyle");
        for (const char* suffix : { "colour0", "colour1" })
        {
            const juce::Identifier property (name + suffix);
            // A colour the element lacks is left out, so it isn't set from an empty text.
            if (child.hasProperty (property))
                lights.setElementColour (kind, name, property.toString(), child[property].toString(), offStyle);
        }
        if (name.contains ("FaderMeter"))
        {
            // The limit keeps the slot within 0 to 3 whatever number the name yields.
            const auto index = (size_t) juce::jlimit (0, 3, ControlTables::controlIndex (name.toRawUTF8()));
            // A missing property reads as 0 and so selects the first source of the table; an index
            // outside the table gives channel 0 instead.
            const int listIndex = child[juce::Identifier (name + "listIndex")];
            const bool known = listIndex >= 0 && listIndex < (int) sourceChannels.size();
            pending.assignFader (index, known ? sourceChannels[(size_t) listIndex] : 0);
            setFaderDisplay (name, child[juce::Identifier (name + "Display")].toString());
        }
        if (name.contains ("Encoder"))
            pending.requestEncoderConfiguration();
    }
}

void ModelChangeTranslator::loadRoutes()
{
    // The mixer learns the model's routes too: its later writes of effective routing start
    // from them, not from nothing.
    const auto mixer = model.getRoot().getChildWithName (Ids::mixerTree);
    for (int i = 0; i < mixer.getNumProperties(); ++i)
    {
        const auto property = mixer.getPropertyName (i);
        // The tree's other properties pass through here as well. A name without one of the known
        // output parts, such as a level, leaves the matrix untouched.
        mixerLink.setRoutingCell (property.toString(), (int) mixer[property]);
        virtualMixer.setRequestedRoute (property.toString(), (uint16_t) ((int) mixer[property] & 0xFFFF));
    }
}

void ModelChangeTranslator::loadEffectPresets()
{
    // The first bank's presets, whichever bank is selected.
    static const char* const effects[] { "reverbEncoder",   "echoEncoder", "pitchEncoder",  "genderEncoder",
                                         "megaphoneEffect", "robotEffect", "hardtuneEffect" };
    for (const juce::String element : effects)
    {
        // The preset is a child named after its element, for example "echoEncoderpreset1" inside
        // "echoEncoder". If it is missing, the invalid tree has no properties and the loop does
        // nothing.
        const auto preset = model.getRoot().getChildWithName (element).getChildWithName (element + "preset1");
        for (int i = 0; i < preset.getNumProperties(); ++i)
        {
            const auto property = preset.getPropertyName (i).toString();
            const int value = preset[preset.getPropertyName (i)];
            // Knob positions go to the preset bank, the other values straight to the device's
            // parameters. A property for which the lookup gives 0 is skipped.
            if (element.contains ("Encoder") && property.contains ("KNOB"))
                presets.setEncoderPosition (element, value);
            else if (const auto index = ControlTables::deviceParameterIndex (property.toRawUTF8()))
                pending.queueEffectParameter ((uint32_t) index, value);
        }
    }
}

void ModelChangeTranslator::loadDspParameters()
{
    auto dsp = model.getRoot().getChildWithName (Ids::dspTree);
    if (! dsp.isValid())
        return;
    auto& settings = UserSettings::get();
    // Follows the table of defaults and not the tree, so a parameter the model lacks is still sent
    // with its default, and a property without a row is not sent from here. Without a "dspTree",
    // not even the defaults go out.
    for (const auto& row : ControlTables::parameterDefaults())
    {
        const auto& property = row.name;
        const auto& name = property.toString();
        const bool fromModel = dsp.hasProperty (property);
        const int32_t value = fromModel ? (int32_t) (int) dsp[property] : row.value;
        // A default of the gate attenuation or of a full-size equaliser frequency is a device
        // value already (-61, a frequency index); every other default is a model value and
        // takes the same conversions as a value from the tree (the ratio's index 0 is 1.0).
        const bool converted = fromModel || ! defaultIsDeviceValue (name);
        if (const auto index = ControlTables::deviceParameterIndex (name.toRawUTF8()))
        {
            int32_t deviceValue = value;
            if (name.contains (Ids::MIC_GATE_ATTEN.toString()) && converted)
                deviceValue = DeviceValues::gateAttenuation (value);
            else if (name.contains ("_F") && converted)
                deviceValue = DeviceValues::frequencyIndex (value);
            else if (name == Ids::BLEEP_LEVEL.toString())
            {
                // The user's setting replaces the model's value and is written back past the
                // listener, so the model shows what was queued without sending it a second time.
                deviceValue = settings.getIntValue (bleepLevelSetting, row.value);
                dsp.setPropertyExcludingListener (&modelListener, property, deviceValue, nullptr);
            }
            pending.queueEffectParameter ((uint32_t) index, deviceValue);
        }
        // A parameter may be in both tables and is then queued for both. Entries count from 1 so
        // that 0 can mean none, hence the entry - 1 below.
        if (const auto entry = ControlTables::miniParameterEntry (name.toRawUTF8()))
        {
            // Hands over the model's own var and not the int from above, so a fraction such as 1.5
            // is not cut to 1 before the conversion.
            float mini = converted ? DeviceValues::miniValue (name, fromModel ? dsp[property] : juce::var (value))
                                   : (float) value;
            // Replaces the result above with the scaled user setting: -20 becomes -1310720.0,
            // whose float bits are then queued.
            if (name.contains ("BLEEP"))
                mini = (float) (settings.getDoubleValue (bleepLevelSetting, row.value) * 65536.0);
            pending.queueMiniParameter (entry - 1, DeviceValues::floatBits (mini));
        }
    }
}

void ModelChangeTranslator::loadDiceParameters()
{
    const auto dice = model.getRoot().getChildWithName (Ids::diceTree);
    for (int i = 0; i < dice.getNumProperties(); ++i)
    {
        const auto property = dice.getPropertyName (i);
        // These values go out as whole numbers, not as float bits like the DSP parameters that
        // share the table; -1 is sent as 0xFFFFFFFF.
        if (const auto entry = ControlTables::miniParameterEntry (property.toString().toRawUTF8()))
            pending.queueMiniParameter (entry - 1, (uint32_t) (int) dice[property]);
    }
}

void ModelChangeTranslator::loadSetup()
{
    const auto setup = model.getRoot().getChildWithName (Ids::setupTree);
    if (! setup.isValid())
        return;
    // Values the tree lacks fall back to type 0 and a gain of 1966080, so type and gains are set
    // even for an empty setup tree.
    pending.setMicType (setup.getProperty (Ids::MIC_TYPE, 0));
    pending.setDynamicGain (setup.getProperty (Ids::DYNAMIC_MIC_GAIN, 1966080));
    pending.setCondenserGain (setup.getProperty (Ids::CONDENSER_MIC_GAIN, 1966080));
    pending.setJackGain (setup.getProperty (Ids::TRS_MIC_GAIN, 1966080));
    if ((bool) setup[Ids::pollMeterLevel])
        meterPoll.startWithModel();
}

//==============================================================================
void ModelChangeTranslator::handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& propertyId)
{
    const auto t = tree.getType().toString();
    const auto p = propertyId.toString();
    const auto kind = classifyTree (t);

    // Stands apart from the switch, so a colour change still reaches the handler of its element's
    // kind.
    if (p.contains ("colour"))
        lights.setElementColour (kind, t, p, tree[propertyId].toString(),
                                 tree[juce::Identifier (t + "offStyle")].toString());

    // Turned off just by handleEncoderPreset, for a delay time that is not in use.
    bool mayFlush = true;
    switch (kind)
    {
        case TreeKind::sampleBank:
        case TreeKind::effectBank:
            if (changesLight (p))
                lights.refreshButton (t);
            break;
        case TreeKind::sampleClear:
            lights.refreshButton (t);
            break;
        case TreeKind::samplePad:
            // The state is read from the model and not from the changed property, because a change
            // of "offStyle" gets here too.
            if (changesLight (p))
                lights.setSamplePadLight (t, model.elementText (t, "state"));
            break;
        case TreeKind::mute:
            handleMuteElement (tree, p);
            break;
        case TreeKind::effectSwitch:
            handleEffectSwitch (tree, p);
            break;
        case TreeKind::scribbleStrip:
            handleScribbleStrip (tree, p);
            break;
        case TreeKind::fader:
            handleFaderElement (tree, p);
            break;
        case TreeKind::encoder:
            mayFlush = handleEncoderPreset (tree, p);
            break;
        case TreeKind::coughOrBleep:
            handleCoughAndBleep (tree, p);
            break;
        // The last argument is the mix: "mixerTree" holds the levels of mix 0, "submixerTree"
        // those of mix 1.
        case TreeKind::mixer:
            mixerLink.handleMixerProperty (tree, p, 0);
            break;
        case TreeKind::submixer:
            mixerLink.handleMixerProperty (tree, p, 1);
            break;
        case TreeKind::global:
            handleGlobalLevel (tree, p);
            break;
        case TreeKind::animation:
            handleAnimation (tree, p);
            break;
        case TreeKind::dsp:
            handleDspParameter (tree, p);
            break;
        case TreeKind::dice:
            handleDiceParameter (tree, p);
            break;
        case TreeKind::setup:
            handleSetupTree (tree, p);
            break;
        case TreeKind::selectedContext:
            if (p.contains (Ids::selectedEffectBank.toString()))
                presets.selectBank (tree[propertyId].toString());
            break;
        case TreeKind::mixRouting:
            pending.takeMixRoutingChange (tree, propertyId);
            break;
        case TreeKind::logo:
        case TreeKind::other:
            break;
    }

    // Mixer callbacks flush on their own; this call sends what the handlers queued without going
    // through the mixer.
    if (mayFlush)
        pending.flush();
}

// Replays the tree as if each property had just changed, an element's own properties before those
// of its children. Properties of the tree passed in are not replayed, and the mic type is left
// out.
void ModelChangeTranslator::translateAll (const juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            const auto property = child.getPropertyName (i);
            if (property != Ids::MIC_TYPE)
                handlePropertyChange (child, property);
        }
        translateAll (child);
    }
}

//==============================================================================
void ModelChangeTranslator::handleMuteElement (juce::ValueTree& tree, const juce::String& p)
{
    // A blink change touches the light alone. handleMuteProperty reads blink when the state
    // changes, so blink must be in the tree before the state for a hold to be recognised.
    if (p.contains ("offStyle") || p.contains ("blink"))
        lights.refreshButton (tree.getType().toString());
    else
        mixerLink.handleMuteProperty (tree, p);
}

void ModelChangeTranslator::handleEffectSwitch (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    const auto value = tree[juce::Identifier (p)];
    const auto suffix = model.presetSuffix();

    if (p.contains ("offStyle"))
    {
        lights.refreshButton (t);
    }
    else if (p.contains ("TRANS_") || p.contains ("MEGAPHONE_") || p.contains ("HARDTUNE_") || p.contains ("ROBOT_"))
    {
        // Parameters of a preset that isn't selected stay in the model: with the suffix "preset2",
        // a change in "robotEffectpreset1" ends here.
        if (! t.contains (suffix))
            return;
        if (p.contains ("HARDTUNE_SOURCE"))
            mixerLink.setHardtuneSource (value.toString());
        else if (const auto index = ControlTables::deviceParameterIndex (p.toRawUTF8()))
            pending.queueEffectParameter ((uint32_t) index, (int) value);
    }
    else if (p.contains ("state") && ! t.contains ("preset"))
    {
        // Takes the state of the element itself. The preset's own state, written below, carries
        // "preset" in its tree's name and fails this test, so the write does not go round in
        // circles.
        const bool on = value.toString() == "1";
        lights.setButtonState (t, on);
        // The selected preset remembers whether its effect is on. Elements with "fx" in their name
        // have no state to keep in a preset.
        if (! t.contains ("fx"))
        {
            auto preset = tree.getChildWithName (t + suffix);
            if (preset.isValid())
                preset.setProperty (juce::Identifier (p), on, nullptr);
        }
        // Hardtune needs the pitch knob on a snapped position, so switching it on moves the knob
        // there. The ordinary setProperty lets the new position take the usual way through
        // handleEncoderPreset, and the comparison avoids a write when the knob already fits.
        if (t.contains ("hardtune") && on)
        {
            auto pitch = model.getRoot().getChildWithName ("pitchEncoder").getChildWithName ("pitchEncoder" + suffix);
            const int knob = pitch[Ids::PITCH_KNOB_POSITION];
            const int snapped = DeviceValues::snapPitchKnob (knob, (int) pitch[Ids::PITCH_RANGE]);
            if (pitch.isValid() && snapped != knob)
                pitch.setProperty (Ids::PITCH_KNOB_POSITION, snapped, nullptr);
        }
    }
}

void ModelChangeTranslator::handleScribbleStrip (juce::ValueTree& tree, const juce::String& p)
{
    const auto path = tree[juce::Identifier (p)].toString();
    // Clearing the path queues nothing, so the last bitmap queued is not replaced by an empty one.
    if (p.contains ("bitmap") && path.isNotEmpty())
        pending.queueScribbleBitmap (path);
}

void ModelChangeTranslator::handleFaderElement (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    const auto value = tree[juce::Identifier (p)];
    // "FaderMeter0" is the mixer's fader 1, hence the + 1.
    if (p.contains ("listIndex"))
        mixerLink.assignFaderSource (t.fromFirstOccurrenceOf ("FaderMeter", false, false).getIntValue() + 1,
                                     (int) value);
    else if (p.contains ("Display"))
        setFaderDisplay (t, value.toString());
}

void ModelChangeTranslator::setFaderDisplay (const juce::String& fader, const juce::String& display)
{
    // Used on loading and on a change alike, so both limit the slot to 0 to 3 and turn the
    // display's name into the same code.
    const auto index = (size_t) juce::jlimit (0, 3, ControlTables::controlIndex (fader.toRawUTF8()));
    pending.setFaderDisplay (index, (uint16_t) ControlTables::displayCode (display.toRawUTF8()));
}

// Returns whether the caller may flush. Properties that are not handled still return true, so
// false is the answer for one case alone: a delay time while a delay source other than 0 is
// selected.
bool ModelChangeTranslator::handleEncoderPreset (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (! t.contains (model.presetSuffix()))
        return true;
    if (! (p.contains ("REVERB_") || p.contains ("DELAY_") || p.contains ("PITCH_") || p.contains ("GENDER_")))
        return true;

    // "pitchEncoderpreset2" gives "pitchEncoder", the name the preset bank knows the knob by.
    const auto encoder = t.upToFirstOccurrenceOf ("preset", false, false);
    const auto value = tree[juce::Identifier (p)];
    // Knob and range are tested before the parameter lookup because the preset bank has to work
    // out what they mean for the device; they are not sent as they stand.
    if (p.contains ("KNOB"))
        presets.applyEncoderKnob (tree, encoder, (double) value);
    else if (p.contains ("RANGE"))
        presets.applyEncoderRange (tree, encoder, (double) value);
    else if (p.contains ("DELAY_TIME") && (int) tree["DELAY_SOURCE"] != 0)
        return false; // the tempo drives the delay; its times are not the device's business
    else if (const auto index = ControlTables::deviceParameterIndex (p.toRawUTF8()))
        pending.queueEffectParameter ((uint32_t) index, (int) value);
    return true;
}

void ModelChangeTranslator::handleCoughAndBleep (juce::ValueTree& tree, const juce::String& p)
{
    const auto t = tree.getType().toString();
    if (p.contains ("offStyle"))
        lights.refreshButton (t);
    else if (p.contains ("state"))
        lights.setButtonState (t, tree[juce::Identifier (p)].toString() == "1");
    // No else, since a cough button property may concern its light as well as its mute.
    // handleCoughProperty ignores names it doesn't know.
    if (t.contains (Ids::muteChat.toString()))
        mixerLink.handleCoughProperty (tree, p);
}

void ModelChangeTranslator::handleGlobalLevel (juce::ValueTree& tree, const juce::String& p)
{
    // Levels of this tree belong to no second mix and are set as mix 0. The headphone level is
    // left out here.
    if (p.contains ("Level") && p != Ids::headphoneLevel.toString())
        pending.setLevel (ControlTables::levelChannel (p.toRawUTF8()), 0, (int) tree[juce::Identifier (p)]);
}

void ModelChangeTranslator::handleAnimation (juce::ValueTree& tree, const juce::String& p)
{
    const auto value = tree[juce::Identifier (p)];
    if (p == Ids::animationMode.toString())
    {
        int mode = value;
        bool animated = true;
        // Mode 5 means no animation, so the elements' colours are requested again. Mode 3 asks for
        // them too but stays animated.
        if (mode == 5)
        {
            animated = false;
            pending.requestColours();
        }
        if (mode == 3)
            pending.requestColours();
        // On the Mini, mode 4 stands for no animation and is sent as 5: a 4 goes out as (false, 5)
        // there and as (true, 4) on other devices.
        if (ModelElements::connectedProductId() == kelva::dice::kProductIdMini && mode == 4)
        {
            animated = false;
            mode = 5;
            pending.requestColours();
        }
        pending.setAnimationMode (animated, (uint8_t) mode);
    }
    else if (p == Ids::mod1.toString() || p == Ids::mod2.toString() || p == Ids::mod3.toString())
    {
        // "mod1" ends in 1 and sets modifier 0.
        pending.setAnimationModifier ((size_t) (p.getTrailingIntValue() - 1), (uint8_t) (int) value);
    }
}

void ModelChangeTranslator::handleDspParameter (juce::ValueTree& tree, const juce::String& p)
{
    const auto value = tree[juce::Identifier (p)];
    const int32_t v = value;
    // Names with "_F" hold a frequency in the model and are turned into an index first; other
    // values go out unchanged.
    if (const auto index = ControlTables::deviceParameterIndex (p.toRawUTF8()))
        pending.queueEffectParameter ((uint32_t) index, p.contains ("_F") ? DeviceValues::frequencyIndex (v) : v);

    const auto entry = ControlTables::miniParameterEntry (p.toRawUTF8());
    // The value goes on as a var, so miniValue sees its fraction, which the int v has lost.
    if (p.contains ("MIC") && entry != 0)
        pending.queueMiniParameter (entry - 1, DeviceValues::floatBits (DeviceValues::miniValue (p, value)));
    if (p.contains (Ids::BLEEP_LEVEL.toString()) && entry != 0)
        pending.queueMiniParameter (entry - 1, DeviceValues::floatBits ((float) v * 65536.0f));
    // Has to follow the lookup above: where that knows the name, it has queued the unconverted
    // value, and the converted one must be the later of the two.
    if (p.contains (Ids::MIC_GATE_ATTEN.toString()))
        pending.queueNamedEffectParameter (p, DeviceValues::gateAttenuation (v));
}

void ModelChangeTranslator::handleDiceParameter (juce::ValueTree& tree, const juce::String& p)
{
    if (const auto entry = ControlTables::miniParameterEntry (p.toRawUTF8()))
        pending.queueMiniParameter (entry - 1, (uint32_t) (int) tree[juce::Identifier (p)]);
}

void ModelChangeTranslator::handleSetupTree (juce::ValueTree& tree, const juce::String& p)
{
    // Type and gains are passed on without conversion, as loadSetup does. The meter switch is read
    // again as a bool, because it starts or ends a mode and is no device value.
    const int value = tree[juce::Identifier (p)];
    if (p == Ids::MIC_TYPE.toString())
        pending.setMicType (value);
    else if (p == Ids::DYNAMIC_MIC_GAIN.toString())
        pending.setDynamicGain (value);
    else if (p == Ids::CONDENSER_MIC_GAIN.toString())
        pending.setCondenserGain (value);
    else if (p == Ids::TRS_MIC_GAIN.toString())
        pending.setJackGain (value);
    else if (p == Ids::pollMeterLevel.toString())
        meterPoll.setMeterShown ((bool) tree[Ids::pollMeterLevel]);
}
