/*
 * Imports hand-made zip files into a throw-away library and checks what lands on disk, what the
 * importer returns and what the user is told. Each test fills a HandMadeZip, which can also carry
 * links, raw-byte names, false sizes and damaged entries, and passes it to import(), which writes
 * the bundle and runs the importer on it. Alerts are caught by a handler as "title: message"
 * strings, and filesBelowPlace() lists the resulting files. Together they show that a bad entry is
 * skipped and named while the good ones are unpacked, and that a bundle over the caps is refused
 * whole.
 */
#include "HandMadeZip.h"

#include "core/AppFolders.h"
#include "library/LibraryAlerts.h"
#include "library/ProfileBundleImport.h"

#include <gtest/gtest.h>

namespace
{
class BundleImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* folder : { &folders.samples, &folders.icons, &folders.profiles })
            folder->createDirectory();
        // The handler captures this fixture, so TearDown has to replace it with an empty one
        // before the fixture is destroyed.
        LibraryAlerts::setHandler (
            [this] (const juce::String& title, const juce::String& message) { alerts.add (title + ": " + message); });
    }

    void TearDown() override
    {
        LibraryAlerts::setHandler ({});
        place.deleteRecursively();
    }

    // Returns the importer's count of files unpacked; folder entries and skipped entries are not
    // in it. A second call in the same test overwrites the bundle but keeps what was unpacked
    // before.
    int import (const HandMadeZip& zip)
    {
        EXPECT_TRUE (zip.writeTo (bundle));
        return ProfileBundleImport::importBundle (bundle, folders);
    }

    // Every file below the place, as paths relative to it.
    juce::StringArray filesBelowPlace() const
    {
        // Leaves out the bundle itself and turns backslashes into slashes, so the expected lists
        // read the same on Windows. Only files are searched for, so an empty folder would not show
        // up.
        juce::StringArray found;
        for (const auto& f : place.findChildFiles (juce::File::findFiles, true, "*"))
            if (f != bundle)
                found.add (f.getRelativePathFrom (place).replaceCharacter ('\\', '/'));
        // The sort is case-sensitive, which puts LOUD.WAV ahead of kick.wav in the expected lists.
        found.sort (false);
        return found;
    }

    // A new UUID for each test keeps runs apart. It is declared before bundle and folders because
    // their initialisers use it.
    juce::File place = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("ravix-bundle-" + juce::Uuid().toString());
    juce::File bundle = place.getChildFile ("shared.ravixProfile");
    ProfileBundleImport::Folders folders { place.getChildFile ("Lib/Samples"), place.getChildFile ("Lib/Icons"),
                                           place.getChildFile ("Lib/Profiles") };
    juce::StringArray alerts;
};
} // namespace

TEST_F (BundleImport, EntriesLandInTheirFoldersByName)
{
    HandMadeZip zip;
    zip.add ("Stream.ravix", "profile");
    zip.add ("kick.wav", "wave");
    zip.add ("logo.png", "png");
    zip.add ("LOUD.WAV", "upper");
    zip.add ("sounds/", "");
    zip.add ("sounds/snare.wav", "snare");
    zip.add ("notes.preset", "preset");
    zip.add ("Icons/", "");

    // Eight entries give five files: the two folder entries and notes.preset are not counted.
    EXPECT_EQ (import (zip), 5);
    EXPECT_EQ (filesBelowPlace(),
               juce::StringArray ("Lib/Icons/logo.png", "Lib/Profiles/Stream.ravix", "Lib/Samples/LOUD.WAV",
                                  "Lib/Samples/kick.wav", "Lib/Samples/sounds/snare.wav"));
    // Folder entries pass silently; the preset is the one unknown file.
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_EQ (alerts[0],
               "Unknown File: An unknown file was contained with in the RAVIX Profile Imported: notes.preset");

    // Again, with new content: one copy of each, the second replacing the first.
    HandMadeZip again;
    again.add ("kick.wav", "newer");
    EXPECT_EQ (import (again), 1);
    EXPECT_EQ (folders.samples.getChildFile ("kick.wav").loadFileAsString(), "newer");
    // Only kick.wav and LOUD.WAV lie directly in the folder, as snare.wav is one level down and
    // the search is not recursive. A renamed second copy of kick.wav would make it three.
    EXPECT_EQ (folders.samples.getNumberOfChildFiles (juce::File::findFiles), 2);
}

TEST_F (BundleImport, WhatIsNoArchiveDoesNothing)
{
    ASSERT_TRUE (bundle.replaceWithText ("no zip at all"));
    EXPECT_EQ (ProfileBundleImport::importBundle (bundle, folders), 0);
    // A file that is not there is treated like one that is no zip: zero imported and no alert.
    EXPECT_EQ (ProfileBundleImport::importBundle (place.getChildFile ("missing.ravixProfile"), folders), 0);
    EXPECT_TRUE (alerts.isEmpty());
}

