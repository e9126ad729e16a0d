/*
 * Runs StylePreset against a hand-written table of expected styles and a few odd inputs.
 * builtInStyles makes the table, with withPrefix pairing short parameter names with their values.
 * The first test takes a row's resource id through parseResource, applies the result to an empty
 * tree and compares the tree with the row, index by index. The other tests cover the conversion of
 * a single value, input without usable parameters, and the sharing of one parsed object between
 * calls and threads.
 */
#include "ui/deviceview/StylePreset.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

// The thirty built-in styles as the effect blocks and the picture apply them.
namespace
{
// One expected row: the id to look up, the name its text must hold, and the properties that
// applying it must leave in a tree.
struct Style
{
    const char* resource;
    const char* name;
    // Pairs in a vector and not a map, because the order of the parameters is checked along with
    // their values.
    std::vector<std::pair<std::string, int>> parameters;
};

// Pairs names and values by position and puts the prefix before each name: "REVERB_" with "TYPE"
// and 9 becomes ("REVERB_TYPE", 9). Both lists must have the same length, and a value put in the
// wrong place shifts onto another parameter without changing that length.
std::vector<std::pair<std::string, int>> withPrefix (const char* prefix, const std::vector<const char*>& names,
                                                     const std::vector<int>& values)
{
    // The prefix is printed on a mismatch, which narrows the search to one group of styles.
    EXPECT_EQ (names.size(), values.size()) << prefix;
    std::vector<std::pair<std::string, int>> result;
    for (size_t i = 0; i < names.size(); ++i)
        result.emplace_back (std::string (prefix) + names[i], values[i]);
    return result;
}

// Builds the table afresh on each call. The name lists below are shared by the rows of a group, so
// reordering one changes what is expected of every style that uses it.
std::vector<Style> builtInStyles()
{
    // The order here is the order in which apply has to write the properties, as the test compares
    // them by index.
    const std::vector<const char*> reverb { "TYPE",     "DECAY",    "PREDELAY", "DIFFUSE",    "LOCOLOR",   "HICOLOR",
                                            "HIFACTOR", "MODSPEED", "MODDEPTH", "EARLYLEVEL", "TAILLEVEL", "DRYLEVEL" };
    const std::vector<const char*> echo { "SOURCE",  "DIV_L",   "DIV_R",      "FB_L",        "FB_R",
                                          "XFB_L_R", "XFB_R_L", "FB_CONTROL", "FILTER_STYLE" };
    // The slap style has eleven parameters where the other echoes have nine: TIME_L and TIME_R
    // come between DIV_R and FB_L. With the echo list, its 110 and 110 would land on the feedback
    // names.
    const std::vector<const char*> slap { "SOURCE", "DIV_L",   "DIV_R",   "TIME_L",     "TIME_R",      "FB_L",
                                          "FB_R",   "XFB_L_R", "XFB_R_L", "FB_CONTROL", "FILTER_STYLE" };
    const std::vector<const char*> megaphone { "DIST_AMT",
                                               "HP",
                                               "LP",
                                               "PREGAIN",
                                               "POSTGAIN",
                                               "DIST_TYPE",
                                               "PRESENCE_GAIN",
                                               "PRESENCE_FC",
                                               "PRESENCE_BW",
                                               "BEATBOX_ENABLE",
                                               "FILTER_CONTROL",
                                               "FILTER",
                                               "DRIVE_POT_GAIN_COMP_MID",
                                               "DRIVE_POT_GAIN_COMP_MAX" };
    const std::vector<const char*> robot {
        "SYNTHOSC_PULSEWIDTH", "SYNTHOSC_WAVEFORM", "VOCODER_GATE_THRESHOLD", "DRY_MIX",          "VOCODER_LOW_FREQ",
        "VOCODER_LOW_GAIN",    "VOCODER_LOW_BW",    "VOCODER_MID_FREQ",       "VOCODER_MID_GAIN", "VOCODER_MID_BW",
        "VOCODER_HIGH_FREQ",   "VOCODER_HIGH_GAIN", "VOCODER_HIGH_BW"
    };
    const std::vector<const char*> hardtune { "KEYSOURCE", "AMOUNT", "WINDOW", "RATE", "SCALE", "PITCH_AMT" };
    // The id and the name are separate expectations and can't be derived from each other:
    // MEGAPHONE_BUZZ_CUTT_json must hold the name "Megaphone Buzz Cut". A new style needs its row
    // here and a higher count in the test below.
    return {
        { "REVERB_LIBRARY_json", "Reverb Library",
          withPrefix ("REVERB_", reverb, { 9, 77, 0, 0, 0, -32, -6, 0, 0, -1, -3, 0 }) },
        { "REVERB_DARK_BLOOM_json", "Reverb Dark Bloom",
          withPrefix ("REVERB_", reverb, { 5, 96, 0, -50, 0, -50, -25, -25, -25, -25, 0, 0 }) },
        { "REVERB_MUSIC_CLUB_json", "Reverb Music Club",
          withPrefix ("REVERB_", reverb, { 12, 106, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "REVERB_REAL_PLATE_json", "Reverb Real Plate",
          withPrefix ("REVERB_", reverb, { 9, 115, 15, 0, 21, -17, -22, -3, 8, 0, -2, 0 }) },
        { "REVERB_CHAPEL_json", "Reverb Chapel",
          withPrefix ("REVERB_", reverb, { 0, 118, 15, 0, -23, -35, 13, 0, 0, -25, 0, 0 }) },
        { "REVERB_HOCKEY_ARENA_json", "Reverb Hockey Arena",
          withPrefix ("REVERB_", reverb, { 1, 150, 100, 0, 10, -39, 21, -3, 21, 0, -2, 0 }) },
        { "REVERB_DEFAULT_json", "Reverb Default",
          withPrefix ("REVERB_", reverb, { 0, 100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        { "ECHO_QUARTER_json", "Echo Quarter", withPrefix ("DELAY_", echo, { 1, 9, 9, 50, 50, 0, 0, 30, 0 }) },
        { "ECHO_EIGHTH_json", "Echo Eighth", withPrefix ("DELAY_", echo, { 1, 12, 12, 50, 50, 0, 0, 30, 0 }) },
        { "ECHO_TRIPLET_json", "Echo Triplet", withPrefix ("DELAY_", echo, { 1, 13, 13, 50, 50, 0, 0, 30, 0 }) },
        { "ECHO_PING_PONG_3_json", "Echo Ping Pong 3",
          withPrefix ("DELAY_", echo, { 1, 10, 13, 50, 0, 100, 0, 30, 0 }) },
        { "ECHO_CLASSIC_SLAP_json", "Echo Classic Slap",
          withPrefix ("DELAY_", slap, { 0, 18, 18, 110, 110, 50, 50, 0, 0, 0, 0 }) },
        { "ECHO_MULTITAP_2_json", "Echo MultiTap 2", withPrefix ("DELAY_", echo, { 1, 9, 11, 25, 50, 0, 0, 30, 0 }) },
        { "PITCH_NARROW_json", "Pitch Narrow", withPrefix ("PITCH_", { "RANGE", "SHIFT_THRESHOLD" }, { 12, -36 }) },
        { "PITCH_WIDE_json", "Pitch Wide", withPrefix ("PITCH_", { "RANGE", "SHIFT_THRESHOLD" }, { 24, -36 }) },
        { "GENDER_NARROW_json", "Gender Narrow", withPrefix ("GENDER_", { "RANGE" }, { 12 }) },
        { "GENDER_MEDIUM_json", "Gender Medium", withPrefix ("GENDER_", { "RANGE" }, { 25 }) },
        { "GENDER_WIDE_json", "Gender Wide", withPrefix ("GENDER_", { "RANGE" }, { 50 }) },
        { "MEGAPHONE_MEGAPHONE_json", "Megaphone Megaphone",
          withPrefix ("TRANS_", megaphone, { 0, 120, 200, 0, 2, 6, 8, 135, 7, 0, 2, 59, 0, 0 }) },
        { "MEGAPHONE_RADIO_json", "Megaphone Radio",
          withPrefix ("TRANS_", megaphone, { 30, 110, 190, 0, 2, 4, 7, 160, 5, 0, 1, 59, 0, 5 }) },
        { "MEGAPHONE_ON_THE_PHONE_json", "Megaphone On The Phone",
          withPrefix ("TRANS_", megaphone, { 40, 123, 189, 0, 8, 12, 10, 165, 5, 0, 3, 0, 0, 0 }) },
        { "MEGAPHONE_OVERDRIVE_json", "Megaphone Overdrive",
          withPrefix ("TRANS_", megaphone, { 50, 50, 238, 0, 2, 1, 0, 168, 8, 0, 1, 100, 1, 25 }) },
        { "MEGAPHONE_BUZZ_CUTT_json", "Megaphone Buzz Cut",
          withPrefix ("TRANS_", megaphone, { 50, 50, 238, 0, 2, 9, 5, 174, 4, 0, 3, 100, 1, 8 }) },
        { "MEGAPHONE_TWEED_json", "Megaphone Tweed",
          withPrefix ("TRANS_", megaphone, { 20, 78, 192, 10, 2, 13, 0, 168, 8, 0, 3, 59, 3, 4 }) },
        { "ROBOT_1_json", "Robot 1",
          withPrefix ("ROBOT_", robot, { 50, 0, -36, -6, 88, -10, 0, 173, 5, 32, 182, 0, 0 }) },
        { "ROBOT_2_json", "Robot 2",
          withPrefix ("ROBOT_", robot, { 50, 1, -36, -6, 88, -10, 0, 173, 5, 25, 182, 0, 0 }) },
        { "ROBOT_3_json", "Robot 3",
          withPrefix ("ROBOT_", robot, { 50, 2, -36, -6, 87, 3, 32, 155, -2, 23, 240, 12, 0 }) },
        { "HARDTUNE_NATURAL_json", "Hardtune Natural", withPrefix ("HARDTUNE_", hardtune, { 0, 70, 20, 20, 5, 0 }) },
        { "HARDTUNE_COUNTRY_json", "Hardtune Country", withPrefix ("HARDTUNE_", hardtune, { 0, 53, 20, 99, 5, 0 }) },
        { "HARDTUNE_POP_json", "Hardtune Pop", withPrefix ("HARDTUNE_", hardtune, { 0, 100, 60, 100, 5, 0 }) },
    };
}
} // namespace

// Checks name, version, and the number, order, type and value of the parameters for each row of
// the table.
TEST (BuiltInStyles, EmbeddedTextsHoldTheStylesInOrder)
{
    const auto styles = builtInStyles();
    EXPECT_EQ (styles.size(), 30u);
    for (const auto& style : styles)
    {
        // The checks below run once per style, so the trace tells which style a failure belongs
        // to.
        SCOPED_TRACE (style.resource);
        const auto parsed = StylePreset::parseResource (style.resource);
        // Stops the test here, because the field look-ups below would only give void values and
        // bury the real cause.
        ASSERT_TRUE (parsed.isObject());
        EXPECT_EQ (parsed["Name"].toString(), style.name);
        EXPECT_EQ (parsed["Version"].toString(), "1");

        // A new tree for each style, so that its properties come from this style alone. A tree
        // appends a property it doesn't have yet, which makes its index order the order of
        // writing.
        juce::ValueTree tree ("preset");
        StylePreset::apply (tree, parsed);
        // Must hold before the loop, which counts by the tree but indexes the expected parameters;
        // an extra property would read past their end.
        ASSERT_EQ ((size_t) tree.getNumProperties(), style.parameters.size());
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto& [name, value] = style.parameters[(size_t) i];
            EXPECT_EQ (tree.getPropertyName (i).toString(), juce::String (name));
            const auto stored = tree[tree.getPropertyName (i)];
            // The type needs its own check: a stored 9.0 would convert to 9 and pass the
            // comparison below.
            EXPECT_TRUE (stored.isInt()) << name;
            EXPECT_EQ ((int) stored, value) << name;
        }
    }
}

// Pins how valueOf turns one parameter object into a number: an integer when isIntType is set,
// otherwise a double.
TEST (BuiltInStyles, ValueRule)
{
    struct Case
    {
        const char* json;
        juce::var expected;
        // Kept beside the expected value because the values are compared as doubles, where the
        // integer 12 and 12.0 are equal.
        bool isInt;
    };
    // Integers are cut towards zero, so -3.9 gives -3 and not -4, and 7.99 gives 7 and not 8. A
    // real number passes through float: 0.1 must come back as the double of 0.1f, which differs
    // from 0.1 itself. A whole number such as -36 still becomes a double when isIntType is 0, and
    // a missing isIntType counts as 0.
    const Case cases[] {
        { R"({"isIntType": 1, "value": 0.0})", 0, true },
        { R"({"isIntType": 1, "value": -3.9})", -3, true },
        { R"({"isIntType": 1, "value": 7.99})", 7, true },
        { R"({"isIntType": true, "value": 12})", 12, true },
        { R"({"isIntType": 0, "value": 0.1})", (double) 0.1f, false },
        { R"({"isIntType": 0, "value": -36})", -36.0, false },
        { R"({"value": 2.5})", 2.5, false },
    };
    for (const auto& c : cases)
    {
        const auto value = StylePreset::valueOf (juce::JSON::parse (c.json));
        EXPECT_EQ (value.isInt(), c.isInt) << c.json;
        EXPECT_EQ (value.isDouble(), ! c.isInt) << c.json;
        // An exact comparison on purpose: a tolerance would hide whether 0.1 went through float.
        EXPECT_EQ ((double) value, (double) c.expected) << c.json;
    }
}

// Text that lacks parameters, holds a number in their place or is no JSON must leave a tree as it
// was.
TEST (BuiltInStyles, TextWithoutParametersWritesNothing)
{
    for (const auto* text : { R"({"Name": "x", "Version": "1"})", R"({"parameters": 3})", "not json", "" })
    {
        juce::ValueTree tree ("preset");
        // With one property already there, the count below catches a tree that was cleared as well
        // as one that was added to.
        tree.setProperty ("kept", 1, nullptr);
        StylePreset::apply (tree, juce::JSON::parse (juce::String (text)));
        EXPECT_EQ (tree.getNumProperties(), 1) << text;
    }
    // An unknown id gives a void value, which callers can tell from a parsed style.
    EXPECT_TRUE (StylePreset::parseResource ("NO_SUCH_STYLE_json").isVoid());
}

// A style is parsed once a run: every call, on any thread, gets the one parsed object.
TEST (BuiltInStyles, EachStyleIsParsedOnceARun)
{
    juce::var onAnotherThread;
    // Joined at once, so the result is complete before this thread reads it and needs no lock.
    std::thread ([&] { onAnotherThread = StylePreset::parseResource ("ECHO_TRIPLET_json"); }).join();
    const auto here = StylePreset::parseResource ("ECHO_TRIPLET_json");
    // Without this, two failed parses would both give null and compare as equal.
    ASSERT_NE (here.getDynamicObject(), nullptr);
    // Copies of a var share its object, so equal addresses mean that both threads got the same one
    // and not two equal parses.
    EXPECT_EQ (here.getDynamicObject(), onAnotherThread.getDynamicObject());
    EXPECT_EQ (StylePreset::parseResource ("ECHO_EIGHTH_json").getDynamicObject(),
               StylePreset::parseResource ("ECHO_EIGHTH_json").getDynamicObject());
    EXPECT_TRUE (StylePreset::parseResource (nullptr).isVoid());
}
