/*
 * Translates the colours and on/off states of model elements into colour words, light codes and
 * effect block parameters in the pending state. Colours are mapped by element kind and control
 * index to fixed word positions. A button's light is chosen from its state, off style and blink
 * setting, and setting it can carry over to the effect blocks: the main effects switch updates all
 * of them, a single effect switch only its own.
 */
#include "ElementLights.h"

#include "ControlTables.h"
#include "DeviceValues.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"

#include "core/Identifiers.h"

#include <utility>
#include <vector>

ElementLights::ElementLights (const ModelElements& modelElements, PendingDeviceState& pendingState)
    : model (modelElements), pending (pendingState)
{}

void ElementLights::setElementColour (TreeKind kind, const juce::String& e, const juce::String& p,
                                      const juce::String& colourText, const juce::String& offStyle)
{
    // Keeps the 24 colour bits and drops the alpha byte: "FF00FF80" becomes 0x00FF80.
    const uint32_t colour = (uint32_t) colourText.getHexValue32() & 0x00FFFFFFu;
    const bool secondColourShown = offStyle == "COLOUR2" || offStyle == "DIMMEDCOLOUR2";
    // For kinds that use this value, the second colour is stored as black unless the off style
    // displays it.
    const uint32_t conditional = secondColourShown ? colour : 0;
    const int n = ControlTables::controlIndex (e.toRawUTF8());
    const int slot = (p.contains ("colour0") ? 0 : p.contains ("colour1") ? 1 : p.contains ("colour2") ? 2 : -1);
    if (slot < 0)
        return;

    std::vector<std::pair<int, uint32_t>> stores;
    // Two neighbouring words per control, first colour then second: with base 12 and control 2
    // they are words 16 and 17. Slot 2 stores nothing here.
    const auto pair = [&] (int base, bool secondConditional) {
        if (slot == 0)
            stores.push_back ({ base + 2 * n, colour });
        else if (slot == 1)
            stores.push_back ({ base + 2 * n + 1, secondConditional ? conditional : colour });
    };

    switch (kind)
    {
        case TreeKind::sampleBank:
            pair (102, true);
            break;
        case TreeKind::sampleClear:
        case TreeKind::samplePad:
            // Pads store their second colour whatever the off style is. For the clear button,
            // setting the first colour also blacks out the second word.
            pair (108, false);
            if (slot == 0 && kind == TreeKind::sampleClear)
                stores.push_back ({ 109 + 2 * n, 0 });
            break;
        case TreeKind::mute:
            pair (12, true);
            break;
        case TreeKind::effectSwitch:
            pair (118, true);
            break;
        case TreeKind::scribbleStrip:
            if (slot == 0)
                stores.push_back ({ 2 * n, colour });
            break;
        // Each fader takes a stride of 14 words, of which the first two are set here: fader 1 uses
        // words 34 and 35.
        case TreeKind::fader:
            if (slot == 0)
                stores.push_back ({ 20 + 14 * n, colour });
            else if (slot == 1)
                stores.push_back ({ 21 + 14 * n, colour });
            break;
        case TreeKind::effectBank:
            pair (77, true);
            break;
        case TreeKind::encoder:
            // Encoders have three words each, and the slots are not in order: colour1 comes first,
            // then colour0, then colour2. For encoder 1 these are words 92, 93 and 94. No other
            // kind uses slot 2.
            stores.push_back ({ (slot == 0 ? 90 : slot == 1 ? 89 : 91) + 3 * n, colour });
            break;
        case TreeKind::coughOrBleep:
            pair (126, true);
            break;
        case TreeKind::logo:
            // The logo has fixed positions and ignores the control index; each colour is written
            // to two words.
            if (slot == 0)
                stores.insert (stores.end(), { { 8, colour }, { 10, colour } });
            else if (slot == 1)
                stores.insert (stores.end(), { { 9, conditional }, { 11, conditional } });
            break;
        // These kinds have no colour words. As there is no default branch, a compiler that warns
        // about unhandled enum values will point out a kind added later.
        case TreeKind::mixer:
        case TreeKind::submixer:
        case TreeKind::global:
        case TreeKind::animation:
        case TreeKind::dsp:
        case TreeKind::dice:
        case TreeKind::setup:
        case TreeKind::selectedContext:
        case TreeKind::mixRouting:
        case TreeKind::other:
            break;
    }

    for (const auto& [word, value] : stores)
        pending.setColourWord (word, value);
}