// Names that would lead out of the library folders, and links, are skipped; the rest is unpacked.
TEST_F (BundleImport, HostileNamesAndLinksWriteNothingOutside)
{
    const auto temporaryRavix = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Ravix");
    // The folder may be left from an earlier run, so the test checks only that the import did not
    // change whether it exists.
    const bool ravixExisted = temporaryRavix.exists();
    // Some of these go down before they climb: "a/b/../../../up.ravix" enters two folders and
    // leaves three, ending one above its start. Looking only at the beginning of a name would miss
    // them.
    const char* hostile[] { "../escape.wav",        "sounds/../../escape.wav",
                            "/tmp/absolute.wav",    "C:\\Windows\\x.wav",
                            "C:relative.wav",       "\\\\server\\share\\x.wav",
                            "\\rooted.wav",         "..\\back.png",
                            "a/b/../../../up.ravix" };
    // Names Windows cannot hold, and names that are not UTF-8 (endless recursion and a heap
    // over-read in the framework's path functions before), are as unsafe on every platform.
    const char* unportable[] { "CON.wav",
                               "nul.ravix",
                               "a<b>.wav",
                               "q?.wav",
                               "star*.png",
                               "lpt1.mp3",
                               "sounds./x.wav",
                               "sounds/COM3/x.wav",
                               "sou\xD8"
                               "ds/a.wav",
                               "a\xF0",
                               "a\xF0.wav" };
    HandMadeZip zip;
    for (const auto* name : hostile)
        zip.add (name, "bad");
    // Some of these names are not valid UTF-8, so they are handed over as raw bytes.
    for (const auto* name : unportable)
        zip.addBytes (name, "bad");
    zip.add ("link.wav", "/etc/passwd", true);
    zip.add ("fine.wav", "good");

    EXPECT_EQ (import (zip), 1);
    EXPECT_EQ (filesBelowPlace(), juce::StringArray ("Lib/Samples/fine.wav"));
    EXPECT_FALSE (folders.samples.getChildFile ("link.wav").exists());
    // filesBelowPlace() sees an escape that stays inside the test's folder; this looks one level
    // above it.
    EXPECT_FALSE (place.getParentDirectory().getChildFile ("escape.wav").exists());
    EXPECT_EQ (temporaryRavix.exists(), ravixExisted);
    // One box names them all, the broken bytes of a name as "?".
    ASSERT_EQ (alerts.size(), 1);
    for (const auto* name : hostile)
        EXPECT_TRUE (alerts[0].contains (name)) << name;
    for (const auto* name : { "CON.wav", "sounds/COM3/x.wav", "sou?ds/a.wav", "a?.wav", "link.wav" })
        EXPECT_TRUE (alerts[0].contains (name)) << name;
}

// Each entry that was not imported, with why, in one box; the others are unpacked.
TEST_F (BundleImport, EveryEntryNotImportedIsNamedWithWhyInOneBox)
{
    // A plain file named "blocked" makes it impossible to create the folder that the entry
    // blocked/x.wav needs.
    ASSERT_TRUE (folders.samples.getChildFile ("blocked").replaceWithText ("a file where a folder goes"));
    ASSERT_TRUE (folders.samples.getChildFile ("taken.wav").createDirectory().wasOk());
    // The file inside shows whether the importer replaced the folder taken.wav, which would lose
    // it.
    ASSERT_TRUE (folders.samples.getChildFile ("taken.wav").getChildFile ("inside").replaceWithText ("kept"));
    juce::String deep;
    // Adds five characters at a time: 819 rounds give 4095, which is not yet over the limit, so
    // one more makes 4100. The text is plain ASCII, so characters and bytes are the same number.
    while (deep.length() <= 4096)
        deep << "deep/";
    struct Case
    {
        // A std::string keeps the exact bytes of the name, while shown is the text expected in the
        // alert, with a broken byte as "?" and a very long name cut to 40 characters and "...".
        std::string entry;
        juce::String shown, why;
        bool link = false, damaged = false;
    };
    // The literal with \xD8 is split because a hex escape takes every hex digit that follows, and
    // the "d" of "ds" would become part of it.
    const Case cases[] {
        { "sou\xD8"
          "ds/a.wav",
          "sou?ds/a.wav", "its name is not UTF-8" },
        { "CON.wav", "CON.wav", "its name is reserved or forbidden on Windows" },
        { "../escape.wav", "../escape.wav", "its name leads out of the library folder" },
        { "link.wav", "link.wav", "it is a link", true },
        { "blocked/x.wav", "blocked/x.wav", "its folder cannot be made" },
        { (deep + "x.wav").toStdString(), deep.substring (0, 40) + "...", "its path is longer than 4096 bytes" },
        // The log gave an empty reason for this one; under Wine the folder was replaced, with what it held.
        { "taken.wav", "taken.wav", "a folder of its name is in its place" },
        { "broken.ravix", "broken.ravix", "is damaged", false, true },
    };
    HandMadeZip zip;
    for (const auto& c : cases)
        zip.addBytes (c.entry, "bad", c.link, -1, c.damaged);
    zip.add ("fine.wav", "good");

    EXPECT_EQ (import (zip), 1);
    EXPECT_EQ (folders.samples.getChildFile ("fine.wav").loadFileAsString(), "good");
    EXPECT_EQ (folders.samples.getChildFile ("taken.wav").getChildFile ("inside").loadFileAsString(), "kept");
    // The path is refused before its first folder is made, so no partial chain of folders is left
    // behind.
    EXPECT_FALSE (folders.samples.getChildFile ("deep").exists());
    ASSERT_EQ (alerts.size(), 1);
    const auto lines = juce::StringArray::fromLines (alerts[0]);
    EXPECT_EQ (lines[0],
               "Files Not Imported: These files of the profile bundle shared.ravixProfile were not imported:");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        int found = 0;
        for (const auto& line : lines)
            if (line.contains (c.shown))
            {
                ++found;
                // The reason has to stand before the first ": " of the line that names the entry.
                // Counting the matches then makes sure that each entry is listed once and under no
                // second reason.
                EXPECT_TRUE (line.upToFirstOccurrenceOf (": ", false, false).contains (c.why)) << line;
            }
        EXPECT_EQ (found, 1);
    }
}

