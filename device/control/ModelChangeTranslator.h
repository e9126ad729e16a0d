#pragma once

#include "TreeKind.h"

#include <juce_data_structures/juce_data_structures.h>

class EffectPresetBank;
class ElementLights;
class MicMeterPoll;
class MixerDeviceLink;
class ModelElements;
class PendingDeviceState;
class VirtualMixer;

// What a change of the model means for the device: each property change becomes pending
// device state, by the family of the tree it belongs to, and is flushed unless it must not be.
class ModelChangeTranslator
{
public:
    ModelChangeTranslator (const ModelElements& model, PendingDeviceState& pending, ElementLights& lights,
                           EffectPresetBank& presets, MixerDeviceLink& mixerLink, MicMeterPoll& meterPoll,
                           VirtualMixer& mixer, juce::ValueTree::Listener& modelListener);

    // The device's whole state as the model has it when the bridge starts, left pending for
    // the first flush. The bleep level comes from the settings and is written back to the
    // model past the model's listener.
    void loadFromModel();

    void handlePropertyChange (juce::ValueTree& tree, const juce::Identifier& property);
    // Every property of every descendant of the tree but "MIC_TYPE".
    void translateAll (const juce::ValueTree& tree);

private:
    void loadElements();
    void loadRoutes();
    void loadEffectPresets();
    void loadDspParameters();
    void loadDiceParameters();
    void loadSetup();

    // Families of the property handler.
    void handleMuteElement (juce::ValueTree& tree, const juce::String& property);
    void handleEffectSwitch (juce::ValueTree& tree, const juce::String& property);
    void handleScribbleStrip (juce::ValueTree& tree, const juce::String& property);
    void handleFaderElement (juce::ValueTree& tree, const juce::String& property);
    // Returns false when the change must not flush.
    bool handleEncoderPreset (juce::ValueTree& tree, const juce::String& property);
    void handleCoughAndBleep (juce::ValueTree& tree, const juce::String& property);
    void handleGlobalLevel (juce::ValueTree& tree, const juce::String& property);
    void handleAnimation (juce::ValueTree& tree, const juce::String& property);
    void handleDspParameter (juce::ValueTree& tree, const juce::String& property);
    void handleDiceParameter (juce::ValueTree& tree, const juce::String& property);
    void handleSetupTree (juce::ValueTree& tree, const juce::String& property);

    void setFaderDisplay (const juce::String& fader, const juce::String& display);

    const ModelElements& model;
    PendingDeviceState& pending;
    ElementLights& lights;
    EffectPresetBank& presets;
    MixerDeviceLink& mixerLink;
    MicMeterPoll& meterPoll;
    VirtualMixer& virtualMixer;
    juce::ValueTree::Listener& modelListener;
};