void ElementLights::setSamplePadLight (const juce::String& element, const juce::String& state)
{
    pending.setLight ((size_t) ControlTables::lightIndex (element.toRawUTF8()), DeviceValues::samplePadLight (state));
}

void ElementLights::refreshButton (const juce::String& element)
{
    // Goes through setButtonState, so refreshing an effect switch also queues its effect block
    // again.
    setButtonState (element, model.isElementOn (element));
}

void ElementLights::setButtonState (const juce::String& element, bool on)
{
    const auto offStyle = model.elementText (element, "offStyle");
    // Only mute buttons and effect bank buttons blink. The lower-case "effects" matches "effects1"
    // but not "reverbEffect".
    const bool canBlink = element.contains ("mute") || element.contains ("effects");
    // The cough button's blink property has no element prefix.
    const auto blink = element == Ids::muteChat.toString()
                           ? model.getRoot().getChildWithName (element)["blink"].toString()
                           : model.elementText (element, "blink");
    const bool blinking = canBlink && blink.getIntValue() != 0;
    const bool isClear = element == "sampleClear";

    // The light codes used here are 1 for on, 3 for on and blinking or for the active clear
    // button, and 2 for the idle clear button. Other buttons that are off take the code of their
    // off style.
    uint8_t state;
    if (on)
        state = (isClear || blinking) ? 3 : 1;
    else
        state = isClear ? 2 : (uint8_t) ControlTables::offStyleCode (offStyle.toRawUTF8());
    pending.setLight ((size_t) ControlTables::lightIndex (element.toRawUTF8()), state);

    // The main switch is tested by its exact name; the capital "Effect" then picks the single
    // effect switches and leaves out the bank buttons.
    if (element == "fxClear")
        followFxSwitch (on);
    else if (element.contains ("Effect"))
        followEffectSwitch (element, on);
}

// Queues every block parameter in the table that has a non-zero index. Off sends 0 to all; on
// sends 1, except for the three effects with a switch of their own.
void ElementLights::followFxSwitch (bool on)
{
    for (const auto& row : ControlTables::deviceParameters())
    {
        const auto& name = row.name.toString();
        if (! name.contains ("BLOCK") || row.value == 0)
            continue;
        int32_t value = on ? 1 : 0;
        // These three must not come on merely because the main switch does, so their own stored
        // state decides. "BLOCK_ROBOT" leads to the element "robotEffect".
        if (on && (name.contains ("MEGAPHONE") || name.contains ("ROBOT") || name.contains ("HARDTUNE")))
        {
            const auto effect = name.fromFirstOccurrenceOf ("BLOCK_", false, false).toLowerCase() + "Effect";
            value = model.elementText (effect, "state").getIntValue();
        }
        pending.queueEffectParameter ((uint32_t) row.value, value);
    }
}

void ElementLights::followEffectSwitch (const juce::String& element, bool on)
{
    const auto kind = element.upToFirstOccurrenceOf ("Effect", false, false).toUpperCase();
    const bool fxOn = model.isElementOn ("fxClear");
    // A block runs only when both its own switch and the main one are on. An effect switched on
    // while the main switch is off therefore sends 0, and followFxSwitch sends its state later.
    pending.queueNamedEffectParameter ("BLOCK_" + kind, on && fxOn ? 1 : 0);
    // Hardtune also changes how the pitch encoder works. That mode follows the hardtune switch
    // alone, whatever the main switch says.
    if (element == "hardtuneEffect")
    {
        const auto pitch = model.selectedPreset ("pitchEncoder");
        pending.setPitchEncoderMode (on, (double) pitch[Ids::PITCH_RANGE] == 12.0);
    }
}
