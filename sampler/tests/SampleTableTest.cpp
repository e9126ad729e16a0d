/*
 * Checks how JsonTable loads, starts and saves its JSON file, and how SampleManager keeps gains
 * and paths through such a file. A typical test puts a text at tableFile in a temporary home,
 * constructs a table on it, and compares the file, parsed afresh, with an expected tree through
 * expectSameJson. A file that cannot be read is looked for under the same name with .bad added,
 * beside the new table. UnwritableFolder makes saves fail while it lives, for the tests of failed
 * saves. The SampleManager test stands at the end, because it deletes the singleton and
 * getInstance returns null from then on.
 */
#include "sampler/JsonTable.h"
#include "sampler/SampleManager.h"

#include "core/AppFolders.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace
{
const auto& sampleTableEnvironment = programEnvironment<JuceTestEnvironment>();

// Same values and the same member order, level by level.
void expectSameJson (const juce::var& actual, const juce::var& expected, const juce::String& where = "root")
{
    // The path grows with each level, so a mismatch far down is reported as, for example,
    // root.ITEMS.kick.wav.gain.
    SCOPED_TRACE (where.toStdString());
    // Numbers, texts and arrays have no dynamic object and are compared whole. The type counts
    // too, so an integer 1 does not pass for a double 1.0.
    if (expected.getDynamicObject() == nullptr)
    {
        EXPECT_TRUE (actual.equalsWithSameType (expected))
            << actual.toString().toStdString() << " instead of " << expected.toString().toStdString();
        return;
    }
    // Guards the dereferences below. ASSERT leaves only this call, so a caller one level up goes
    // on with its next member.
    ASSERT_NE (actual.getDynamicObject(), nullptr);
    const auto& actualMembers = actual.getDynamicObject()->getProperties();
    const auto& expectedMembers = expected.getDynamicObject()->getProperties();
    // The loop uses one index for both sets, so their sizes must agree first.
    ASSERT_EQ (actualMembers.size(), expectedMembers.size());
    for (int i = 0; i < expectedMembers.size(); ++i)
    {
        // The members are held in the order they were added, so comparing names by index is what
        // checks the order.
        EXPECT_EQ (actualMembers.getName (i).toString(), expectedMembers.getName (i).toString());
        expectSameJson (actualMembers.getValueAt (i), expectedMembers.getValueAt (i),
                        where + "." + expectedMembers.getName (i).toString());
    }
}

// Reads the disk again each time, so the result shows what a save wrote and not what a table holds
// in memory.
juce::var parseFile (const juce::File& file)
{
    return juce::JSON::parse (file.loadFileAsString());
}

class SampleTableTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    // Declared after home, because members are initialised in that order and this one asks home
    // for its folder. The stem of the name is also the TABLENAME expected of a new table.
    juce::File tableFile = home.getFolder().getChildFile ("sampleTable.json");
};

