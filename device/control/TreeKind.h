#pragma once

#include <juce_core/juce_core.h>

// What a tree of the model is to the bridge, told by its type name. The elements carry their
// family in their names ("mute2", "sampleBankA", "reverbEncoderpreset3"); the first family
// that matches wins, so that "muteChat" is the cough button and "sampleClear" no pad.
enum class TreeKind
{
    sampleBank,
    sampleClear,
    samplePad,
    mute,
    effectSwitch, // the effect blocks ("robotEffect") and the fx switch ("fxClear")
    scribbleStrip,
    fader,
    effectBank, // the preset bank buttons "effects1".."effects6"
    encoder, // an encoder element or one of its presets
    coughOrBleep,
    logo,
    mixer,
    submixer,
    global,
    animation,
    dsp,
    dice,
    setup,
    selectedContext,
    mixRouting,
    other
};

TreeKind classifyTree (const juce::String& type);