TEST_F (BundleImport, BundlesOverTheCapsAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        // Fills the zip when its case runs, so the cases share one set of checks.
        std::function<void (HandMadeZip&)> fill;
    };
    const Case cases[] {
        { "10,000 tiny entries",
          [] (HandMadeZip& zip) {
        for (int i = 0; i < 10000; ++i)
            zip.add ("s" + juce::String (i) + ".wav");
         } },
        { "one entry declaring more than the size cap",
          [] (HandMadeZip& zip) {
        // An ordinary entry ahead of the oversized one: it must not be unpacked either, so the
        // sizes have to be checked before anything is written.
        zip.add ("first.wav");
        // The data is one byte, but the declared size is 4,026,531,840 bytes, or 3.75 GiB. The
        // refusal therefore rests on the declaration and not on what would be unpacked.
        zip.add ("huge.wav", "x", false, (juce::int64) 0xF0000000u);
         } },
        };
    for (const auto& c : cases)
    {
        // The cases share one fixture, so the previous alert is dropped to let the count below
        // start from zero.
        alerts.clearQuick();
        HandMadeZip zip;
        c.fill (zip);
        EXPECT_EQ (import (zip), 0) << c.what;
        EXPECT_TRUE (filesBelowPlace().isEmpty()) << c.what;
        ASSERT_EQ (alerts.size(), 1) << c.what;
        EXPECT_TRUE (
            alerts[0].startsWith ("Profile Not Imported: The profile bundle shared.ravixProfile was not imported"))
            << alerts[0];
    }
}

TEST_F (BundleImport, AnEntryThatInflatesPastItsDeclaredSizeIsSkipped)
{
    HandMadeZip zip;
    // Declares 4 bytes for data that unpacks to 12. The list below also shows that no cut-off
    // liar.wav stays on disk.
    zip.add ("liar.wav", "twelve bytes", false, 4);
    zip.add ("honest.wav", "ok");
    EXPECT_EQ (import (zip), 1);
    EXPECT_EQ (filesBelowPlace(), juce::StringArray ("Lib/Samples/honest.wav"));
}

TEST_F (BundleImport, ADamagedEntryIsRefusedWithAMessageAndReplacesNothing)
{
    // A profile of the same name is already there, so unpacking straight over it would destroy it
    // before the damage is noticed.
    ASSERT_TRUE (folders.profiles.getChildFile ("Shared.ravix").replaceWithText ("the user's profile"));
    HandMadeZip zip;
    zip.addBytes ("Shared.ravix", "the shared profile", false, -1, true);
    zip.add ("kick.wav", "wave");
    EXPECT_EQ (import (zip), 1);
    EXPECT_EQ (folders.profiles.getChildFile ("Shared.ravix").loadFileAsString(), "the user's profile");
    EXPECT_EQ (folders.samples.getChildFile ("kick.wav").loadFileAsString(), "wave");
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_TRUE (alerts[0].startsWith ("Files Not Imported: ")) << alerts[0];
    EXPECT_TRUE (alerts[0].contains ("Shared.ravix")) << alerts[0];
}

TEST_F (BundleImport, ManyUnknownEntriesShowOneMessageNamingTheFirstFew)
{
    HandMadeZip zip;
    // Stays below the 10,000 entries that are refused as a whole, so these are judged one by one
    // and kick.wav is still unpacked.
    for (int i = 0; i < 4000; ++i)
        zip.add ("note" + juce::String (i) + ".txt");
    zip.add ("kick.wav", "wave");
    EXPECT_EQ (import (zip), 1);
    ASSERT_EQ (alerts.size(), 1);
    // Five names are spelled out and the rest are counted: 4000 - 5 = 3995.
    EXPECT_EQ (alerts[0], "Unknown File: An unknown file was contained with in the RAVIX Profile Imported: "
                          "note0.txt, note1.txt, note2.txt, note3.txt, note4.txt and 3995 more");
}