TEST_F (SampleTableTest, startsANewTableUnlessTheFileHoldsOne)
{
    struct Case
    {
        const char* name;
        const char* content; // none: no file
        // True expects the content back unchanged; false expects a new table with empty ITEMS in
        // its place.
        bool keepsContent;
    };
    const Case cases[] = {
        { "no file", nullptr, false },
        { "empty TABLENAME", R"({"TABLENAME": "", "ITEMS": {"a.wav": {"gain": 0.5}}})", false },
        { "no TABLENAME", R"({"ITEMS": {"a.wav": {"gain": 0.5}}})", false },
        { "ITEMS not an object", R"({"TABLENAME": "sampleTable", "ITEMS": [1, 2]})", false },
        { "not an object", "[1, 2, 3]", false },
        { "empty file", "", false },
        { "a table", R"({"TABLENAME": "other", "ITEMS": {"a.wav": {"gain": 0.5}}})", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The table of the case before has saved a file here, which the "no file" case would
        // otherwise load.
        tableFile.deleteFile();
        if (c.content != nullptr)
        {
            ASSERT_TRUE (tableFile.replaceWithText (c.content));
        }

        // Construction alone has to load and save; no setter is called before the file is
        // compared.
        JsonTable table (tableFile.getFullPathName());
        // A new table takes its name from the file, while one that is kept retains its own, here
        // "other".
        const auto expected = c.keepsContent ? juce::JSON::parse (c.content)
                                             : juce::JSON::parse (R"({"TABLENAME": "sampleTable", "ITEMS": {}})");
        expectSameJson (table.getRoot(), expected);
        // Saved at once, as loaded or as started.
        expectSameJson (parseFile (tableFile), expected);
    }
}

TEST_F (SampleTableTest, anUnparsableFileIsKeptBesideTheNewTable)
{
    // Ends inside the key that begins with "pa", so neither the string nor the three open objects
    // are closed.
    const juce::String cutShort = R"({"TABLENAME": "sampleTable", "ITEMS": {"kick.wav": {"gain": 0.7, "pa)";
    ASSERT_TRUE (tableFile.replaceWithText (cutShort));

    JsonTable table (tableFile.getFullPathName());

    EXPECT_EQ (tableFile.getSiblingFile ("sampleTable.json.bad").loadFileAsString(), cutShort);
    expectSameJson (parseFile (tableFile), juce::JSON::parse (R"({"TABLENAME": "sampleTable", "ITEMS": {}})"));
}

