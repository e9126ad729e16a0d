/*
 * Sorts a tree's type name into a family through a chain of case-sensitive tests, where the first
 * hit returns. Names can satisfy several tests, so the order is part of the result, and a name
 * that passes them all is "other".
 */
#include "TreeKind.h"

#include "core/Identifiers.h"

TreeKind classifyTree (const juce::String& t)
{
    if (t.contains ("sample"))
        return t.contains ("Bank")    ? TreeKind::sampleBank
               : t.contains ("Clear") ? TreeKind::sampleClear
                                      : TreeKind::samplePad;
    // "muteChat" is held back here so that it reaches the cough test further down.
    if (t.contains ("mute") && ! t.contains (Ids::muteChat.toString()))
        return TreeKind::mute;
    // The capital E matters: "effects1" fails this test and goes on to the effect bank.
    if (t.contains ("Effect") || t.contains ("fx"))
        return TreeKind::effectSwitch;
    if (t.contains ("scribble"))
        return TreeKind::scribbleStrip;
    if (t.contains ("Fader"))
        return TreeKind::fader;
    if (t.contains ("effects"))
        return TreeKind::effectBank;
    if (t.contains ("Encoder"))
        return TreeKind::encoder;
    if (t.contains ("swear") || t.contains (Ids::muteChat.toString()))
        return TreeKind::coughOrBleep;
    if (t.contains ("logoX"))
        return TreeKind::logo;
    // Compared whole, so a longer name that merely contains this one does not match.
    if (t == Ids::mixerTree.toString())
        return TreeKind::mixer;
    if (t == Ids::submixerTree.toString())
        return TreeKind::submixer;
    if (t.contains ("globalTree"))
        return TreeKind::global;
    if (t == Ids::animationTree.toString())
        return TreeKind::animation;
    if (t.contains (Ids::dspTree.toString()))
        return TreeKind::dsp;
    if (t.contains (Ids::diceTree.toString()))
        return TreeKind::dice;
    if (t.contains (Ids::setupTree.toString()))
        return TreeKind::setup;
    if (t.contains (Ids::selectedContext.toString()))
        return TreeKind::selectedContext;
    if (t == Ids::mixRoutingTree.toString())
        return TreeKind::mixRouting;
    return TreeKind::other;
}
