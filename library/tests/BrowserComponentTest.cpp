/*
 * Checks that profiles survive a save and a load through BrowserComponent, and that a refused file
 * leaves the model, the pictures and the loaded flag as they were. Good archives come from
 * saveProfile, odd ones are built entry by entry with writeArchive, and results are read back with
 * JUCE's own zip reader. Each test passes its own model, and the fixture supplies a temporary
 * home, files and a picture folder.
 */
#include "library/BrowserComponent.h"

#include "ArchiveEntries.h"

#include "core/DefaultFiles.h"
#include "core/ModelTree.h"
#include "core/UserSettings.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "sampler/SampleManager.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
// The browser is a component with folder views of its own.
const auto& profileFilesEnvironment = programEnvironment<JuceTestEnvironment>();

class ProfileFiles : public ::testing::Test
{
protected:
    // A profile always carries the four strip pictures.
    void SetUp() override
    {
        // Placeholder text, not real PNG data; the test that compares pictures makes its own.
        scribbles.createDirectory();
        for (int n = 1; n <= 4; ++n)
            scribbles.getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    }
    // A load stores "lastLoadedProfile": never in the user's own settings.
    void TearDown() override
    {
        // Closed while the temporary home still exists, since the members are destroyed only after
        // TearDown.
        UserSettings::close();
        scribbles.deleteRecursively();
    }

    // Declared first, so it is made before the files below and removed after them.
    TemporaryHome home;
    juce::TemporaryFile profile { ".ravix" };
    juce::TemporaryFile scratch { "" };
    // The random part keeps test processes running side by side out of each other's folder.
    juce::File scribbles = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("scribbles-" + juce::Uuid().toString());
};

juce::ValueTree storedTree (const juce::File& profile)
{
    juce::ZipFile zip (profile);
    const auto* entry = zip.getEntry ("profile.xml");
    if (entry == nullptr)
        return {};
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (*entry));
    return juce::ValueTree::fromXml (in->readEntireStreamAsString());
}
} // namespace

TEST_F (ProfileFiles, SavedProfileLeavesOutTransientTreesAndResetsSelection)
{
    juce::ValueTree model ("ValueTreeRoot");
    // dspTree appears twice in a row: a removal that steps on after deleting an entry would leave
    // the second.
    for (const char* name : { "mixerTree", "dspTree", "dspTree", "browserUpdate", "setupTree", "globalTree" })
        model.appendChild (juce::ValueTree (name), nullptr);
    model.getChildWithName ("mixerTree").appendChild (juce::ValueTree ("dspTree"), nullptr); // nested: kept
    juce::ValueTree selection ("selectedContext");
    selection.setProperty ("selectedID", "mute1", nullptr).setProperty ("numselected", "1", nullptr);
    model.appendChild (selection, nullptr);

    // A browser on a model of its own: the one saved holds only the trees made here.
    BrowserComponent browser (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    ASSERT_TRUE (browser.saveProfile (profile.getFile(), model, scribbles));

    const auto stored = storedTree (profile.getFile());
    ASSERT_TRUE (stored.isValid());
    juce::StringArray children;
    for (const auto& child : stored)
        children.add (child.getType().toString());
    // The order of the kept trees counts too, as the arrays are compared entry by entry.
    EXPECT_EQ (children, juce::StringArray ("mixerTree", "selectedContext"));
    EXPECT_TRUE (stored.getChildWithName ("mixerTree").getChildWithName ("dspTree").isValid());
    // The stored selection is blank although the model held "mute1", so the reset has to happen on
    // a copy.
    EXPECT_EQ (stored.getChildWithName ("selectedContext")["selectedID"].toString(), "");
    EXPECT_EQ (selection["selectedID"].toString(), "mute1"); // the live model keeps its selection
}

TEST_F (ProfileFiles, LoadRejectsWhatIsNoProfileAndLeavesTheModel)
{
    juce::ValueTree model ("ValueTreeRoot");
    model.setProperty ("loudness", "100", nullptr);
    // Copying a ValueTree copies the handle, so the browser and the test look at the same model.
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));

    // First refusal: the bytes are no archive at all. The second, below, is a readable archive
    // whose root has the wrong type, which saveProfile is expected to write without objection.
    ASSERT_TRUE (scratch.getFile().replaceWithText ("not a zip"));
    EXPECT_FALSE (browser.loadProfile (scratch.getFile().getFullPathName(), model, scribbles, false));

    juce::ValueTree other ("SomethingElse");
    other.setProperty ("loudness", "5", nullptr);
    ASSERT_TRUE (browser.saveProfile (profile.getFile(), other, scribbles));
    EXPECT_FALSE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false));

    // Both refusals must leave the value at 100, not the 5 of the foreign tree.
    EXPECT_EQ (model["loudness"].toString(), "100");
    EXPECT_FALSE (browser.hasLoadedProfileThisRun());
}