TEST_F (SampleTableTest, aFileNestedTooDeepOrWithNumbersThatCannotBeHeldIsKeptBesideTheNewTable)
{
    // Puts the text in place of the gain, inside three objects already: the root, ITEMS and
    // kick.wav. Hence 61 brackets make a depth of 64, which is read, and 62 make 65, which is not.
    const auto withGain = [] (const juce::String& gain) {
        return R"({"TABLENAME": "sampleTable", "ITEMS": {"kick.wav": {"gain": )" + gain + "}}}";
    };
    // Opening brackets only. The 64 and 65 cases append as many closing ones; the 200,000 case
    // stays open.
    const auto nestedArrays = [] (int depth) { return juce::String::repeatedString ("[", depth); };
    // Numbers the names s0.wav, s1.wav and so on, so that every sample is an item of its own.
    const auto samples = [] (int count) {
        juce::StringArray items;
        for (int n = 0; n < count; ++n)
            items.add ("\"s" + juce::String (n) + ".wav\": {\"gain\": 1}");
        return R"({"TABLENAME": "sampleTable", "ITEMS": {)" + items.joinIntoString (",") + "}}";
    };
    struct Case
    {
        const char* name;
        juce::String content;
        // True when the table accepts the file, and then no .bad file may appear. False when the
        // text must turn up in the .bad file.
        bool kept;
    };
    // Several cases sit on either side of a limit. 9223372036854775807 is the largest signed
    // 64-bit integer, while the 23-digit number is far past it. 1e400 exceeds the largest double,
    // about 1.8e308. The exponent 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and turn
    // the number into 10. -2.5e-400 would shrink to zero and lose its digits, but 0.0e-9999 is
    // zero as written and is accepted.
    const Case cases[] = {
        { "nested 200,000 deep (a crash at every start before)", withGain (nestedArrays (200000)), false },
        { "nested 65 deep", withGain (nestedArrays (62) + "1" + juce::String::repeatedString ("]", 62)), false },
        { "nested 64 deep", withGain (nestedArrays (61) + "1" + juce::String::repeatedString ("]", 61)), true },
        { "an integer past 64 bits (read as another number before)", withGain ("12345678901234567890123"), false },
        { "the same with a fraction", withGain ("-12345678901234567890123.5"), false },
        { "a double too large (written as null before)", withGain ("1e400"), false },
        { "a double too small for its digits", withGain ("-2.5e-400"), false },
        { "an exponent past an int", withGain ("1e4294967297"), false },
        { "a minus sign before a bracket", withGain ("[-}, 1]"), false },
        { "200,000 samples (seconds of reading at every start before)", samples (200000), false },
        { "20,000 samples", samples (20000), true },
        { "the largest integer", withGain ("9223372036854775807"), true },
        { "the smallest one", withGain ("-9223372036854775807"), true },
        // Values a double holds exactly: the framework's own double reader of the Windows build
        // is off in the last digits of some others.
        { "ordinary numbers", withGain ("[0.5, -0.25, 1.25e2, 0.0e-9999, 000000000000000000000001]"), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A .bad file left by an earlier case would fail a kept case, and could stand in for one
        // this case did not write.
        tableFile.getSiblingFile ("sampleTable.json.bad").deleteFile();
        ASSERT_TRUE (tableFile.replaceWithText (c.content));
        // Has to be read before the table is constructed, since that rewrites the file or moves on
        // to a new one.
        const auto content = tableFile.loadFileAsString();

        JsonTable table (tableFile.getFullPathName());

        if (c.kept)
        {
            EXPECT_FALSE (tableFile.getSiblingFile ("sampleTable.json.bad").exists());
            // Rewritten with every value as it was read.
            EXPECT_EQ (juce::JSON::toString (parseFile (tableFile)),
                       juce::JSON::toString (juce::JSON::parse (content)));
        }
        else
        {
            EXPECT_EQ (tableFile.getSiblingFile ("sampleTable.json.bad").loadFileAsString(), content);
            expectSameJson (parseFile (tableFile), juce::JSON::parse (R"({"TABLENAME": "sampleTable", "ITEMS": {}})"));
        }
    }
}

TEST_F (SampleTableTest, aFileWithUnbalancedBracketsIsKeptBesideTheNewTable)
{
    // Complete by itself, so in the last three contents the added brackets alone are what make the
    // file unreadable.
    const juce::String table = R"({"TABLENAME": "sampleTable", "ITEMS": {"kick.wav": {"gain": 0.5}}})";
    // Each crashed every start, or wrote past the check's own memory, before.
    for (const auto& content : { juce::String ("]]["), juce::String ("]]{"), juce::String ("}}{"),
                                 juce::String ("]]]]]]]]]]{"), table + "]]{", table + "]", table + " {" })
    {
        SCOPED_TRACE (content.toStdString());
        tableFile.getSiblingFile ("sampleTable.json.bad").deleteFile();
        ASSERT_TRUE (tableFile.replaceWithText (content));

        JsonTable loaded (tableFile.getFullPathName());

        EXPECT_EQ (tableFile.getSiblingFile ("sampleTable.json.bad").loadFileAsString(), content);
        expectSameJson (parseFile (tableFile), juce::JSON::parse (R"({"TABLENAME": "sampleTable", "ITEMS": {}})"));
    }
}

TEST_F (SampleTableTest, aFullTableLoadsAgainAndTakesNoNewItem)
{
    // Padding to five digits keeps the names equally long: 42 gives sample00042.wav.
    const auto name = [] (int n) { return "sample" + juce::String (n).paddedLeft ('0', 5) + ".wav"; };
    const auto path = [&name] (int n) { return "C:\\Users\\someone\\Documents\\Ravix\\Samples\\" + name (n); };
    {
        JsonTable table (tableFile.getFullPathName());
        // The batch still has to report true, although the last item it offers is not taken.
        ASSERT_TRUE (table.setItemProperties ([&] (JsonTable::ItemSetter& setter) {
            // Runs one step past the limit on purpose. Items 0 to maxItems - 1 fill the table, and
            // the one numbered maxItems finds it full.
            for (int n = 0; n <= JsonTable::maxItems; ++n)
            {
                setter.setItemProperty (name (n), "path", path (n));
                setter.setItemProperty (name (n), "gain", 0.12345678901234567);
            }
        }));
        EXPECT_TRUE (table.getItemProperty (name (JsonTable::maxItems), "path").isVoid());
        table.setItemProperty (name (0), "gain", 0.25); // an item it holds still changes
    }

    // The first table is gone by now, so these values come from the file. A table filled to its
    // limit must also stay within the limits the loader sets, or it would end up in the .bad file
    // at the next start.
    JsonTable reloaded (tableFile.getFullPathName());
    EXPECT_FALSE (tableFile.getSiblingFile ("sampleTable.json.bad").exists());
    EXPECT_EQ (reloaded.getRoot()["ITEMS"].getDynamicObject()->getProperties().size(), JsonTable::maxItems);
    EXPECT_EQ ((double) reloaded.getItemProperty (name (0), "gain"), 0.25);
    EXPECT_EQ (reloaded.getItemProperty (name (JsonTable::maxItems - 1), "path").toString(),
               path (JsonTable::maxItems - 1));
}

TEST_F (SampleTableTest, theFileMatchesTheGoldenTableByValuesAndMemberOrder)
{
    {
        JsonTable table (tableFile.getFullPathName());
        // The first write of an item or property fixes its place. The last call replaces 0.5 by
        // 1.25 where it stands, so kick.wav keeps gain before path, while snare.wav has path
        // before gain.
        table.setItemProperty ("kick.wav", "gain", 0.5);
        table.setItemProperty ("kick.wav", "path", "C:\\Samples\\kick.wav");
        table.setItemProperty ("snare.wav", "path", "/home/user/Samples/snare.wav");
        table.setItemProperty ("snare.wav", "gain", -1.0);
        table.setItemProperty ("kick.wav", "gain", 1.25);
    }
    // Spacing does not matter, since both sides are parsed. The type does: -1.0 must still read as
    // a double, so a file holding -1 would fail.
    const auto golden = R"({
  "TABLENAME": "sampleTable",
  "ITEMS": {
    "kick.wav": {
      "gain": 1.25,
      "path": "C:\\Samples\\kick.wav"
    },
    "snare.wav": {
      "path": "/home/user/Samples/snare.wav",
      "gain": -1.0
    }
  }
})";
    expectSameJson (parseFile (tableFile), juce::JSON::parse (golden));
}

