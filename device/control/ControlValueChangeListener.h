#pragma once

#include "DeviceValues.h"
#include "ModelElements.h"
#include "PendingDeviceState.h"
#include "SamplePadTarget.h"
#include "VendorCommandTarget.h"

#include "InteractiveDeviceImageConsumer.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <memory>

class DeviceEventHandler;
class EffectPresetBank;
class ElementLights;
class MicMeterPoll;
class MixerDeviceLink;
class ModelChangeTranslator;
class ValueTreeInterface;
class VirtualMixer;

// The bridge from the model to the device, and from the device's controls back to the model.
// Every property change of the model that concerns the device becomes pending device state
// (PendingDeviceState); a flush sends the marked groups in a fixed order as vendor commands.
// Nothing goes out while sending is held (a profile loads) or no device is connected; changes
// accumulate until then. The parts: the model's changes (ModelChangeTranslator), the lights
// and colours (ElementLights), the effect presets (EffectPresetBank), the mixer model and its
// link (VirtualMixer, MixerDeviceLink), the mic meter (MicMeterPoll) and the device's events
// (DeviceEventHandler). Message thread only.
class ControlValueChangeListener : public juce::ValueTree::Listener,
                                   public InteractiveDeviceImageConsumer
{
public:
    // The owner hands out its device interface at the moment of each send (null without one).
    using DeviceAccess = PendingDeviceState::DeviceAccess;

    ControlValueChangeListener (DeviceAccess deviceAccess, juce::ValueTree modelRoot);
    ~ControlValueChangeListener() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // What a change of property P in tree T means for the device; flushes when it may send.
    void handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property);
    void setElementColour (const juce::String& element, const juce::String& property, const juce::String& colour,
                           const juce::String& offStyle);
    void setSamplePadLight (const juce::String& element, const juce::String& state, const juce::String& offStyle);
    // The light of a device button, and the effect blocks that follow the fx switches.
    void setButtonState (const juce::String& element, bool on);

    // Sends every dirty group, in order, when sending is enabled and a device is connected.
    void flushPendingChanges();

    // Flushes wait while one of these lives (none without a bridge): a change made of many model
    // writes, such as a style or a mic profile, reaches the device as one flush of its latest values.
    class FlushHold
    {
    public:
        explicit FlushHold (std::shared_ptr<ControlValueChangeListener> bridge);
        ~FlushHold();

    private:
        std::shared_ptr<ControlValueChangeListener> bridge;
        JUCE_DECLARE_NON_COPYABLE (FlushHold)
    };

    void queueEffectParameter (uint32_t deviceIndex, int32_t value);
    // What a profile load starts from: the start-up mute routing (every fader source channel
    // unmuted) and the mic input unmuted; the end of the load rebuilds the mutes from the model.
    void queueProfileLoadResets();
    void queueMiniParameter (int32_t id, uint32_t value);

    // Routing cells, hardtune key source and scribble strips.
    void setRoutingCell (const juce::String& property, int32_t value);
    void setHardtuneSource (const juce::String& source);
    void setScribbleBitmap (const juce::String& fileName);

    // The mixer model: mute buttons, fader sources, parked levels and effective routing.
    VirtualMixer& getVirtualMixer() noexcept { return *virtualMixer; }
    // Appends the channel's mute, as the mixer model has it, to the pending channel mutes.
    void queueMuteRouting (int32_t channel);
    // Rebuilds every mute-related part of the device's state from the mixer model and sends it.
    void resyncMutes();
    // Gives the fader of a mute element its source from the model when the mixer has none yet.
    void refreshFaderAssignment (const juce::ValueTree& muteTree);

    // Switches. Sending is the flush's first gate: the profile loader and pages that write
    // several elements at once hold it and release it afterwards; enabling it flushes.
    void setDeviceConnected (bool connected);
    void setSendingEnabled (bool enabled);
    void setProfileLoading (bool loading);
    bool isSendingEnabled() const noexcept;
    bool isDeviceConnected() const noexcept;
    bool isProfileLoading() const noexcept;
    // The mic meter poll: every 250 ms while "pollMeterLevel" is on, the device's mic level
    // goes into "micMeterLevel" of "setupTree". A failed read stops it until the device
    // connects again, so that a failing device does not raise an alert four times a second.
    void meterPollTick();
    void setMeterPollRunning (bool on);
    bool isMeterPollRunning() const noexcept;
    bool isMeterModeActive() const noexcept;
    void saveGateAttenuation();
    void restoreGateAttenuation();

    // Device events, on the message thread: a notification word without bit 31 (sample pads,
    // bleep), the button word of a state block (bits 30 and 31 cleared), and every encoder and
    // fader position that changed. Held effect-preset buttons blink after 1500 ms (the tick of
    // blink timer 0..5) and hand their preset to the next preset button released.
    void handleMomentaryButtons (uint32_t bits);
    void applyButtonStates (uint32_t word);
    void applyEncoderValue (int8_t position, int index);
    void applyFaderValue (uint8_t position, int index);
    void blinkTimerTick (int index);
    bool isBlinkTimerRunning (int index) const;
    bool isSampleClearArmed() const noexcept;
    // The owner hands out the playback engine at the moment of each pad event (null without one).
    void setSamplePadAccess (std::function<SamplePadTarget*()> access);

    // One tap of the tap-tempo button: the mean of the last three tap rates (45..300 BPM)
    // becomes the selected echo preset's "DELAY_TEMPO". A tap below 45 BPM only restarts
    // the measurement.
    void tapTempo();
    // Copies the effect presets of one bank ("effects1".."effects6") onto another, name included.
    void copyEffectPreset (const juce::String& sourceBank, const juce::String& destinationBank);
    // Milliseconds of the wall clock; tests set their own.
    void setClock (std::function<int64_t()> millisecondClock);

    // Every property of every descendant of the tree (the root when invalid) but "MIC_TYPE".
    void sendAllProperties (juce::ValueTree tree = {});

    // Level property name of each fader source list position, published by the channel page.
    void setFaderSourceLevelNames (const juce::StringArray& names);

    // Senders: each sends its group as the flush does, without clearing the group's flag.
    void sendFaderAssignments() { pending->sendFaderAssignments(); }
    void sendMuteRouting() { pending->sendMuteRouting(); }
    void sendLevels() { pending->sendLevels(); }
    void sendEffectParameters() { pending->sendEffectParameters(); }
    void sendMiniParameters() { pending->sendMiniParameters(); }
    void sendScribbleBitmaps() { pending->sendScribbleBitmaps(); }
    void sendEncoderConfiguration() { pending->sendEncoderConfiguration(); }
    void sendLightStates() { pending->sendLightStates(); }
    void sendMicType() { pending->sendMicType(); }
    void sendDynamicGain() { pending->sendDynamicGain(); }
    void sendCondenserGain() { pending->sendCondenserGain(); }
    void sendJackGain() { pending->sendJackGain(); }
    void sendFaderDisplays() { pending->sendFaderDisplays(); }
    void sendPitchEncoderMode() { pending->sendPitchEncoderMode(); }
    void sendEncoderPositions() { pending->sendEncoderPositions(); }
    void sendAnimation() { pending->sendAnimation(); }
    void sendColours() { pending->sendColours(); }
    void sendRouting() { pending->sendRouting(); }
    void sendMonitorMix() { pending->sendMonitorMix(); }
    void sendMixAssignment() { pending->sendMixAssignment(); }

    // Value conversions and small lookups (DeviceValues).
    static uint8_t levelOpcode (int32_t channel, int32_t mix) { return DeviceValues::levelOpcode (channel, mix); }
    static int32_t frequencyIndex (double hertz) { return DeviceValues::frequencyIndex (hertz); }
    static int32_t gateAttenuation (int32_t amount) { return DeviceValues::gateAttenuation (amount); }
    static float compressorRatio (int32_t index) { return DeviceValues::compressorRatio (index); }
    static uint32_t floatBits (float value) { return DeviceValues::floatBits (value); }
    static int32_t snapPitchKnob (int32_t knob, int32_t range) { return DeviceValues::snapPitchKnob (knob, range); }
    static juce::String muteFunctionName (int32_t index) { return DeviceValues::muteFunctionName (index); }
    static int32_t muteFunctionIndex (const juce::String& text) { return DeviceValues::muteFunctionIndex (text); }
    static juce::Identifier levelPropertyForChannel (int32_t channel)
    {
        return DeviceValues::levelPropertyForChannel (channel);
    }

    static constexpr int kRoutingRows = PendingDeviceState::kRoutingRows;
    static constexpr int kRoutingColumns = PendingDeviceState::kRoutingColumns;
    static constexpr int kColourWords = PendingDeviceState::kColourWords;
    static constexpr int kLights = PendingDeviceState::kLights;

private:
    juce::ValueTree root;
    ModelElements model;
    std::unique_ptr<ValueTreeInterface> modelInterface;
    std::unique_ptr<VirtualMixer> virtualMixer;
    std::unique_ptr<PendingDeviceState> pending;
    std::unique_ptr<ElementLights> lights;
    std::unique_ptr<EffectPresetBank> presets;
    std::unique_ptr<MixerDeviceLink> mixerLink;
    std::unique_ptr<MicMeterPoll> meterPoll;
    std::unique_ptr<ModelChangeTranslator> translator;
    std::unique_ptr<DeviceEventHandler> deviceEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlValueChangeListener)
};
