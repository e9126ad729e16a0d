#pragma once

#include "LambdaRepeatingTimer.h"
#include "SamplePadTarget.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class EffectPresetBank;
class ElementLights;
class InteractiveDeviceImageConsumer;
class ModelElements;
class PendingDeviceState;
class VirtualMixer;

// What the device's controls do to the model, on the message thread: a notification word
// without bit 31 (sample pads, bleep), the button word of a state block (bits 30 and 31
// cleared), and every encoder and fader position that changed. Held preset buttons blink
// after 1500 ms (the tick of blink timer 0..5) and hand their preset to the next preset
// button released. Writes of positions pass by the model's listener: the device has them.
class DeviceEventHandler
{
public:
    DeviceEventHandler (const ModelElements& model, PendingDeviceState& pending, ElementLights& lights,
                        EffectPresetBank& presets, VirtualMixer& mixer, const InteractiveDeviceImageConsumer& picture,
                        juce::ValueTree::Listener& modelListener);

    void handleMomentaryButtons (uint32_t bits);
    void applyButtonStates (uint32_t word);
    void applyEncoderValue (int8_t position, int index);
    void applyFaderValue (uint8_t position, int index);
    void blinkTimerTick (int index);
    bool isBlinkTimerRunning (int index) const { return blinkTimers[(size_t) index]->isTimerRunning(); }
    bool isSampleClearArmed() const noexcept { return sampleClearArmed; }
    // The owner hands out the playback engine at the moment of each pad event (null without one).
    void setSamplePadAccess (std::function<SamplePadTarget*()> access) { padAccess = std::move (access); }
    // Level property name of each fader source list position, published by the channel page.
    void setFaderSourceLevelNames (const juce::StringArray& names) { faderSourceLevelNames = names; }

private:
    // Presses of a state block: the first family with a set bit acts. Returns whether it was
    // the sample clear button.
    bool pressButtons (uint32_t word);
    bool pressSampleBank (uint32_t word);
    bool pressPresetButton (uint32_t word);
    bool pressFaderMute (uint32_t word);
    bool pressEffectSwitch (uint32_t word);
    void reportHeldPads (uint32_t changedBits);
    void releaseButtons (uint32_t word);
    void releaseMute (int32_t index);
    void releasePresetButton (int index);
    void setSampleClearArmed (bool armed);

    const ModelElements& model;
    PendingDeviceState& pending;
    ElementLights& lights;
    EffectPresetBank& presets;
    VirtualMixer& virtualMixer;
    const InteractiveDeviceImageConsumer& picture;
    juce::ValueTree::Listener& modelListener;

    std::function<SamplePadTarget*()> padAccess;
    juce::StringArray faderSourceLevelNames;
    uint32_t previousButtonWord = 0;
    bool sampleClearArmed = false;
    std::array<std::unique_ptr<LambdaRepeatingTimer>, 6> blinkTimers;
    std::array<bool, 6> blinkStates {};
    bool copyPending = false;
    juce::String effectCopySource;
    bool copySourceWasOn = false;
};