TEST_F (SampleTableTest, theTableNameIsTheFileStemOnEitherSystem)
{
    EXPECT_EQ (JsonTable::stemOf (tableFile.getFullPathName()), "sampleTable");
    // Only the last extension is cut off, so lib.v2.json gives lib.v2, and a name without a dot
    // comes back whole.
    EXPECT_EQ (JsonTable::stemOf (home.getFolder().getChildFile ("lib.v2.json").getFullPathName()), "lib.v2");
    EXPECT_EQ (JsonTable::stemOf (home.getFolder().getChildFile ("noextension").getFullPathName()), "noextension");
}

TEST_F (SampleTableTest, namesAndPathsWithCharactersBeyondSixteenBitsReadBackAsTheyWere)
{
    // An emoji and a rarer CJK character, beside escapes the file keeps as they are.
    const juce::String name (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xa4 intro.wav"));
    const juce::String path (
        juce::CharPointer_UTF8 ("C:\\Samples\\\xf0\xa0\x80\x8b \\ud83c \"x\"\\\xf0\x9f\x8e\xb5.wav"));
    {
        JsonTable table (tableFile.getFullPathName());
        table.setItemProperty (name, "path", path);
    }
    JsonTable reread (tableFile.getFullPathName());
    EXPECT_EQ (reread.getItemProperty (name, "path").toString(), path);
    EXPECT_EQ (parseFile (tableFile)["ITEMS"][juce::Identifier (name)]["path"].toString(), path)
        << "the framework's own parser reads the file alike";
}

TEST_F (SampleTableTest, aBatchSavesOnceAndEndsAsOneSavePerItemWould)
{
    // The stem differs from that of tableFile, and with it the TABLENAME, which is why only ITEMS
    // is compared at the end.
    const auto oneByOneFile = home.getFolder().getChildFile ("oneByOne.json");
    {
        JsonTable oneByOne (oneByOneFile.getFullPathName());
        for (const auto* name : { "a.wav", "b.wav", "c.wav" })
        {
            oneByOne.setItemProperty (name, "path", juce::String ("/samples/") + name);
            oneByOne.setItemProperty (name, "gain", -1.0);
        }
    }

    JsonTable batch (tableFile.getFullPathName());
    // The constructor has already saved a new table, so this is the text that must stand until the
    // batch ends.
    const auto savedBefore = tableFile.loadFileAsString();
    const bool saved = batch.setItemProperties ([&] (JsonTable::ItemSetter& setter) {
        for (const auto* name : { "a.wav", "b.wav", "c.wav" })
        {
            setter.setItemProperty (name, "path", juce::String ("/samples/") + name);
            setter.setItemProperty (name, "gain", -1.0);
            // Runs inside the callback after each item, so a save made by any setter call would be
            // noticed here.
            EXPECT_EQ (tableFile.loadFileAsString(), savedBefore) << "saved in the middle of the batch";
        }
    });

    EXPECT_TRUE (saved);
    expectSameJson (parseFile (tableFile).getProperty ("ITEMS", {}),
                    parseFile (oneByOneFile).getProperty ("ITEMS", {}));
}

// Keeps the folder from taking new files for its lifetime: the read-only permission, and where
// that does not hold (the super-user) the immutable flag. On Windows, whose folders take files
// whatever their attributes, the table's file is held open without sharing instead, so it
// cannot be replaced.
class UnwritableFolder
{
public:
    UnwritableFolder (const juce::File& folderToLock, const juce::File& file) : folder (folderToLock)
    {
#if JUCE_WINDOWS
        // A share mode of 0 refuses any other open of the file, for reading, writing or deleting,
        // until the handle is closed. OPEN_EXISTING needs the file to be there already.
        handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE (handle, INVALID_HANDLE_VALUE);
#else
        juce::ignoreUnused (file);
        folder.setReadOnly (true);
        // Creating a probe file shows whether the permission holds for this user. The probe must
        // be deleted before the flag is set, because an immutable folder lets no entry be removed.
        if (folder.getChildFile ("probe").create().wasOk())
        {
            folder.getChildFile ("probe").deleteFile();
            setImmutable (true);
        }
#endif
    }

    ~UnwritableFolder()
    {
#if JUCE_WINDOWS
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle (handle);
#else
        // The flag comes off first, because the permissions of an immutable folder cannot be
        // changed.
        if (immutable)
            setImmutable (false);
        folder.setReadOnly (false);
#endif
    }

private:
#if JUCE_WINDOWS
    // CreateFileW returns this same value on failure, so the destructor has one test for whether
    // there is a handle to close.
    HANDLE handle = INVALID_HANDLE_VALUE;
#else
    void setImmutable (bool on)
    {
        const int descriptor = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE (descriptor, 0);
        int flags = 0;
        // Reads the present flags so that only the immutable bit changes and the folder's other
        // flags survive.
        ioctl (descriptor, FS_IOC_GETFLAGS, &flags);
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        EXPECT_EQ (ioctl (descriptor, FS_IOC_SETFLAGS, &flags), 0) << "cannot make the folder unwritable";
        close (descriptor);
        immutable = on;
    }
    bool immutable = false;
#endif
    juce::File folder;
};

TEST_F (SampleTableTest, aFailedSaveReportsFalseAndLeavesThePreviousFile)
{
    // A folder of its own, so the lock does not cover the rest of the temporary home.
    const auto folder = home.getFolder().getChildFile ("tables");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile ("sampleTable.json");
    JsonTable table (file.getFullPathName());
    table.setItemProperty ("kick.wav", "path", "/samples/kick.wav");
    juce::MemoryBlock before;
    ASSERT_TRUE (file.loadFileAsData (before));

    {
        // The lock ends with this block, before the file is read again and the last save is tried.
        UnwritableFolder unwritable (folder, file);
        // The setter's own save fails here, but the gain stays in memory; the explicit save then
        // reports the failure.
        table.setItemProperty ("kick.wav", "gain", 0.5);
        EXPECT_FALSE (table.save());
    }

    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // Our own temporary files are named after the table. (Wine's ReplaceFile leaves files of its
    // own, "rfc*.tmp", when it cannot replace a file; Windows does not.)
    juce::StringArray ours;
    for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, "sampleTable*"))
        ours.add (child.getFileName());
    EXPECT_EQ (ours, juce::StringArray ("sampleTable.json")) << "temporary files left behind";
    // The change lives on in memory and reaches the file with the next save that succeeds.
    EXPECT_TRUE (table.save());
    EXPECT_EQ ((double) parseFile (file)["ITEMS"]["kick.wav"]["gain"], 0.5);
}

