#pragma once

#include "DeviceValues.h"
#include "LambdaRepeatingTimer.h"
#include "SamplePadTarget.h"
#include "VendorCommandTarget.h"

#include "InteractiveDeviceImageConsumer.h"
#include "MixChangeListener.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MixerDeviceLink;
class ValueTreeInterface;
class VirtualMixer;

// The bridge from the model to the device. Every property change of the model that concerns
// the device becomes pending device state in one of the send groups below; a flush sends
// the dirty groups in a fixed order as vendor commands. Nothing goes out while sending is
// held (a profile loads) or no device is connected; changes accumulate until then.
// Message thread only.
class ControlValueChangeListener : public juce::ValueTree::Listener,
                                   public InteractiveDeviceImageConsumer
{
public:
    // The owner hands out its device interface at the moment of each send (null without one).
    using DeviceAccess = std::function<VendorCommandTarget*()>;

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

    void queueEffectParameter (uint32_t deviceIndex, int32_t value);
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
    bool isSendingEnabled() const noexcept { return sendingEnabled; }
    bool isDeviceConnected() const noexcept { return deviceConnected; }
    bool isProfileLoading() const noexcept { return profileLoading; }
    // The mic meter poll: every 250 ms while "pollMeterLevel" is on, the device's mic level
    // goes into "micMeterLevel" of "setupTree". A failed read stops it until the device
    // connects again, so that a failing device does not raise an alert four times a second.
    void meterPollTick();
    void setMeterPollRunning (bool on);
    bool isMeterPollRunning() const noexcept { return meterPollTimer.isTimerRunning(); }
    bool isMeterModeActive() const noexcept { return meterModeActive; }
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
    bool isBlinkTimerRunning (int index) const { return blinkTimers[(size_t) index]->isTimerRunning(); }
    bool isSampleClearArmed() const noexcept { return sampleClearArmed; }
    // The owner hands out the playback engine at the moment of each pad event (null without one).
    void setSamplePadAccess (std::function<SamplePadTarget*()> access) { padAccess = std::move (access); }

    // One tap of the tap-tempo button: the mean of the last three tap rates (45..300 BPM)
    // becomes the selected echo preset's "DELAY_TEMPO". A tap below 45 BPM only restarts
    // the measurement.
    void tapTempo();
    // Copies the effect presets of one bank ("effects1".."effects6") onto another, name included.
    void copyEffectPreset (const juce::String& sourceBank, const juce::String& destinationBank);
    // Milliseconds of the wall clock; tests set their own.
    void setClock (std::function<int64_t()> millisecondClock) { clock = std::move (millisecondClock); }

    // Every property of every descendant of the tree (the root when invalid) but "MIC_TYPE".
    void sendAllProperties (juce::ValueTree tree = {});

    // Level property name of each fader source list position, published by the channel page.
    void setFaderSourceLevelNames (const juce::StringArray& names) { faderSourceLevelNames = names; }

    // Senders: each sends its group as the flush does, without clearing the group's flag.
    void sendFaderAssignments();
    void sendMuteRouting();
    void sendLevels();
    void sendEffectParameters();
    void sendMiniParameters();
    void sendScribbleBitmaps();
    void sendEncoderConfiguration();
    void sendLightStates();
    void sendMicType();
    void sendDynamicGain();
    void sendCondenserGain();
    void sendJackGain();
    void sendFaderDisplays();
    void sendPitchEncoderMode();
    void sendEncoderPositions();
    void sendAnimation();
    void sendColours();
    void sendRouting();
    void sendMonitorMix();
    void sendMixAssignment();

    // Value conversions and small lookups (DeviceValues).
    static uint8_t levelOpcode (int32_t channel, int32_t mix) { return DeviceValues::levelOpcode (channel, mix); }
    static int32_t frequencyIndex (double hertz) { return DeviceValues::frequencyIndex (hertz); }
    static int32_t gateAttenuation (int32_t amount) { return DeviceValues::gateAttenuation (amount); }
    static float compressorRatio (int32_t index) { return DeviceValues::compressorRatio (index); }
    static uint32_t floatBits (float value) { return DeviceValues::floatBits (value); }
    static int32_t snapPitchKnob (int32_t knob, int32_t range) { return DeviceValues::snapPitchKnob (knob, range); }
    static juce::String muteFunctionName (int32_t index) { return DeviceValues::muteFunctionName (index); }
    static int32_t muteFunctionIndex (const juce::String& text) { return DeviceValues::muteFunctionIndex (text); }
    static juce::Identifier levelPropertyForChannel (int32_t channel) { return DeviceValues::levelPropertyForChannel (channel); }

    static constexpr int kRoutingRows = 18;
    static constexpr int kRoutingColumns = 13;
    static constexpr int kColourWords = 130;
    static constexpr int kLights = 24;

private:
    friend class MixerDeviceLink;

    enum Group
    {
        faderAssignmentsGroup,
        muteRoutingGroup,
        levelsGroup,
        effectParametersGroup,
        miniParametersGroup,
        scribbleGroup,
        encoderConfigurationGroup,
        lightStatesGroup,
        micTypeGroup,
        dynamicGainGroup,
        condenserGainGroup,
        jackGainGroup,
        faderDisplaysGroup,
        pitchEncoderModeGroup,
        encoderPositionsGroup,
        animationGroup,
        coloursGroup,
        routingGroup,
        groupCount
    };

    struct EffectParameter
    {
        uint32_t index;
        uint32_t value;
    };
    struct FaderAssignment
    {
        int32_t channel = 0;
        bool dirty = false;
    };
    struct ScribbleBitmap
    {
        juce::MemoryBlock bitmap;
        int32_t strip;
    };
    struct MuteRouting
    {
        int32_t channel;
        int32_t muted;
    };
    struct EncoderPosition
    {
        int8_t value = 0;
        bool dirty = false;
    };
    struct FaderDisplay
    {
        uint16_t code = 0;
        bool dirty = false;
    };

    void markDirty (Group group) noexcept { dirty[(size_t) group] = true; }
    bool send (int32_t category, int32_t opcode, const void* payload, size_t length, const char* debugText);

    // Families of the property handler; each returns false when the change must not flush.
    void handleSampleElement (juce::ValueTree& tree, const juce::String& property);
    void handleMuteElement (juce::ValueTree& tree, const juce::String& property);
    void handleEffectElement (juce::ValueTree& tree, const juce::String& property);
    void handleFaderElement (juce::ValueTree& tree, const juce::String& property);
    bool handleEncoderPreset (juce::ValueTree& tree, const juce::String& property);
    void handleCoughAndBleep (juce::ValueTree& tree, const juce::String& property);
    void handleAnimation (juce::ValueTree& tree, const juce::String& property);
    void handleDspTree (juce::ValueTree& tree, const juce::String& property);
    void handleSetupTree (juce::ValueTree& tree, const juce::String& property);
    void selectEffectBank (const juce::String& bank);

    // An encoder knob of the selected preset: output levels and position.
    void applyEncoderKnob (juce::ValueTree& preset, const juce::String& encoder, double knob);
    void applyEncoderRange (juce::ValueTree& preset, const juce::String& encoder, double range);
    void setEncoderPosition (const juce::String& encoder, int32_t position);
    void queueNamedEffectParameter (const juce::String& name, int32_t value);
    void setPendingLevel (int32_t channel, int mix, int32_t level);

    juce::String presetSuffix() const;
    bool isHardtuneStateOn() const;
    int32_t connectedProductId() const;
    juce::String elementText (const juce::String& element, const juce::String& suffix) const;
    void sendMicGain (const char* parameter, int32_t gain);

    DeviceAccess deviceAccess;
    juce::ValueTree root;
    std::unique_ptr<ValueTreeInterface> modelInterface;
    std::unique_ptr<VirtualMixer> virtualMixer;
    std::unique_ptr<MixerDeviceLink> mixerLink;

    bool sendingEnabled = true;
    bool deviceConnected = false;
    std::array<bool, groupCount> dirty {};
    bool meterModeActive = false;
    bool meterPollFailed = false;
    int32_t savedGateAttenuation = 100;
    bool hardtuneOn = false;
    bool pitchRangeIs12 = true;
    bool profileLoading = false;
    int32_t micType = 0;
    int32_t dynamicGain = 0, condenserGain = 0, jackGain = 0;

    juce::StringArray faderSourceLevelNames;
    bool forceRoutingResend = false;
    std::vector<EffectParameter> pendingEffectParameters;
    std::array<FaderAssignment, 4> faderAssignments {};
    std::vector<ScribbleBitmap> pendingScribbleBitmaps;
    std::vector<MuteRouting> pendingMuteRouting;
    std::array<std::array<uint16_t, kRoutingColumns>, kRoutingRows> routingSent {};
    std::array<std::array<uint16_t, kRoutingColumns>, kRoutingRows> routingWorking {};
    std::array<uint8_t, kLights> lightStates {};
    std::array<EncoderPosition, 4> encoderPositions {};
    std::array<uint32_t, kColourWords> colourBlock {};
    std::array<FaderDisplay, 4> faderDisplays {};
    std::array<uint8_t, 5> animationBlock { 0, 5, 0, 0, 0 };
    std::unique_ptr<MixChangeListener> mixChangeListener;
    std::array<std::map<int32_t, int32_t>, 2> pendingLevels;
    std::map<int32_t, uint32_t> pendingMiniParameters;
    void setSampleClearArmed (bool armed);

    std::function<SamplePadTarget*()> padAccess;
    uint32_t previousButtonWord = 0;
    bool sampleClearArmed = false;
    std::array<std::unique_ptr<LambdaRepeatingTimer>, 6> blinkTimers;
    std::array<bool, 6> blinkStates {};
    bool copyPending = false;
    juce::String effectCopySource;
    bool copySourceWasOn = false;
    std::function<int64_t()> clock;
    int64_t lastTapTime = 0;
    std::array<float, 3> tempoRing { 120.0f, 120.0f, 120.0f };
    size_t tempoIndex = 0;
    LambdaRepeatingTimer meterPollTimer { [this] { meterPollTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlValueChangeListener)
};
