/*
 * Checks the preset file format on its own: how a value becomes text, how a bank name becomes a
 * file name and a root tag, and what reading accepts. The strictest test reads each built-in
 * preset and writes it again, which must reproduce the text exactly, including attribute order and
 * number format. Reading reports failure through an invalid tree together with an error text, so
 * the refusal tests check both.
 */
#include "pages/mic/PresetFile.h"

#include "core/EmbeddedResources.h"

#include <gtest/gtest.h>

// The preset file's value texts, names and layout, without a page.
namespace
{
juce::String embedded (const char* name)
{
    int size = 0;
    const char* data = EmbeddedResources::find (name, size);
    // A resource that is not found becomes an empty string, which the caller must check before
    // comparing.
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}
} // namespace

TEST (PresetFile, ValuesAreWrittenAsTheirKindsWant)
{
    // The type held by the var decides the text, not just the number: int 12 is written "12",
    // while double 12.0 gets twenty decimals. Text passes through unchanged, even when it looks
    // like a number.
    const std::pair<juce::var, const char*> cases[] {
        { juce::var (12), "12" },
        { juce::var (-36), "-36" },
        { juce::var ((juce::int64) 120), "120" },
        { juce::var (12.0), "12.00000000000000000000" },
        { juce::var (-26.0), "-26.00000000000000000000" },
        { juce::var (true), "1" },
        { juce::var (false), "0" },
        { juce::var ("MUSIC"), "MUSIC" },
        { juce::var ("3.50"), "3.50" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (PresetFile::valueText (value), text) << text;
}

TEST (PresetFile, NamesBecomePlainFileNamesAndXmlNames)
{
    // The two results follow different rules. A file name keeps spaces and a leading digit but
    // loses separators and colons, and a device name such as CON gets an underscore in front. A
    // tag turns spaces into underscores and may not start with a digit or a dot, so "1st Verb"
    // becomes "_st_Verb". Blank names give no file name at all, yet still a tag.
    const std::tuple<const char*, const char*, const char*> cases[] {
        { "Big Verb", "Big Verb.preset", "Big_Verb" },
        { "Tank", "Tank.preset", "Tank" },
        { "PitchDn Echo", "PitchDn Echo.preset", "PitchDn_Echo" },
        { "..\\..\\x", ".._.._x.preset", "_._.._x" },
        { "../x", ".._x.preset", "_._x" },
        { "C:\\x", "C__x.preset", "C__x" },
        { "\\\\server\\share\\x", "__server_share_x.preset", "__server_share_x" },
        { "/abs/x", "_abs_x.preset", "_abs_x" },
        { "a/b", "a_b.preset", "a_b" },
        { "CON", "_CON.preset", "CON" },
        { "lpt1", "_lpt1.preset", "lpt1" },
        { "x:y", "x_y.preset", "x_y" },
        { "1st Verb", "1st Verb.preset", "_st_Verb" },
        { "A&B", "A&B.preset", "A_B" },
        { "..", "_...preset", "_." },
        { "", "", "_" },
        { "   ", "", "___" },
    };
    for (const auto& [name, fileName, tag] : cases)
    {
        EXPECT_EQ (PresetFile::fileNameFor (name), fileName) << name;
        EXPECT_EQ (PresetFile::rootTagFor (name), tag) << name;
    }
}

TEST (PresetFile, TheBuiltInPresetsAreWrittenBackByteForByte)
{
    for (const char* resource : { "Big_Verb_preset", "Kid_Robot_preset", "Big_Echo_preset", "Comms_Radio_preset",
                                  "PitchDn_Echo_preset", "HardTune_Music_preset", "Tank_preset" })
    {
        const auto original = embedded (resource);
        ASSERT_TRUE (original.isNotEmpty()) << resource;
        juce::TemporaryFile temporary (".preset");
        // Passing no line ending leaves the line breaks as they are, which the exact comparison
        // below depends on.
        ASSERT_TRUE (temporary.getFile().replaceWithText (original, false, false, nullptr));

        juce::String error;
        const auto preset = PresetFile::read (temporary.getFile(), error);
        ASSERT_TRUE (preset.isValid()) << resource << " " << error;
        juce::Array<juce::ValueTree> trees;
        for (const auto& group : PresetFile::groupNames())
            trees.add (preset.getChildWithName (group));
        // The name comes from the attribute, because the root tag has lost its spaces: "Big_Verb"
        // stands for "Big Verb".
        EXPECT_EQ (PresetFile::createText (preset["name"].toString(), trees), original) << resource;
    }
}

TEST (PresetFile, FilesWithoutEffectSettingsAreRefused)
{
    // The last case is well-formed XML, so parsing alone is not enough to accept a file.
    const std::pair<const char*, const char*> cases[] {
        { "empty", "" },
        { "not XML", "this is no preset" },
        { "broken XML", "<Tank name=\"Tank\"><reverbEncoder" },
        { "foreign XML", "<profile><mixerTree micLevel=\"3\"/></profile>" },
    };
    for (const auto& [what, text] : cases)
    {
        juce::TemporaryFile temporary (".preset");
        temporary.getFile().replaceWithText (text, false, false, nullptr);
        // A fresh string for each case, so a message from an earlier case cannot satisfy the
        // check.
        juce::String error;
        EXPECT_FALSE (PresetFile::read (temporary.getFile(), error).isValid()) << what;
        EXPECT_TRUE (error.isNotEmpty()) << what;
    }
    juce::String error;
    EXPECT_FALSE (
        PresetFile::read (juce::File::getCurrentWorkingDirectory().getChildFile ("missing.preset"), error).isValid());
    EXPECT_TRUE (error.isNotEmpty());
}
