/*
 * Trashes real files inside a TemporaryHome and judges Trash::moveToTrash by what it leaves on the
 * disk: the file under files, its record under info. The first test uses the default place below
 * .local/share, the second sends the trash elsewhere through XDG_DATA_HOME and then blocks it to
 * see a move fail. The tests are not built on Windows.
 */
#include "core/Trash.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The desktop trash of a Linux home, as the freedesktop.org trash specification lays it out.
#if ! JUCE_WINDOWS
namespace
{
const auto& trashEnvironment = programEnvironment<JuceTestEnvironment>();

juce::File trashOf (const juce::File& dataHome)
{
    return dataHome.getChildFile ("Trash");
}

juce::File writeFile (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.replaceWithText (text);
    return file;
}
} // namespace

TEST (Trash, AFreshHomeGetsItsTrashAndEachFileItsInformation)
{
    TemporaryHome home;
    const auto dataHome = home.getFolder().getChildFile (".local/share");
    ASSERT_FALSE (trashOf (dataHome).exists());
    const auto profiles = home.getFolder().getChildFile ("Documents/Ravix/My Profiles");
    // Both files share a name so that they collide in the trash, and the space and percent sign
    // put the escaping of the recorded path to work.
    const auto first = writeFile (profiles, "Show 100%.ravix", "first");
    const auto second = writeFile (profiles.getChildFile ("Older"), "Show 100%.ravix", "second");

    ASSERT_TRUE (Trash::moveToTrash (first));
    ASSERT_TRUE (Trash::moveToTrash (second));
    EXPECT_FALSE (first.exists());
    EXPECT_FALSE (second.exists());

    const auto files = trashOf (dataHome).getChildFile ("files"), infos = trashOf (dataHome).getChildFile ("info");
    const auto kept = files.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (kept.size(), 2);
    juce::StringArray contents;
    for (const auto& file : kept)
    {
        contents.add (file.loadFileAsString());
        // Each file has its information file of the same name, which says where it came from.
        const auto info = infos.getChildFile (file.getFileName() + ".trashinfo");
        ASSERT_TRUE (info.existsAsFile()) << file.getFileName();
        juce::StringArray lines;
        lines.addLines (info.loadFileAsString());
        ASSERT_GE (lines.size(), 3);
        EXPECT_EQ (lines[0], "[Trash Info]");
        // Either file may have been renamed on the collision, so the content tells which original
        // the record must point to.
        const auto from = file.loadFileAsString() == "first" ? first : second;
        // The escaped name is built in two steps: Show 100%.ravix becomes Show%20100%.ravix, then
        // Show%20100%25.ravix. The second step matches a percent sign before a dot, so the fresh
        // %20 is not escaped again.
        EXPECT_EQ (lines[1], "Path=" + from.getFullPathName().replace (" ", "%20").replace ("%.", "%25."));
        EXPECT_TRUE (lines[2].startsWith ("DeletionDate=")) << lines[2];
        EXPECT_EQ (lines[2].length(), juce::String ("DeletionDate=2026-12-19T14:05:27").length()) << lines[2];
    }
    // findChildFiles promises no particular order.
    contents.sort (false);
    EXPECT_EQ (contents, juce::StringArray ({ "first", "second" }));
}

TEST (Trash, TheDataHomeOfTheEnvironmentHoldsTheTrashAndAPlaceWithoutOneKeepsTheFile)
{
    TemporaryHome home;
    const auto dataHome = home.getFolder().getChildFile ("data");
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    const auto file = writeFile (home.getFolder(), "Talk.ravix", "talk");
    EXPECT_TRUE (Trash::moveToTrash (file));
    EXPECT_TRUE (trashOf (dataHome).getChildFile ("files/Talk.ravix").existsAsFile());
    EXPECT_TRUE (trashOf (dataHome).getChildFile ("info/Talk.ravix.trashinfo").existsAsFile());

    // Where no trash can be made, nothing is lost.
    trashOf (dataHome).deleteRecursively();
    // A plain file at the trash's path means no folder can be created there.
    ASSERT_TRUE (trashOf (dataHome).replaceWithText ("not a folder"));
    const auto kept = writeFile (home.getFolder(), "Kept.ravix", "kept");
    EXPECT_FALSE (Trash::moveToTrash (kept));
    EXPECT_EQ (kept.loadFileAsString(), "kept");
    unsetenv ("XDG_DATA_HOME");

    // A file that is already gone counts as moved.
    EXPECT_TRUE (Trash::moveToTrash (home.getFolder().getChildFile ("missing.ravix")));
}
#endif