namespace
{
// Sorted, so that two archives compare equal whatever the order of their entries.
juce::StringArray entryNames (const juce::File& archive)
{
    auto names = archiveEntryNames (archive);
    names.sort (false);
    return names;
}

// Builds an archive from whatever names and bytes a test calls for. The builder owns the streams,
// and each stream keeps its own copy of the bytes.
void writeArchive (const juce::File& file, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 9, name, juce::Time (2024, 0, 1, 0, 0));
    juce::FileOutputStream out (file);
    // JUCE opens an existing file at its end; without the rewind and truncation a second archive
    // would be appended to the first.
    out.setPosition (0);
    out.truncate();
    builder.writeToStream (out, nullptr);
}

juce::MemoryBlock textBytes (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

TEST_F (ProfileFiles, LoadThenSaveKeepsTheScribblePicturesByteForByte)
{
    juce::ValueTree model ("ValueTreeRoot");
    model.appendChild (juce::ValueTree ("mixerTree"), nullptr);
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    const auto original = scribbles.getSiblingFile (scribbles.getFileName() + "-original");
    ASSERT_TRUE (original.createDirectory().wasOk());
    for (int n = 1; n <= 4; ++n)
    {
        // Each seed puts the white bar elsewhere (10 pixels in for strip 1, 40 for strip 4), so
        // mixed-up pictures are noticed.
        const auto bytes = stripPictureBytes (n);
        ASSERT_TRUE (original.getChildFile ("scribble" + juce::String (n) + ".png")
                         .replaceWithData (bytes.getData(), bytes.getSize()));
    }
    ASSERT_TRUE (browser.saveProfile (profile.getFile(), model, original));
    ASSERT_EQ (entryNames (profile.getFile()).size(), 5);

    // A stale picture of another profile in the working folder goes; the profile's own come in.
    ASSERT_TRUE (scribbles.createDirectory().wasOk());
    ASSERT_TRUE (scribbles.getChildFile ("scribble1.png").replaceWithText ("stale"));
    ASSERT_TRUE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false))
        << browser.getLastError();
    const juce::TemporaryFile resaved (".ravix");
    // Saved from the working folder the load has just filled, so a picture not unpacked, or left
    // stale, shows up as a difference.
    ASSERT_TRUE (browser.saveProfile (resaved.getFile(), model, scribbles));

    EXPECT_EQ (entryNames (resaved.getFile()), entryNames (profile.getFile()));
    for (int n = 1; n <= 4; ++n)
    {
        const auto name = "scribble" + juce::String (n) + ".png";
        EXPECT_EQ (archiveEntryBytes (resaved.getFile(), name), archiveEntryBytes (profile.getFile(), name)) << name;
    }
    original.deleteRecursively();
    scribbles.deleteRecursively();
}

