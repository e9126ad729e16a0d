#pragma once

#include <juce_core/juce_core.h>

// Ordinary files on disk, read with a size cap. The framework's existsAsFile() is also true for
// FIFOs and devices, whose open can block the message thread or never reach an end.
class RegularFile
{
public:
    static bool isRegular (const juce::File& file);

    // Makes the disk hold what the system holds of an existing file; creates nothing (a file
    // deleted meanwhile stays deleted). False when the file cannot be opened or flushed.
    static bool flushToDisk (const juce::File& file);
    // The same, on a thread of its own that takes the files in turn, so that the caller does not
    // wait for the disk. The files still waiting are flushed before the program ends.
    static void flushToDiskLater (const juce::File& file);
    // Returns once every file given before has been flushed (or could not be).
    static void waitForLaterFlushes();

    // The file's whole content when it is a regular file of at most maxBytes; otherwise false
    // with the reason in error. A file that grows past the cap while it is read is refused too.
    static bool read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& content, juce::String& error);

    // True when the bytes up to the first zero byte are whole UTF-8 sequences. The framework's
    // text functions read on past the end of a broken multi-byte sequence, so bytes read from
    // a file are checked before they become text.
    static bool isUtf8Text (const juce::MemoryBlock& bytes);

    // The whole stream, or false when it holds more than maxBytes.
    static bool readStream (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& content);

    // Not empty, no separator, drive, zero character, "." or "..", no surrounding blanks: a name
    // from outside (settings, manifests) that can only name a file inside its folder.
    static bool isPlainFileName (const juce::String& name);

    // The characters Windows refuses in a file name. Names users type are checked against them on
    // every platform, so that a name works, or is refused, alike on both.
    static constexpr const char* forbiddenNameCharacters = "<>:\"/\\|?*";

    // "CON", "NUL", "COM1", "LPT1" and the like, also with an extension: Windows opens a device
    // for them instead of a file.
    static bool isReservedDeviceName (const juce::String& fileName);

    // One part of a path that Windows can hold as it is: no forbidden or control character, no
    // reserved device name, no trailing dot or blank. Checked on every platform alike.
    static bool isPortableNamePart (const juce::String& part);
};
