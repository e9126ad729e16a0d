/*
 * Checks how rows of text are packed into one string with ";" and unpacked again, and the simpler
 * cut used for drag descriptions.
 */
#include "ui/widgets/TextListStorage.h"

#include <gtest/gtest.h>

TEST (TextListStorageTest, PlainValuesReadAsBefore)
{
    struct Case
    {
        const char* stored;
        juce::StringArray rows;
    };
    // A final ";" ends the last row and adds no empty one, so ";" is one empty row while an empty
    // string has none.
    const Case cases[] = {
        { "first;;second;", { "first", "", "second" } },
        { "a;b", { "a", "b" } },
        { "single", { "single" } },
        { ";", { "" } },
        { "", {} },
        { "C:\\Samples\\kick.wav;x", { "C:\\Samples\\kick.wav", "x" } }, // lone "\" stands for itself
    };

    for (const auto& c : cases)
        EXPECT_EQ (TextListStorage::splitStoredValue (c.stored), c.rows) << c.stored;
}

TEST (TextListStorageTest, AnyRowRoundTrips)
{
    // Separators and backslashes stand alone, together and at a row's end, where an escape could
    // be confused with the separator that follows.
    const juce::StringArray rows {
        "semi;colon", "", "back\\slash", "ends with \\", ";", "\\;", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9")
    };
    const auto stored = TextListStorage::joinRows (rows);
    EXPECT_EQ (TextListStorage::splitStoredValue (stored), rows) << stored;

    // Rows without ";" or "\" are stored exactly as older versions stored them.
    EXPECT_EQ (TextListStorage::joinRows ({ "a", "b c" }), "a;b c");
}

TEST (TextListStorageTest, DragDescriptionsAreCutAtEverySeparator)
{
    EXPECT_EQ (TextListStorage::splitAtSeparators ("C:\\a.wav;C:\\b.mp3;"),
               (juce::StringArray { "C:\\a.wav", "C:\\b.mp3" }));
    EXPECT_EQ (TextListStorage::splitAtSeparators ("x;;y"), (juce::StringArray { "x", "", "y" }));
    EXPECT_TRUE (TextListStorage::splitAtSeparators ("").isEmpty());
}