TEST_F (ProfileFiles, HostileArchivesAreRefusedWithAReasonAndChangeNothing)
{
    // Opening and closing tags balance, so only the depth can be the ground for refusal.
    const auto deep = juce::String::repeatedString ("<mixerTree>", 30000)
                      + juce::String::repeatedString ("</mixerTree>", 30000);
    // Blanks compress to very little, so the archive is small and only the unpacked 20 MB exceeds
    // the limit.
    const auto padded = "<ValueTreeRoot loudness=\"1\">" + juce::String::repeatedString (" ", 20 * 1024 * 1024)
                        + "</ValueTreeRoot>";
    std::vector<std::pair<juce::String, juce::MemoryBlock>> tooMany;
    for (int i = 0; i < 40; ++i)
        tooMany.push_back ({ "x" + juce::String (i), textBytes ("x") });
    // profile.xml comes as entry 41, behind 40 others, and is itself valid, so the count alone is
    // the reason.
    tooMany.push_back ({ "profile.xml", textBytes ("<ValueTreeRoot loudness=\"1\"/>") });
    juce::String wide ("<ValueTreeRoot><mixerTree");
    // Goes 88 attributes past the limit; the count follows the constant, as does the expected
    // message.
    for (int i = 0; i < ModelTree::maxAttributesPerElement + 88; ++i)
        wide << " a" << i << "=\"1\"";
    wide << "/></ValueTreeRoot>";
    const auto wideReason = "\"mixerTree\" holds " + juce::String (ModelTree::maxAttributesPerElement + 88)
                            + " attributes, more than " + juce::String (ModelTree::maxAttributesPerElement);

    const struct
    {
        const char* what;
        std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
        // Points into wideReason for one case, so that string has to outlive the table.
        const char* reason;
    } cases[] {
        { "profile.xml nested 30,000 deep (a crash at every start before)",
          { { "profile.xml", textBytes ("<ValueTreeRoot>" + deep + "</ValueTreeRoot>") } },
          "nest more than" },
        { "profile.xml unpacking to 20 MB", { { "profile.xml", textBytes (padded) } }, "unpacks to more than 16.0 MB" },
        { "40 entries", tooMany, "41 entries, more than 32" },
        { "an element of too many attributes (quadratic work: 550,000 froze the window for minutes before)",
          { { "profile.xml", textBytes (wide) } },
          wideReason.toRawUTF8() },
        { "no profile.xml", { { "other.xml", textBytes ("<ValueTreeRoot/>") } }, "holds no \"profile.xml\"" },
        { "a picture too large",
          { { "profile.xml", textBytes ("<ValueTreeRoot loudness=\"1\"/>") }, { "scribble1.png", textBytes (padded) } },
          "unpacks to more than 16.0 MB" },
    };
    juce::ValueTree model ("ValueTreeRoot");
    model.setProperty ("loudness", "100", nullptr);
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    ASSERT_TRUE (scribbles.createDirectory().wasOk());
    // Must survive the case whose archive brings a scribble1.png of its own, too large to accept.
    ASSERT_TRUE (scribbles.getChildFile ("scribble1.png").replaceWithText ("kept"));
    // One model and one browser serve the whole table, so the checks after the loop cover the
    // cases together.
    for (const auto& c : cases)
    {
        writeArchive (profile.getFile(), c.entries);
        EXPECT_FALSE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false)) << c.what;
        EXPECT_TRUE (browser.getLastError().contains (c.reason)) << c.what << ": " << browser.getLastError();
    }
    EXPECT_EQ (model["loudness"].toString(), "100");
    EXPECT_EQ (scribbles.getChildFile ("scribble1.png").loadFileAsString(), "kept");
    EXPECT_FALSE (browser.hasLoadedProfileThisRun());

    // A folder exists but is no file; the reason must name that, not a failed unpacking.
    EXPECT_FALSE (browser.loadProfile (scribbles.getFullPathName(), model, scribbles, false));
    EXPECT_TRUE (browser.getLastError().contains ("not a regular file")) << browser.getLastError();
#if ! JUCE_WINDOWS
    // Opening a pipe for reading waits for a writer, and none comes here: a load that opened it
    // before checking its kind would hang the test.
    const auto fifo = scribbles.getChildFile ("fifo.ravix");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (browser.loadProfile (fifo.getFullPathName(), model, scribbles, false)); // returns, never blocks
    EXPECT_TRUE (browser.getLastError().contains ("not a regular file")) << browser.getLastError();
#endif
    scribbles.deleteRecursively();
}

TEST_F (ProfileFiles, NumbersThatAreNotFiniteLeaveTheModelsValue)
{
    juce::ValueTree model ("ValueTreeRoot");
    // mixer is a handle into model, so the loaded values are seen through it below.
    auto mixer = model.getOrCreateChildWithName ("mixerTree", nullptr);
    for (const auto* property : { "micLevel", "chatLevel", "gameLevel", "musicLevel", "lineInLevel" })
        mixer.setProperty (property, "50", nullptr);
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    // A slider handed NaN never settles: the window hung and the app could not be quit.
    writeArchive (profile.getFile(), { { "profile.xml", textBytes ("<ValueTreeRoot><mixerTree micLevel=\"nan\" "
                                                                   "chatLevel=\"-inf\" gameLevel=\"1e400\" "
                                                                   "musicLevel=\"NaN\" lineInLevel=\"7\"/>"
                                                                   "</ValueTreeRoot>") } });
    ASSERT_TRUE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false))
        << browser.getLastError();
    // 1e400 is beyond the largest double, about 1.8e308, and so counts as infinite like the
    // spelled-out forms.
    for (const auto* property : { "micLevel", "chatLevel", "gameLevel", "musicLevel" })
        EXPECT_EQ (mixer[property].toString(), "50") << property;
    // The neighbours' refusal must not stop a finite number in the same element.
    EXPECT_EQ (mixer["lineInLevel"].toString(), "7");
}

