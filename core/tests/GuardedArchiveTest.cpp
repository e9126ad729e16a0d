/*
 * Builds small zip archives in memory, stores them in a temporary file and checks which ones
 * GuardedArchive refuses and for what reason. zipOf makes the bytes, understateSizes can then
 * falsify them, and refusalOf opens them under tight caps and turns the outcome into one string.
 * That string is empty only when the requested entry was read.
 */
#include "core/GuardedArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct ArchiveEntry
{
    juce::String name;
    size_t size;
};

juce::MemoryBlock zipOf (const std::vector<ArchiveEntry>& entries, int compression)
{
    juce::ZipFile::Builder builder;
    for (const auto& entry : entries)
    {
        juce::MemoryBlock content (entry.size, true);
        // The builder takes ownership of the stream and reads it in writeToStream, after content
        // has gone, so the stream needs its own copy (true).
        builder.addEntry (new juce::MemoryInputStream (content, true), compression, entry.name,
                          juce::Time (2024, 0, 1, 0, 0));
    }
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

// Makes the central directory understate every entry's unpacked size, as a crafted archive would.
void understateSizes (juce::MemoryBlock& zip)
{
    auto* bytes = static_cast<char*> (zip.getData());
    // A directory record has 46 fixed bytes, with the unpacked size at offset 24. The bound adds
    // to i, since getSize() - 46 would wrap for a shorter block.
    for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        if (std::memcmp (bytes + i, "PK\x01\x02", 4) == 0)
            std::memcpy (bytes + i + 24, "\x01\0\0\0", 4); // unpacked size: 1 byte
}

class ArchiveFiles : public ::testing::Test
{
protected:
    juce::TemporaryFile archive { ".ravix" };

    juce::String refusalOf (const juce::MemoryBlock& zip, const juce::String& entry = "a")
    {
        EXPECT_TRUE (archive.getFile().replaceWithData (zip.getData(), zip.getSize()));
        GuardedArchive::Limits limits;
        limits.maxEntries = 5;
        limits.maxEntryBytes = 1000;
        limits.maxTotalBytes = 2500;
        GuardedArchive guarded (archive.getFile(), limits);
        juce::MemoryBlock content;
        if (guarded.isOpen() && guarded.readEntry (entry, content))
            return {};
        // A refusal with no error text must not come back empty, or it would pass for a successful
        // read.
        return guarded.getError().isEmpty() ? "refused without a reason" : guarded.getError();
    }
};
} // namespace

TEST_F (ArchiveFiles, CapsAreCheckedBeforeAndWhileUnpacking)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock zip;
        const char* refusal;
    };
    auto understated = zipOf ({ { "a", 900 } }, 0);
    understateSizes (understated);
    // 1000 bytes are still allowed and 1001 are not. Three entries of 900 each pass alone but sum
    // to 2700, over the cap of 2500, which reads as 2.4 KB (2500 / 1024).
    const Case cases[] {
        { "within every cap", zipOf ({ { "a", 1000 }, { "b", 1000 } }, 9), "" },
        { "one entry too large", zipOf ({ { "a", 1001 } }, 9), "more than 1000 bytes" },
        { "too many entries", zipOf ({ { "a", 1 }, { "b", 1 }, { "c", 1 }, { "d", 1 }, { "e", 1 }, { "f", 1 } }, 0),
          "6 entries, more than 5" },
        { "too much in all", zipOf ({ { "a", 900 }, { "b", 900 }, { "c", 900 } }, 9), "more than 2.4 KB" },
        { "an entry larger than its directory says", understated, "more than its directory declares" },
        { "no archive", juce::MemoryBlock ("not a zip", 9), "not a readable archive" },
    };
    for (const auto& c : cases)
    {
        const auto refusal = refusalOf (c.zip);
        if (juce::String (c.refusal).isEmpty())
            EXPECT_TRUE (refusal.isEmpty()) << c.what << ": " << refusal;
        else
            EXPECT_TRUE (refusal.contains (c.refusal)) << c.what << ": " << refusal;
    }
    EXPECT_TRUE (refusalOf (zipOf ({ { "a", 1 } }, 0), "b").contains ("holds no \"b\""));
}
