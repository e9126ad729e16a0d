#pragma once

#include "MixerListener.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

class ElementLights;
class PendingDeviceState;
class VirtualMixer;

// The bridge's side of the virtual mixer: each decision of the mixer becomes pending device
// state (routing cells, channel mutes, levels, fader assignments, lights) and the matching
// element properties of the model, and is flushed at once. Also rebuilds all of it from the
// mixer after a profile load, and mutes the mic faders while the mic meter is shown.
class MixerDeviceLink : public MixerListener
{
public:
    // Writes to the model pass by the model's listener: the model only learns what the
    // device already has.
    MixerDeviceLink (VirtualMixer& mixer, PendingDeviceState& pending, ElementLights& lights, juce::ValueTree root,
                     juce::ValueTree::Listener& modelListener);

    void channelMuteChanged (int32_t channel) override;
    void muteStateChanged (int32_t index) override;
    void muteReleased (int32_t index) override;
    void muteFunctionChanged (int32_t index) override;
    void levelChanged (int32_t channel, int32_t mix) override;
    void faderAssignmentChanged (int32_t index) override;

    // Property handler families that belong to the mixer: the mute elements' functions,
    // states and saved levels, the cough button, the routes and levels of the mixer trees,
    // and the fader sources.
    void handleMuteProperty (juce::ValueTree& tree, const juce::String& property);
    void handleCoughProperty (juce::ValueTree& tree, const juce::String& property);
    void handleMixerProperty (juce::ValueTree& tree, const juce::String& property, int32_t mix);
    // A fader source from the model; the fader the source came from takes its new one.
    void assignFaderSource (int32_t fader, int32_t listIndex);

    // A route property written unchanged into the routing working matrix, and the column
    // telling the device which inputs drive the hardtune effect.
    void setRoutingCell (const juce::String& property, int32_t value);
    void setHardtuneSource (const juce::String& source);

    // Appends {channel, whether its strip is muted} to the pending channel mutes.
    void queueMuteRouting (int32_t channel);
    void resyncMutes();
    // While a profile loads, the mixer's changes wait and a mute may come before its fader;
    // when the load ends, every mute-related part of the device's state is rebuilt.
    void setProfileLoading (bool loading);
    bool isProfileLoading() const noexcept { return profileLoading; }
    // The fader of a mute element ("mute1".."mute4") takes its source from the model when the
    // mixer has none for it yet (a profile's mute arrived before its fader).
    void refreshFaderAssignment (const juce::ValueTree& muteTree);
    // The mic meter mode: mic faders unmuted and the mic at the metering level. Leaving it
    // puts the mic level back first and the mutes last, with the gate attenuation between.
    void enterMeterMode();
    void restoreMicLevelAfterMeter();
    void restoreMicMutesAfterMeter();

    static constexpr uint8_t kMeterModeMicLevel = 207;

private:
    // Parks or keeps the levels of the strip behind a mute and queues its channel mute, for
    // mutes of everything or by a hold (a mute of one output is the routing's business).
    void reevaluateStrip (int32_t index);
    void writeMuteRoutingOf (int32_t index);
    void setElementProperty (const juce::String& element, const juce::String& property, const juce::var& value);
    void writeFaderSource (int32_t fader);
    void queueMicInputMute (bool muted);

    VirtualMixer& mixer;
    PendingDeviceState& pending;
    ElementLights& lights;
    juce::ValueTree root;
    juce::ValueTree::Listener& modelListener;
    bool profileLoading = false;
    // Set while a level written into the model goes out: the model holds each mix's own level,
    // so the linked partner's level of the moment, which its writer is about to replace, stays.
    bool writtenMixOnly = false;
    int32_t savedMicMute = 0;
    uint8_t micLevelBeforeMeter = 0;
};
