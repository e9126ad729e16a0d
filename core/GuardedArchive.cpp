/*
 * Opens a ZIP file under size and entry caps, then hands out its entries as memory blocks or as
 * files on disk. The constructor measures the file and its directory, and keeps the archive only
 * when every check passes; a refused one leaves zip null, which the other methods test before use.
 * Reading and unpacking then hold each entry to the exact size its directory declared. Failures
 * put their reason in error, which a later success does not clear, so callers go by the return
 * value first.
 */
#include "GuardedArchive.h"

#include "RegularFile.h"
#include "TemporarySibling.h"

GuardedArchive::GuardedArchive (const juce::File& file, const Limits& capsToUse) : limits (capsToUse)
{
    if (! RegularFile::isRegular (file))
    {
        error = file.exists() ? "it is not a regular file" : "it does not exist";
        return;
    }
    // Stored entries make an archive a little larger than its content, never much larger.
    if (file.getSize() > limits.maxTotalBytes + 1024 * 1024)
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (limits.maxTotalBytes);
        return;
    }
    // Held locally until the directory has passed, so that each early return leaves zip null and
    // isOpen() false.
    auto opened = std::make_unique<juce::ZipFile> (file);
    const auto count = opened->getNumEntries();
    if (count == 0)
    {
        error = "it is not a readable archive";
        return;
    }
    if (count > limits.maxEntries)
    {
        error = "it holds " + juce::String (count) + " entries, more than " + juce::String (limits.maxEntries);
        return;
    }
    juce::int64 total = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto declared = opened->getEntry (i)->uncompressedSize;
        total += declared;
        // Tested after each addition, so the walk stops at the first excess: with the defaults,
        // four entries of 16 MiB just fit and a fifth is refused.
        if (declared < 0 || declared > limits.maxEntryBytes || total > limits.maxTotalBytes)
        {
            error = "it unpacks to more than "
                    + juce::File::descriptionOfSizeInBytes (declared > limits.maxEntryBytes ? limits.maxEntryBytes
                                                                                            : limits.maxTotalBytes);
            return;
        }
    }
    zip = std::move (opened);
}

GuardedArchive::GuardedArchive (const juce::File& file) : GuardedArchive (file, Limits {})
{}

GuardedArchive::~GuardedArchive() = default;

bool GuardedArchive::hasEntry (const juce::String& name) const
{
    return zip != nullptr && zip->getEntry (name) != nullptr;
}

bool GuardedArchive::readEntry (const juce::String& name, juce::MemoryBlock& content)
{
    const auto* entry = zip != nullptr ? zip->getEntry (name) : nullptr;
    if (entry == nullptr)
    {
        error = "it holds no \"" + name + "\"";
        return false;
    }
    std::unique_ptr<juce::InputStream> in (zip->createStreamForEntry (*entry));
    if (in == nullptr)
    {
        error = "its entry \"" + name + "\" cannot be read";
        return false;
    }
    if (! RegularFile::readStream (*in, entry->uncompressedSize, content))
    {
        error = "its entry \"" + name + "\" unpacks to more than its directory declares";
        return false;
    }
    // The read above is capped at the declared size, so what this catches is an entry that ends
    // early.
    if ((juce::int64) content.getSize() != entry->uncompressedSize)
    {
        error = "its entry \"" + name + "\" is damaged";
        return false;
    }
    return true;
}

int GuardedArchive::getNumEntries() const
{
    return zip != nullptr ? zip->getNumEntries() : 0;
}

const juce::ZipFile::ZipEntry* GuardedArchive::getEntry (int index) const
{
    return zip != nullptr ? zip->getEntry (index) : nullptr;
}

bool GuardedArchive::unpackEntry (int index, const juce::File& target)
{
    const auto* entry = getEntry (index);
    // A null entry covers both a refused archive and an index out of range, so zip is only
    // dereferenced when it exists.
    std::unique_ptr<juce::InputStream> in (entry != nullptr ? zip->createStreamForEntry (index) : nullptr);
    if (in == nullptr)
    {
        error = "its entry " + juce::String (index) + " cannot be read";
        return false;
    }
    // The temporary file is deleted when this object goes out of scope, so every early return
    // leaves the target as it was.
    juce::TemporaryFile temp (target, TemporarySibling::fileFor (target));
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk())
        {
            error = "\"" + target.getFullPathName() + "\" cannot be written";
            return false;
        }
        char buffer[16384];
        juce::int64 written = 0;
        for (;;)
        {
            const auto got = in->read (buffer, (int) sizeof (buffer));
            if (got <= 0)
                break;
            written += got;
            // The count is compared before writing, so no chunk that passes the declared size
            // reaches the disk: for 20000 declared bytes, 16384 and then 3616 are accepted, 3617
            // is not.
            if (written > entry->uncompressedSize || ! out.write (buffer, (size_t) got))
            {
                error = "its entry \"" + entry->filename + "\" unpacks to more than its directory declares";
                return false;
            }
        }
        // A damaged local header or a cut-off entry reads short: nothing replaces the target then.
        if (written != entry->uncompressedSize)
        {
            error = "its entry \"" + entry->filename + "\" is damaged";
            return false;
        }
        // The stream buffers its writes, so a full disk may show up only once they are flushed;
        // the status is read after that.
        out.flush();
        if (out.getStatus().failed())
        {
            error = "\"" + target.getFullPathName() + "\" cannot be written";
            return false;
        }
    }
    if (! temp.overwriteTargetFileWithTemporary())
    {
        error = "\"" + target.getFullPathName() + "\" cannot be replaced";
        return false;
    }
    return true;
}
