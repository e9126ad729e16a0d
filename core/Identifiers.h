#pragma once

#include <juce_core/juce_core.h>

// Property and tree names of the model shared by every subsystem. Each constant is
// spelled exactly as its text; the text is what profiles and mic profiles store.
namespace Ids
{
#define RAVIX_ID(name) inline const juce::Identifier name { #name };

// LED animation
RAVIX_ID (animationTree)
RAVIX_ID (animationMode)
RAVIX_ID (mod1)
RAVIX_ID (mod2)
RAVIX_ID (mod3)

// Mixer levels
RAVIX_ID (mixerTree)
RAVIX_ID (headphoneLevel)
RAVIX_ID (mic2headphoneSubLevel)
RAVIX_ID (micLevel)
RAVIX_ID (chatLevel)
RAVIX_ID (gameLevel)
RAVIX_ID (consoleLevel)
RAVIX_ID (musicLevel)
RAVIX_ID (lineInLevel)
RAVIX_ID (systemLevel)
RAVIX_ID (sampleLevel)
RAVIX_ID (lineOutLevel)

// Mutes and meters
RAVIX_ID (mute1)
RAVIX_ID (mute2)
RAVIX_ID (mute3)
RAVIX_ID (mute4)
RAVIX_ID (mute1state)
RAVIX_ID (mute2state)
RAVIX_ID (mute3state)
RAVIX_ID (mute4state)
RAVIX_ID (muteChat)
RAVIX_ID (mute1Function)
RAVIX_ID (mute2Function)
RAVIX_ID (mute3Function)
RAVIX_ID (mute4Function)
RAVIX_ID (coughButtonMuteSourceSelection)
RAVIX_ID (coughButtonToggleSetting)
RAVIX_ID (coughButtonIsOn)
RAVIX_ID (MiniLockFadersToLabels)
RAVIX_ID (BLEEP_LEVEL)
RAVIX_ID (pollMeterLevel)
RAVIX_ID (micMeterLevel)

// Outputs of the mix assignment panel
RAVIX_ID (headphone)
RAVIX_ID (stream)
RAVIX_ID (lineout)
RAVIX_ID (chat)
RAVIX_ID (sampler)

// Submixes
RAVIX_ID (submixerTree)
RAVIX_ID (mixRoutingTree)
RAVIX_ID (submixMode)
RAVIX_ID (linkingTree)
RAVIX_ID (monitorTree)
RAVIX_ID (monitoredOutput)
RAVIX_ID (headphoneMix)
RAVIX_ID (micLinked)
RAVIX_ID (chatLinked)
RAVIX_ID (gameLinked)
RAVIX_ID (musicLinked)
RAVIX_ID (lineInLinked)
RAVIX_ID (systemLinked)
RAVIX_ID (sampleLinked)
RAVIX_ID (consoleLinked)
RAVIX_ID (micRatio)
RAVIX_ID (chatRatio)
RAVIX_ID (gameRatio)
RAVIX_ID (musicRatio)
RAVIX_ID (lineInRatio)
RAVIX_ID (systemRatio)
RAVIX_ID (sampleRatio)
RAVIX_ID (consoleRatio)
RAVIX_ID (MixOne)
RAVIX_ID (MixTwo)
RAVIX_ID (monitoredMix)
RAVIX_ID (definition)

// Mic trees and mic page modes
RAVIX_ID (dspTree)
RAVIX_ID (setupTree)
RAVIX_ID (diceTree)
RAVIX_ID (micProfileUI)
RAVIX_ID (eqAdvanced)
RAVIX_ID (compAdvanced)
RAVIX_ID (gateAdvanced)
RAVIX_ID (eqFineTuneEnabled)

// Selection and requests between pages
RAVIX_ID (selectedContext)
RAVIX_ID (selectedEffectBank)
RAVIX_ID (selectedID)
RAVIX_ID (numselected)
RAVIX_ID (selectedSampleStack)
RAVIX_ID (sampleDropTree)
RAVIX_ID (buttonName)
RAVIX_ID (filename)
RAVIX_ID (volatileTree)

// Browser refresh
RAVIX_ID (browserUpdate)
RAVIX_ID (updateBrowser)
RAVIX_ID (updateMicProfileBrowser)

// Headphone routing
RAVIX_ID (micToHP)
RAVIX_ID (lineInToHP)
RAVIX_ID (systemToHP)
RAVIX_ID (gameToHP)
RAVIX_ID (musicToHP)
RAVIX_ID (chatToHP)
RAVIX_ID (consoleToHP)
RAVIX_ID (sampleToHP)

// Mic processing
RAVIX_ID (MIC_COMP_THRESHOLD)
RAVIX_ID (MIC_COMP_RATIO)
RAVIX_ID (MIC_COMP_ATTACK)
RAVIX_ID (MIC_COMP_RELEASE)
RAVIX_ID (MIC_COMP_MAKEUPGAIN)
RAVIX_ID (MIC_COMP_SELECT)
RAVIX_ID (MIC_GATE_MODE)
RAVIX_ID (MIC_GATE_ATTACK)
RAVIX_ID (MIC_GATE_RELEASE)
RAVIX_ID (MIC_GATE_ATTEN)
RAVIX_ID (MIC_GATE_THRESOLD) // sic: profiles and the device bridge know it by this spelling
RAVIX_ID (MIC_GATE_MACRO_AMOUNT)
RAVIX_ID (MIC_GATE_ENABLE)
RAVIX_ID (MIC_DEESS_AMOUNT)
RAVIX_ID (MIC_SUBMIX_BOOL)
RAVIX_ID (MIC_TYPE)
RAVIX_ID (DYNAMIC_MIC_GAIN)
RAVIX_ID (CONDENSER_MIC_GAIN)
RAVIX_ID (TRS_MIC_GAIN)

// Pitch encoder presets
RAVIX_ID (PITCH_RANGE)
RAVIX_ID (PITCH_KNOB_POSITION)

#undef RAVIX_ID

// Equaliser bands in band order (the names are no valid C++ names, hence lists).
inline const juce::Array<juce::Identifier> micEqGainIds {
    "MIC_EQ_31.5HZ_GAIN", "MIC_EQ_63HZ_GAIN", "MIC_EQ_125HZ_GAIN", "MIC_EQ_250HZ_GAIN", "MIC_EQ_500HZ_GAIN",
    "MIC_EQ_1KHZ_GAIN",   "MIC_EQ_2KHZ_GAIN", "MIC_EQ_4KHZ_GAIN",  "MIC_EQ_8KHZ_GAIN",  "MIC_EQ_16KHZ_GAIN"
};
inline const juce::Array<juce::Identifier> micMiniEqGainIds { "MIC_MINI_EQ_90HZ_GAIN",  "MIC_MINI_EQ_250HZ_GAIN",
                                                              "MIC_MINI_EQ_500HZ_GAIN", "MIC_MINI_EQ_1KHZ_GAIN",
                                                              "MIC_MINI_EQ_3KHZ_GAIN",  "MIC_MINI_EQ_8KHZ_GAIN" };
inline const juce::Array<juce::Identifier> micEqFreqIds { "MIC_EQ_31.5HZ_F", "MIC_EQ_63HZ_F",  "MIC_EQ_125HZ_F",
                                                          "MIC_EQ_250HZ_F",  "MIC_EQ_500HZ_F", "MIC_EQ_1KHZ_F",
                                                          "MIC_EQ_2KHZ_F",   "MIC_EQ_4KHZ_F",  "MIC_EQ_8KHZ_F",
                                                          "MIC_EQ_16KHZ_F" };
inline const juce::Array<juce::Identifier> micMiniEqFreqIds { "MIC_MINI_EQ_90HZ_F",  "MIC_MINI_EQ_250HZ_F",
                                                              "MIC_MINI_EQ_500HZ_F", "MIC_MINI_EQ_1KHZ_F",
                                                              "MIC_MINI_EQ_3KHZ_F",  "MIC_MINI_EQ_8KHZ_F" };
} // namespace Ids
