/*
 * Checks the two decisions behind importing a sample: whether a file already lies in the samples
 * folder, and which name a copy would get. Both tests walk a table of cases in a temporary home
 * and compare plain return values, without copying any audio.
 */
#include "sampler/SampleImport.h"

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
TEST (SampleImportTest, AFileIsInsideOnlyInTheSamplesFolderOrBelowIt)
{
    TemporaryHome home;
    const auto samples = home.getFolder().getChildFile ("Samples");
    struct Case
    {
        juce::File file;
        bool inside;
    };
    // Samples2 and Samples.wav begin with the same characters as the samples folder's path, so a
    // bare comparison of path beginnings would wrongly take them as inside.
    const Case cases[] {
        { samples.getChildFile ("kick.wav"), true },
        { samples.getChildFile ("Recorded").getChildFile ("take.wav"), true },
        { home.getFolder().getChildFile ("Samples2").getChildFile ("kick.wav"), false },
        { home.getFolder().getChildFile ("Samples.wav"), false },
        { home.getFolder().getChildFile ("Music").getChildFile ("kick.wav"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFullPathName().toStdString());
        EXPECT_EQ (SampleImport::isInsideSamplesFolder (c.file, samples), c.inside);
    }
    // An empty File as the samples folder makes any other place count as inside, here a file
    // directly in the home folder.
    EXPECT_TRUE (SampleImport::isInsideSamplesFolder (home.getFolder().getChildFile ("x.wav"), juce::File()));
}

TEST (SampleImportTest, ANewNameIsFreeInTheFolderAndInTheTable)
{
    TemporaryHome home;
    const auto samples = home.getFolder().getChildFile ("Samples");
    samples.createDirectory();
    samples.getChildFile ("snare.wav").create();
    samples.getChildFile ("snare_1.wav").create();
    struct Case
    {
        const char* source;
        juce::StringArray table;
        const char* expected;
    };
    const Case cases[] {
        { "kick.wav", {}, "kick.wav" },
        { "kick.wav", { "kick.wav", "kick_1.wav" }, "kick_2.wav" },
        { "snare.wav", {}, "snare_2.wav" },
        { "snare.wav", { "snare_2.wav" }, "snare_3.wav" },
        { "loop.take.mp3", { "loop.take.mp3" }, "loop.take_1.mp3" },
        { "noextension", { "noextension" }, "noextension_1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto source = home.getFolder().getChildFile ("Music").getChildFile (c.source);
        // A name must be free on disk and in the table at once: snare.wav and snare_1.wav exist as
        // files and the table holds snare_2.wav, so the answer is snare_3.wav. The number goes
        // before the last extension.
        EXPECT_EQ (SampleImport::freeName (source, samples,
                                           [&c] (const juce::String& name) { return c.table.contains (name); }),
                   c.expected);
    }
}
} // namespace
