/*
 * Builds the model tree and the settings that tests of the device bridge start from.
 * makeFixtureModel returns a new tree on each call, so a test can change its own freely, while the
 * settings are shared by the whole program. ThrowAwayHomeEnvironment has to be set up before
 * setConnectedProduct runs, so that the saved id lands in the temporary home. An id set by one
 * test stays until it is set again.
 */
#pragma once

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "testing/TemporaryHome.h"
#include "core/UserSettings.h"
#include "core/SettingKeys.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

// A model as a loaded profile leaves it: levels and routes, four assigned faders, lit
// elements, effect presets, mic processing and setup.
inline juce::ValueTree makeFixtureModel()
{
    juce::ValueTree root (ModelTree::rootType);
    const auto child = [&root] (const juce::String& name) { return root.getOrCreateChildWithName (name, nullptr); };
    // A ValueTree is a handle on shared data, so writing through the by-value parameter still
    // changes the model.
    const auto set = [] (juce::ValueTree tree, const juce::String& property, const juce::var& value) {
        tree.setProperty (property, value, nullptr);
    };

    auto mixer = child ("mixerTree");
    set (mixer, "micLevel", 200);
    set (mixer, "chatLevel", 180);
    set (mixer, "musicLevel", 150);
    set (mixer, "micToStream", 8192);
    set (mixer, "gameToHP", 8192);
    set (mixer, "musicToStream", 8192);
    set (mixer, "chatToHP", 8192);

    const char* displays[] { "TWO COLOR", "GRADIENT", "METER", "GRADIENT_METER" };
    for (int i = 0; i < 4; ++i)
    {
        // Property names repeat the child's name as a prefix, as in "FaderMeter0listIndex". Faders
        // count from 0 but mutes from 1, so i = 0 fills "FaderMeter0" and "mute1".
        const auto name = "FaderMeter" + juce::String (i);
        auto fader = child (name);
        set (fader, name + "listIndex", i);
        set (fader, name + "Display", displays[i]);
        set (fader, name + "colour0", "FF10203" + juce::String (i));
        set (fader, name + "colour1", "ff4050" + juce::String (60 + i));

        const auto muteName = "mute" + juce::String (i + 1);
        auto mute = child (muteName);
        // The COLOUR2 styles show the second colour, so the first mute covers that case and the
        // other three the hidden one.
        set (mute, muteName + "offStyle", i == 0 ? "DIMMEDCOLOUR2" : "DIMMED");
        set (mute, muteName + "colour0", "FFFF0000");
        set (mute, muteName + "colour1", "FF00FF00");
    }
    set (child ("scribble1"), "scribble1colour0", "FFABCDEF");
    auto logo = child ("logoX");
    set (logo, "logoXoffStyle", "COLOUR2");
    set (logo, "logoXcolour0", "FF112233");
    set (logo, "logoXcolour1", "FF445566");
    set (child ("effects1"), "effects1colour0", "FF0000FF");
    set (child ("selectedContext"), "selectedEffectBank", "effects1");

    auto reverb = child ("reverbEncoder");
    set (reverb, "reverbEncodercolour0", "FF777777");
    auto reverb1 = reverb.getOrCreateChildWithName ("reverbEncoderpreset1", nullptr);
    set (reverb1, "REVERB_KNOB_POSITION", 12);
    set (reverb1, "REVERB_TYPE", 2);
    set (reverb1, "REVERB_DECAY", 40);
    // Differs from preset 1's 12, so switching the bank to "effects2" shows as a new reverb
    // position.
    set (reverb.getOrCreateChildWithName ("reverbEncoderpreset2", nullptr), "REVERB_KNOB_POSITION", 5);
    auto echo1 = child ("echoEncoder").getOrCreateChildWithName ("echoEncoderpreset1", nullptr);
    set (echo1, "DELAY_KNOB_POSITION", 6);
    set (echo1, "DELAY_SOURCE", 1);
    auto pitch1 = child ("pitchEncoder").getOrCreateChildWithName ("pitchEncoderpreset1", nullptr);
    set (pitch1, "PITCH_KNOB_POSITION", 0);
    set (pitch1, "PITCH_RANGE", 24);
    auto gender1 = child ("genderEncoder").getOrCreateChildWithName ("genderEncoderpreset1", nullptr);
    set (gender1, "GENDER_KNOB_POSITION", -5);
    set (gender1, "GENDER_RANGE", 12);
    set (child ("megaphoneEffect").getOrCreateChildWithName ("megaphoneEffectpreset1", nullptr), "TRANS_DIST_AMT", 3);

    auto dsp = child ("dspTree");
    // These are model values, not device values: the first flush turns 63 Hz into index 40 and the
    // gate attenuation 20 into -10, while the 1200 goes out as the bits of a float.
    set (dsp, "MIC_EQ_63HZ_F", 63);
    set (dsp, "MIC_EQ_125HZ_GAIN", -3);
    set (dsp, "MIC_GATE_THRESOLD", -40);
    set (dsp, "MIC_GATE_ATTEN", 20);
    set (dsp, "MIC_COMP_RATIO", 3);
    set (dsp, "MIC_MINI_EQ_1KHZ_F", 1200);

    auto setup = child ("setupTree");
    // The dynamic gain differs from the other two, so a gain taken from the wrong microphone shows
    // for type 0.
    set (setup, "MIC_TYPE", 0);
    set (setup, "DYNAMIC_MIC_GAIN", 2686976);
    set (setup, "CONDENSER_MIC_GAIN", 1966080);
    set (setup, "TRS_MIC_GAIN", 1966080);

    auto animation = child ("animationTree");
    set (animation, "animationMode", 1);
    set (animation, "mod1", 2);
    return root;
}

// One throw-away home for the whole test program, so the settings the bridge reads
// ("bleepLevel", "lastConnectedProdID") start from their defaults.
class ThrowAwayHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<TemporaryHome>(); }
    void TearDown() override
    {
        // Closed before the home goes, since a late write by open settings would no longer land in
        // it.
        UserSettings::close();
        home.reset();
    }

private:
    std::unique_ptr<TemporaryHome> home;
};

inline void setConnectedProduct (int productId)
{
    // Saved at once: a pending save timer would outlive the test's message loop.
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, productId);
    UserSettings::get().saveIfNeeded();
}