TEST_F (ProfileFiles, OnlyNumbersTheModelHoldsAreJudgedAndTextsAreKept)
{
    juce::ValueTree model ("ValueTreeRoot");
    auto mixer = model.getOrCreateChildWithName ("mixerTree", nullptr);
    for (const auto* property : { "micLevel", "chatLevel", "gameLevel", "musicLevel", "lineInLevel" })
        mixer.setProperty (property, "50", nullptr);
    // A real number, where the levels above are numbers held as text; both kinds must be
    // protected.
    mixer.setProperty ("consoleLevel", 50.0, nullptr);
    auto strip = model.getOrCreateChildWithName ("scribble1", nullptr);
    // The strip and bank values are no numbers, so whatever the file holds for them is a text to
    // be taken over as it is.
    strip.setProperty ("string1", "MIC", nullptr);
    strip.setProperty ("string2", "MIC", nullptr);
    auto bank = model.getOrCreateChildWithName ("effectBank1", nullptr);
    bank.setProperty ("effectBankName", "Big Verb", nullptr);
    bank.setProperty ("sample", "kick.wav", nullptr);
    // Begins with the letters of NaN but is a text, so the file's "nan" must replace it.
    bank.setProperty ("other", "nancy_intro.wav", nullptr);
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    // Texts that begin like the framework's number words were read as infinite or NaN and
    // dropped; exponents past an int read as 1 and 0 and were kept.
    writeArchive (profile.getFile(),
                  { { "profile.xml", textBytes ("<ValueTreeRoot><mixerTree micLevel=\"1E9999999999\" "
                                                "chatLevel=\"1E4294967296\" gameLevel=\"1E2147483648\" "
                                                "musicLevel=\"-2.5e-400\" lineInLevel=\"0.0e-9999\" "
                                                "consoleLevel=\"Infinity\"/>"
                                                "<scribble1 string1=\"INFO\" string2=\"inf\"/>"
                                                "<effectBank1 effectBankName=\"Nanny\" sample=\"Infinity.wav\" "
                                                "other=\"nan\"/>"
                                                "<newTree fresh=\"nan\"/></ValueTreeRoot>") } });
    ASSERT_TRUE (browser.loadProfile (profile.getFile().getFullPathName(), model, scribbles, false))
        << browser.getLastError();
    // The exponents include 2^32 and 2^31: cut to 32 bits, 4294967296 would become 0 and the
    // number 1. -2.5e-400 is too small for a double and is refused as well.
    for (const auto* property : { "micLevel", "chatLevel", "gameLevel", "musicLevel" })
        EXPECT_EQ (mixer[property].toString(), "50") << property;
    // Zero whatever the exponent, so it is taken, in the file's own spelling.
    EXPECT_EQ (mixer["lineInLevel"].toString(), "0.0e-9999");
    EXPECT_EQ (mixer["consoleLevel"], juce::var (50.0));
    EXPECT_EQ (strip["string1"].toString(), "INFO");
    EXPECT_EQ (strip["string2"].toString(), "inf");
    EXPECT_EQ (bank["effectBankName"].toString(), "Nanny");
    EXPECT_EQ (bank["sample"].toString(), "Infinity.wav");
    EXPECT_EQ (bank["other"].toString(), "nan");
    // The model has no newTree, so there is no number to protect and the text is kept.
    EXPECT_EQ (model.getChildWithName ("newTree")["fresh"].toString(), "nan");
}

namespace
{
// A name as long as Windows takes one, in characters that the XML writer spells as references.
juce::String longestName (int n, const juce::String& extension = {})
{
    // With n = 7 and ".wav": 255 - 5 - 4 = 246 filler characters, then "00007.wav". The number
    // keeps the names distinct.
    const auto number = juce::String (n).paddedLeft ('0', 5);
    return juce::String::repeatedString (juce::String::charToString (0x4e2d),
                                         255 - number.length() - extension.length())
           + number + extension;
}
} // namespace

