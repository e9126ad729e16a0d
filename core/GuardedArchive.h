#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A ZIP archive from a user-writable place (profiles, packs), read with caps on the number of
// entries and on each entry's and the whole archive's uncompressed size. The caps are checked
// against the archive's directory before anything is unpacked, and again while unpacking, since a
// damaged directory may understate what an entry inflates to.
class GuardedArchive
{
public:
    struct Limits
    {
        // A profile holds five entries.
        int maxEntries = 32;
        // Twice the largest profile XML the program writes, and ample for a strip or icon picture.
        juce::int64 maxEntryBytes = 16 * 1024 * 1024;
        juce::int64 maxTotalBytes = 64 * 1024 * 1024;
    };

    explicit GuardedArchive (const juce::File& file);
    GuardedArchive (const juce::File& file, const Limits& limits);
    ~GuardedArchive();

    // False when the archive was refused; getError() says why.
    bool isOpen() const { return zip != nullptr; }
    const juce::String& getError() const { return error; }

    bool hasEntry (const juce::String& name) const;
    // The entry's bytes; false (and getError() set) when it is missing, damaged or over a cap.
    bool readEntry (const juce::String& name, juce::MemoryBlock& content);

    // The entries in archive order, for archives whose entries are unpacked one by one.
    int getNumEntries() const;
    const juce::ZipFile::ZipEntry* getEntry (int index) const;
    // Streams the entry into target, which is replaced only once the new content is complete;
    // false (and getError() set) when the entry is damaged or inflates to another size than declared.
    bool unpackEntry (int index, const juce::File& target);

private:
    Limits limits;
    std::unique_ptr<juce::ZipFile> zip;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (GuardedArchive)
};
