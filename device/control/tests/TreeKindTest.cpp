/*
 * Runs a table of element names through classifyTree and compares each result with the kind
 * expected for it. The rows share no state, and a failure prints the name it came from.
 */
#include "device/control/TreeKind.h"

#include <gtest/gtest.h>

// Element names carry several families' words; the first family in the order wins.
TEST (TreeKinds, FirstMatchingFamilyWins)
{
    // Several names hold a shorter family word as well: muteChat contains mute yet is
    // coughOrBleep, and submixerTree contains mixer yet is submixer. Moving a family in the
    // classifier's order can show up in rows like these.
    const std::pair<const char*, TreeKind> cases[] {
        { "sampleBankB", TreeKind::sampleBank },
        { "sampleClear", TreeKind::sampleClear },
        { "sampleTopLeft", TreeKind::samplePad },
        { "mute3", TreeKind::mute },
        { "muteChat", TreeKind::coughOrBleep },
        { "swear", TreeKind::coughOrBleep },
        { "fxClear", TreeKind::effectSwitch },
        { "robotEffectpreset2", TreeKind::effectSwitch },
        { "effects4", TreeKind::effectBank },
        { "reverbEncoderpreset1", TreeKind::encoder },
        { "FaderMeter2", TreeKind::fader },
        { "scribble1", TreeKind::scribbleStrip },
        { "logoX", TreeKind::logo },
        { "mixerTree", TreeKind::mixer },
        { "submixerTree", TreeKind::submixer },
        { "globalTree", TreeKind::global },
        { "animationTree", TreeKind::animation },
        { "dspTree", TreeKind::dsp },
        { "diceTree", TreeKind::dice },
        { "setupTree", TreeKind::setup },
        { "selectedContext", TreeKind::selectedContext },
        { "mixRoutingTree", TreeKind::mixRouting },
        { "volatileTree", TreeKind::other },
    };
    for (const auto& [type, kind] : cases)
        EXPECT_EQ (classifyTree (type), kind) << type;
}
