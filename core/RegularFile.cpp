/*
 * Reads files under a byte cap, judges file names, and flushes written files to disk on one
 * background thread. A read passes the file type and size checks before readStream counts the
 * bytes that really arrive. Flushes queue up in a single shared object, which a caller can wait on
 * until the queue is empty and the last flush has finished.
 */
#include "RegularFile.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace
{
// The lock guards the queue and both flags. Worker and waiting callers share one condition
// variable, so each change wakes all of them and each rechecks its own condition.
class LaterFlushes
{
public:
    ~LaterFlushes()
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            stopping = true;
        }
        // The join must come after the lock is released, since the worker needs it to finish.
        // Files still queued are flushed first.
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void add (const juce::File& file)
    {
        const std::lock_guard<std::mutex> hold (lock);
        waiting.push_back (file);
        // The thread starts with the first file, so a program that queues none never has one. The
        // new worker blocks on the lock until this method returns.
        if (! thread.joinable())
            thread = std::thread ([this] { run(); });
        changed.notify_all();
    }

    void waitUntilDone()
    {
        std::unique_lock<std::mutex> hold (lock);
        // An empty queue is not enough: the worker removes a file before flushing it, and the flag
        // covers that gap.
        changed.wait (hold, [this] { return waiting.empty() && ! flushing; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> hold (lock);
        for (;;)
        {
            changed.wait (hold, [this] { return stopping || ! waiting.empty(); });
            // Tests the queue, not the stop flag, so stopping still drains what was added before.
            if (waiting.empty())
                return;
            const auto file = waiting.front();
            waiting.pop_front();
            flushing = true;
            // Unlocked during the slow disk work, so that add() does not wait for it.
            hold.unlock();
            RegularFile::flushToDisk (file);
            hold.lock();
            flushing = false;
            changed.notify_all();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<juce::File> waiting;
    bool flushing = false, stopping = false;
    std::thread thread;
};

LaterFlushes& laterFlushes()
{
    static LaterFlushes flushes;
    return flushes;
}
} // namespace

void RegularFile::flushToDiskLater (const juce::File& file)
{
    laterFlushes().add (file);
}

void RegularFile::waitForLaterFlushes()
{
    laterFlushes().waitUntilDone();
}

bool RegularFile::read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& content, juce::String& error)
{
    if (! isRegular (file))
    {
        error = file.exists() ? "it is not a regular file" : "it does not exist";
        return false;
    }
    // Refuses by reported size before reading anything; readStream enforces the cap again in case
    // the file grows meanwhile.
    if (file.getSize() > maxBytes)
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
        return false;
    }
    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        error = "it cannot be opened (" + in.getStatus().getErrorMessage() + ")";
        return false;
    }
    if (! readStream (in, maxBytes, content))
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (maxBytes);
        return false;
    }
    return true;
}

// When this returns false, content may hold the part read so far, so use it only on success.
bool RegularFile::readStream (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& content)
{
    content.reset();
    juce::MemoryOutputStream out (content, false);
    char buffer[16384];
    for (;;)
    {
        const auto got = in.read (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        // Checked before writing, so content never exceeds the cap. With a cap of 20000 and a full
        // first buffer of 16384, 3616 more bytes pass and 3617 are refused.
        if ((juce::int64) out.getDataSize() + got > maxBytes)
            return false;
        out.write (buffer, (size_t) got);
    }
    // Trims the block, which grows in larger steps, to the bytes written.
    out.flush();
    return true;
}

bool RegularFile::isPlainFileName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\:") && ! name.containsChar (0)
           && name.trim() == name;
}

bool RegularFile::isUtf8Text (const juce::MemoryBlock& bytes)
{
    // The validator takes its length as an int, so a larger size must be refused before the cast.
    return bytes.getSize() <= (size_t) std::numeric_limits<int>::max()
           && juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

bool RegularFile::isReservedDeviceName (const juce::String& fileName)
{
    // Windows opens the device for these also with an extension behind them ("CON.preset").
    const auto stem = fileName.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray reserved { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    if (reserved.contains (stem))
        return true;
    // "COM1.txt" has the stem "COM1" and is reserved; "COMMON.txt" fails the length test and is
    // not.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
           && juce::String ("0123456789\xb9\xb2\xb3").containsChar (stem.getLastCharacter());
}

bool RegularFile::isPortableNamePart (const juce::String& part)
{
    if (part.isEmpty() || isReservedDeviceName (part) || part.containsAnyOf (forbiddenNameCharacters))
        return false;
    for (auto p = part.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 32)
            return false;
    // Windows drops trailing dots and blanks, so the file written would have another name.
    return ! part.endsWithChar ('.') && ! part.endsWithChar (' ');
}
