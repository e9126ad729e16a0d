/*
 * Pins the exact spellings and text forms the model uses, since a value stored under one spelling
 * is not found under another. Tables compare identifiers with literal names, and the equaliser
 * lists are checked for length, both ends and, in one case, an entry between. The ModelTree tests
 * then cover the root's starting state, how a child is found again, and colour text.
 */
#include "core/Identifiers.h"
#include "core/ModelTree.h"

#include <gtest/gtest.h>

TEST (Identifiers, SpellingsMatchTheStoredNames)
{
    struct Case
    {
        const juce::Identifier& id;
        const char* text;
    };
    // Case counts in the comparison, so odd spellings such as MIC_GATE_THRESOLD and
    // MiniLockFadersToLabels must stay as they are.
    const Case cases[] = {
        { Ids::mixerTree, "mixerTree" },
        { Ids::mic2headphoneSubLevel, "mic2headphoneSubLevel" },
        { Ids::mute3Function, "mute3Function" },
        { Ids::coughButtonMuteSourceSelection, "coughButtonMuteSourceSelection" },
        { Ids::MiniLockFadersToLabels, "MiniLockFadersToLabels" },
        { Ids::BLEEP_LEVEL, "BLEEP_LEVEL" },
        { Ids::lineout, "lineout" },
        { Ids::definition, "definition" },
        { Ids::eqFineTuneEnabled, "eqFineTuneEnabled" },
        { Ids::updateMicProfileBrowser, "updateMicProfileBrowser" },
        { Ids::consoleToHP, "consoleToHP" },
        { Ids::MIC_GATE_THRESOLD, "MIC_GATE_THRESOLD" },
        { Ids::MIC_COMP_MAKEUPGAIN, "MIC_COMP_MAKEUPGAIN" },
        { Ids::TRS_MIC_GAIN, "TRS_MIC_GAIN" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.id.toString(), juce::String (c.text));
}

TEST (Identifiers, EqualiserListsAreInBandOrder)
{
    struct Case
    {
        const juce::Array<juce::Identifier>& list;
        int size;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        { Ids::micEqGainIds, 10, "MIC_EQ_31.5HZ_GAIN", "MIC_EQ_16KHZ_GAIN" },
        { Ids::micMiniEqGainIds, 6, "MIC_MINI_EQ_90HZ_GAIN", "MIC_MINI_EQ_8KHZ_GAIN" },
        { Ids::micEqFreqIds, 10, "MIC_EQ_31.5HZ_F", "MIC_EQ_16KHZ_F" },
        { Ids::micMiniEqFreqIds, 6, "MIC_MINI_EQ_90HZ_F", "MIC_MINI_EQ_8KHZ_F" },
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ (c.list.size(), c.size);
        EXPECT_EQ (c.list.getFirst().toString(), juce::String (c.first));
        EXPECT_EQ (c.list.getLast().toString(), juce::String (c.last));
    }
    // Doubling 31.5 Hz five times gives about 1 kHz, so the sixth entry is where that band
    // belongs.
    EXPECT_EQ (Ids::micEqGainIds[5].toString(), "MIC_EQ_1KHZ_GAIN");
}

TEST (ModelTree, GateThresholdIsKnownOnlyByItsStoredSpelling)
{
    juce::ValueTree dsp (Ids::dspTree);
    // The two spellings are separate properties: setting one neither creates nor changes the
    // other, so -40 is still there after -30 is set.
    dsp.setProperty ("MIC_GATE_THRESHOLD", -40, nullptr);
    EXPECT_FALSE (dsp.hasProperty (Ids::MIC_GATE_THRESOLD));
    dsp.setProperty (Ids::MIC_GATE_THRESOLD, -30, nullptr);
    EXPECT_EQ ((int) dsp[Ids::MIC_GATE_THRESOLD], -30);
    EXPECT_EQ ((int) dsp["MIC_GATE_THRESHOLD"], -40);
}

TEST (ModelTree, RootAndChildren)
{
    const auto root = ModelTree::createRoot();
    EXPECT_EQ (root->getType().toString(), "ValueTreeRoot");
    EXPECT_DOUBLE_EQ ((double) root->getProperty ("version"), 3.0);
    EXPECT_EQ (root->getProperty ("loudness").toString(), "100");
    EXPECT_EQ (root->getNumChildren(), 0);

    // A ValueTree is a handle to shared data. The second lookup returns the same child instead of
    // adding one, so the level set through first is read through again.
    auto first = root->getOrCreateChildWithName (Ids::mixerTree, nullptr);
    first.setProperty (Ids::micLevel, 200, nullptr);
    auto again = root->getOrCreateChildWithName (Ids::mixerTree, nullptr);
    EXPECT_EQ (first, again);
    EXPECT_EQ (root->getNumChildren(), 1);
    EXPECT_EQ ((int) again[Ids::micLevel], 200);
}

TEST (ModelTree, ColoursReadTheSameInEitherCase)
{
    EXPECT_EQ (ModelTree::colourFromText ("ffffffff"), ModelTree::colourFromText ("FFFFFFFF"));
    // The digits are alpha, red, green and blue. Fixing the value matters, because the line above
    // would also hold if both texts were misread alike.
    EXPECT_EQ (ModelTree::colourFromText ("FF00ffFF").getARGB(), 0xff00ffffu);
    // Each byte keeps its leading zero; without padding this would be the seven-digit A0B0C0D.
    EXPECT_EQ (ModelTree::colourToText (juce::Colour (0x0a0b0c0du)), "0A0B0C0D");
    EXPECT_EQ (ModelTree::elementProperty ("mute1", "colour0").toString(), "mute1colour0");
}
