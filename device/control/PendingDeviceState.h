#pragma once

#include "MixChangeListener.h"
#include "VendorCommandTarget.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

// What the device is still to be told, in send groups. Each writer marks its group; a flush
// sends the marked groups in a fixed order as vendor commands and clears their marks. Nothing
// goes out while sending is held (a profile loads) or no device is connected; changes
// accumulate until then. Message thread only.
class PendingDeviceState
{
public:
    // The owner hands out its device interface at the moment of each send (null without one).
    using DeviceAccess = std::function<VendorCommandTarget*()>;

    static constexpr int kRoutingRows = 18;
    static constexpr int kRoutingColumns = 13;
    static constexpr int kColourWords = 130;
    static constexpr int kLights = 24;
    using RoutingMatrix = std::array<std::array<uint16_t, kRoutingColumns>, kRoutingRows>;

    // Starts with the colours, every channel unmuted and every routing row to be sent.
    explicit PendingDeviceState (DeviceAccess deviceAccess);

    VendorCommandTarget* currentDevice() const;

    // The flush's gates; enabling sending on a connected device flushes.
    void setDeviceConnected (bool connected) noexcept { deviceConnected = connected; }
    void setSendingEnabled (bool enabled);
    bool isSendingEnabled() const noexcept { return sendingEnabled; }
    bool isDeviceConnected() const noexcept { return deviceConnected; }

    // Sends every marked group, in order, when sending is enabled and a device is connected.
    void flush();
    // While held, flushes wait: a change made of many model writes goes out as one flush of
    // their latest values when the last hold is released.
    void holdFlushes() noexcept { ++flushHolds; }
    void releaseFlushes();

    // Writers; each marks its group.
    void assignFader (size_t fader, int32_t channel);
    void setFaderDisplay (size_t fader, uint16_t code);
    void queueChannelMute (int32_t channel, bool muted);
    // A level of mixer channel 0..10 ("11" marks the group and stores nothing).
    void setLevel (int32_t channel, int mix, int32_t level);
    // The levels of one mix, for a writer that replaces many at once.
    std::map<int32_t, int32_t>& changeLevels (int mix);
    bool areLevelsPending() const noexcept { return dirty[levelsGroup]; }
    // The latest value of a device parameter replaces any earlier one still pending.
    void queueEffectParameter (uint32_t deviceIndex, int32_t value);
    void queueNamedEffectParameter (const juce::String& name, int32_t value);
    // Every fader source channel unmuted, as the device is set when the bridge starts.
    void queueStartupMuteRouting();
    void queueMiniParameter (int32_t id, uint32_t value);
    // A strip's picture, kept for the next send of the scribble group; queueing also marks it.
    void addScribbleBitmap (const juce::String& fileName);
    void queueScribbleBitmap (const juce::String& fileName);
    void requestEncoderConfiguration();
    void setLight (size_t light, uint8_t state);
    // The mic type marks the gain of its input as well.
    void setMicType (int32_t type);
    void setDynamicGain (int32_t gain);
    void setCondenserGain (int32_t gain);
    void setJackGain (int32_t gain);
    void setPitchEncoderMode (bool hardtuneOn, bool rangeIs12);
    void setPitchRangeIs12 (bool rangeIs12);
    bool isHardtuneMode() const noexcept { return hardtuneOn; }
    bool isPitchRangeIs12() const noexcept { return pitchRangeIs12; }
    void setEncoderPosition (size_t encoder, int32_t position);
    void setAnimationMode (bool animated, uint8_t mode);
    void setAnimationModifier (size_t modifier, uint8_t value);
    // A word of the colour block; words outside the block change nothing.
    void setColourWord (int word, uint32_t colour);
    void requestColours();
    // The routing the device is to have; marks the routing group.
    RoutingMatrix& changeRouting();
    // Hands a change of "mixRoutingTree" to the mix assignment, which the flush sends.
    void takeMixRoutingChange (juce::ValueTree& tree, const juce::Identifier& property);

    // Senders: each sends its group as the flush does, without clearing the group's mark.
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

private:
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
    bool canFlush() const;
    void flushGroups();
    void flushGroup (Group group, void (PendingDeviceState::*sender)());
    void flushMicGains();
    bool send (int32_t category, int32_t opcode, const void* payload, size_t length, const char* debugText);
    void sendMicGain (const char* parameter, int32_t gain);

    DeviceAccess deviceAccess;
    bool sendingEnabled = true;
    bool deviceConnected = false;
    int flushHolds = 0;
    bool flushing = false;
    bool flushAgain = false;
    std::array<bool, groupCount> dirty {};

    std::array<FaderAssignment, 4> faderAssignments {};
    std::vector<MuteRouting> pendingMuteRouting;
    std::array<std::map<int32_t, int32_t>, 2> pendingLevels;
    std::vector<EffectParameter> pendingEffectParameters;
    std::map<int32_t, uint32_t> pendingMiniParameters;
    std::vector<ScribbleBitmap> pendingScribbleBitmaps;
    std::array<uint8_t, kLights> lightStates {};
    int32_t micType = 0;
    int32_t dynamicGain = 0, condenserGain = 0, jackGain = 0;
    std::array<FaderDisplay, 4> faderDisplays {};
    bool hardtuneOn = false;
    bool pitchRangeIs12 = true;
    std::array<EncoderPosition, 4> encoderPositions {};
    std::array<uint8_t, 5> animationBlock { 0, 5, 0, 0, 0 };
    std::array<uint32_t, kColourWords> colourBlock {};
    RoutingMatrix routingSent {};
    RoutingMatrix routingWorking {};
    MixChangeListener mixAssignment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PendingDeviceState)
};