TEST_F (ProfileFiles, TheLargestProfileTheProgramMakesLoadsAgain)
{
    const auto defaultProfile = home.getFolder().getChildFile ("Default.ravix");
    // Starting from the built-in profile gives the model its usual trees before the stacks and
    // texts are filled up.
    ASSERT_TRUE (DefaultFiles::writeBuiltIn (defaultProfile, DefaultFiles::defaultProfileResource));
    juce::ValueTree model ("ValueTreeRoot");
    BrowserComponent browser (std::make_shared<juce::ValueTree> (model));
    ASSERT_TRUE (browser.loadProfile (defaultProfile.getFullPathName(), model, scribbles, false))
        << browser.getLastError();

    // Every stack full, each track with every property a track takes; every text as long as the
    // program takes it. The samples exist, so that the load keeps every track.
    const auto sample = home.getFolder().getChildFile ("sample.wav");
    // Only the file's existence counts: repairSampleStack does not look inside.
    ASSERT_TRUE (sample.replaceWithText ("stands in for a sample"));
    // One call for the whole table, with each name leading to the same file.
    ASSERT_TRUE (SampleManager::getInstance()->setItems ([&] (JsonTable::ItemSetter& setter) {
        for (int n = 0; n < ModelTree::maxTracksPerStack; ++n)
            setter.setItemProperty (longestName (n, ".wav"), SampleManager::pathKey, sample.getFullPathName());
    }));
    // Four pads with three banks each make twelve full stacks.
    for (const auto* pad : { "sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight" })
        for (const auto* bank : { "sampleStackA", "sampleStackB", "sampleStackC" })
        {
            auto stack = model.getOrCreateChildWithName (pad, nullptr).getOrCreateChildWithName (bank, nullptr);
            for (int n = 0; n < ModelTree::maxTracksPerStack; ++n)
            {
                const auto track = "track_" + juce::String (n);
                stack.setProperty (track, longestName (n, ".wav"), nullptr);
                // Long fractions make the stored text long too; a track has six properties: its
                // name, this gain and four positions.
                stack.setProperty (track + "NormalizedGain", 0.12345678901234567, nullptr);
                for (const auto* position : { "StartPosition", "EndPosition", "StartFadePosition", "EndFadePosition" })
                    stack.setProperty (track + position, "12.345678901234567", nullptr);
            }
            stack.setProperty ("playbackMode", 5, nullptr).setProperty ("playOrder", 1, nullptr);
            // Equals the number of tracks written, so a repair that removes nothing leaves it as
            // it is.
            stack.setProperty (juce::String (bank) + "stackSize", ModelTree::maxTracksPerStack, nullptr);
        }
    for (int strip = 1; strip <= 4; ++strip)
        for (const auto* line : { "string0", "string1" })
            model.getOrCreateChildWithName ("scribble" + juce::String (strip), nullptr)
                .setProperty ("scribble" + juce::String (strip) + line,
                              longestName (strip).substring (0, ModelTree::maxTextLength), nullptr);

    const juce::TemporaryFile largest (".ravix");
    ASSERT_TRUE (browser.saveProfile (largest.getFile(), model, scribbles)) << browser.getLastError();
    // Only reported, not tested: the size tells how near the largest profile comes to the limit on
    // unpacked entries.
    const auto xmlBytes = archiveEntryBytes (largest.getFile(), "profile.xml").getSize();
    RecordProperty ("profileXmlBytes", (int) xmlBytes);
    std::cout << "profile.xml of the largest profile: " << xmlBytes << " bytes" << std::endl;

    // Starts empty, so that no value can be left over from the first model.
    juce::ValueTree loaded ("ValueTreeRoot");
    ASSERT_TRUE (browser.loadProfile (largest.getFile().getFullPathName(), loaded, scribbles, false))
        << browser.getLastError();
    // The stacks are copied exactly and the strips set property by property (the merge's rules).
    for (const auto& pad : model)
        for (const auto& stack : pad)
        {
            if (! stack.getType().toString().startsWith ("sampleStack"))
                continue;
            const auto copy = loaded.getChildWithName (pad.getType()).getChildWithName (stack.getType());
            // Equal counts together with equal values rule out a lost or an added property.
            EXPECT_EQ (copy.getNumProperties(), stack.getNumProperties()) << pad.getType().toString();
            for (int i = 0; i < stack.getNumProperties(); ++i)
            {
                const auto name = stack.getPropertyName (i);
                // Compared as text, because values read from XML come back as strings. ASSERT ends
                // the test at the first difference instead of reporting each one.
                ASSERT_EQ (copy[name].toString(), stack[name].toString())
                    << pad.getType().toString() << "." << name.toString();
            }
        }
    for (int strip = 1; strip <= 4; ++strip)
    {
        // The tree's type is also the start of its property's name, as in "scribble1" and
        // "scribble1string1".
        const auto name = "scribble" + juce::String (strip);
        const auto property = name + "string1";
        EXPECT_EQ (loaded.getChildWithName (name)[property].toString(),
                   model.getChildWithName (name)[property].toString());
    }
}