// One test from the first use of the singleton to its end at shutdown, which comes once per run.
TEST_F (SampleTableTest, sampleManagerKeepsGainsAndPathsInTheApplicationDataFolderUntilShutdown)
{
    auto* samples = SampleManager::getInstance();
    ASSERT_NE (samples, nullptr);
    EXPECT_EQ (SampleManager::getInstance(), samples);
    const auto file = getAppDataFolder().getChildFile ("sampleTable.json");
    ASSERT_TRUE (file.existsAsFile());

    // For a name the table does not hold, the gain is -1 and the path is empty.
    EXPECT_EQ (samples->getGain ("never.wav"), -1.0f);
    EXPECT_EQ (samples->getPath ("never.wav"), juce::String());

    samples->setGain ("new.wav", 0.5f);
    // 0.5 is exact in float and in double, so it compares equal after the conversion; a gain such
    // as 0.1f would not match the double 0.1. There must be no path member until one is set.
    expectSameJson (parseFile (file)["ITEMS"]["new.wav"], juce::JSON::parse (R"({"gain": 0.5})"));
    EXPECT_EQ (samples->getGain ("new.wav"), 0.5f);

    samples->setPath ("new.wav", "/samples/new.wav");
    expectSameJson (parseFile (file)["ITEMS"]["new.wav"],
                    juce::JSON::parse (R"({"gain": 0.5, "path": "/samples/new.wav"})"));
    EXPECT_EQ (samples->getPath ("new.wav"), "/samples/new.wav");

    // Saves that fail are told once, and the next save that succeeds writes what they held.
    juce::StringArray warned;
    // The handler refers to a local list, so the previous one is put back before the test ends.
    const auto previousWarnings = AppFolders::setWarningHandler (
        [&warned] (const juce::String& title, const juce::String&) { warned.add (title); });
    {
        UnwritableFolder unwritable (file.getParentDirectory(), file);
        // Both calls fail to save, yet only one warning is expected for the two.
        samples->setPath ("locked.wav", "/samples/locked.wav");
        samples->setGain ("locked.wav", 0.25f);
    }
    EXPECT_EQ (warned, juce::StringArray ("Sample Table Not Saved"));
    // A save writes the whole table, so changing another item also brings locked.wav to the file.
    samples->setGain ("later.wav", 1.0f);
    expectSameJson (parseFile (file)["ITEMS"]["locked.wav"],
                    juce::JSON::parse (R"({"path": "/samples/locked.wav", "gain": 0.25})"));
    EXPECT_EQ (warned.size(), 1);
    AppFolders::setWarningHandler (previousWarnings);

    // Deletes every object registered for deletion at shutdown, so code that runs later in this
    // process must not count on the singleton.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (SampleManager::getInstance(), nullptr);
    EXPECT_EQ (juce::JSON::parse (file.loadFileAsString())["ITEMS"]["new.wav"]["path"].toString(), "/samples/new.wav");
}
} // namespace
