#pragma once

#include "MixerListener.h"
#include "ValueTreeInterface.h"
#include "VirtualChannelStrip.h"
#include "VirtualMuteOwner.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

// The host's model of what the device leaves to the host: ten channel strips with two
// levels each, the four hardware faders and the strip each holds, the mute buttons of the
// faders and the cough button, the mute functions (everything, or only the route to one
// output), the rule that muting the voice chat also mutes the mic towards the chat, and the
// effective routing that the requested routes and the mutes give. Decisions go out through
// the listener. Indexes: 1-4 a fader's mute, 5 the cough button; strips 0-10, the last the
// mic monitor (channel 9), which like the two outputs has one mix and no routes. Message thread.
class VirtualMixer : public juce::ChangeListener,
                     public VirtualMuteOwner
{
public:
    static constexpr int kStrips = 11;
    static constexpr int kMicStrip = 0;
    static constexpr int kChatStrip = 5;
    static constexpr int kMicMonitorStrip = 10;
    static constexpr int kCoughIndex = 5;
    static constexpr int kRoutingRows = 18;
    static constexpr int kRoutingColumns = 13;
    using RoutingMatrix = std::array<std::array<uint16_t, kRoutingColumns>, kRoutingRows>;

    explicit VirtualMixer (ValueTreeInterface& model);
    ~VirtualMixer() override;

    void setListener (MixerListener* newListener) noexcept { listener = newListener; }

    // The device's mute and cough buttons; a hold reaches muteButtonReleased from the timer.
    void muteButtonPressed (int32_t index);
    void muteButtonReleased (int32_t index) override;

    // Model changes; `send` says whether the listener hears of them.
    void setMuteFunction (int32_t index, int32_t code, bool send);
    void setMuteState (int32_t index, int32_t state, bool send);
    void setSavedLevel (int32_t index, uint8_t level);
    void setCoughToggleMode (bool on) { cough.setToggleMode (on); }
    void assignFader (int32_t strip, int32_t fader, bool send);
    void setStripLevel (int32_t strip, int32_t mix, uint8_t level, bool send);
    void setStripMuteState (int32_t strip, int32_t state);

    // A route property ("micToStream") as the model asks for it; unknown names change nothing.
    void setRequestedRoute (const juce::String& routeName, uint16_t value);
    void clearRequestedRouting();

    // Effective routing, mutes applied, into a matrix laid out as the device's routing rows.
    void writeStripRouting (RoutingMatrix& matrix, int32_t strip) const;
    void writeMuteRouting (RoutingMatrix& matrix, int32_t index) const;
    void writeFaderRouting (RoutingMatrix& matrix) const;

    void fillLevels (std::map<int32_t, int32_t>& levels, int32_t mix) const;

    bool isStripMuted (int32_t strip) const;
    bool isStripOnFader (int32_t strip) const;
    bool isMini() const noexcept;
    // Set when a hold already acted: the next physical release of that button is ignored.
    bool takeReleaseSuppression() noexcept { return std::exchange (releaseSuppression, false); }

    VirtualChannelStrip* getStrip (int32_t strip) const;
    VirtualChannelStrip* getStripOnFader (int32_t fader) const;
    // The mute of index 1-4 (of the strip on that fader) or 5 (the cough); null for an empty fader.
    VirtualMute* getMute (int32_t index);
    const VirtualMute* getMute (int32_t index) const;
    VirtualMute& getCoughMute() noexcept { return cough; }
    // Mixer channel of the strip on a fader, or of the mic for the cough; -1 when none.
    int32_t channelOfMute (int32_t index) const;
    int32_t getProductId() const noexcept { return productId; }

    static int32_t channelOfStrip (int32_t strip) noexcept;
    // The headphones, the line out and the mic monitor: Mix A only.
    static bool hasSingleMix (int32_t strip) noexcept;
    // Strip of a mixer channel, -1 when the channel has none.
    static int32_t stripOfChannel (int32_t channel) noexcept;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    // The strip's mute takes the state, its levels are parked or restored to match, and the
    // voice-chat rule follows for the chat strip.
    void applyMuteState (VirtualChannelStrip& strip, int32_t state, int32_t function);
    void applyVoiceChatMutesMic (int32_t chatState);
    void parkOrSilenceMic (VirtualChannelStrip& strip);
    void tellLevel (const VirtualChannelStrip& strip, int32_t mix);
    int32_t effectiveFunction (const VirtualMute& mute, int32_t index) const;

    ValueTreeInterface& model;
    std::array<std::shared_ptr<VirtualChannelStrip>, 4> faderSlots;
    std::array<std::shared_ptr<VirtualChannelStrip>, kStrips> strips;
    VirtualMute cough { *this, kCoughIndex, 0, false };
    bool voiceChatMutesMic = true;
    MixerListener* listener = nullptr;
    bool releaseSuppression = false;
    juce::PropertiesFile* settings = nullptr;
    int32_t productId = 0;
    RoutingMatrix requestedRouting {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMixer)
};
