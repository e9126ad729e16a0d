#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one way to read XML that a user, a shared profile or a damaged disk can hand us. The
// framework's parser recurses once per nesting level, expands entities without a limit and loops
// for ever on a processing instruction inside an element, so the text is measured first: too
// large, nested too deep, carrying a document type declaration or a processing instruction inside
// an element, it is treated as unreadable and never reaches the parser.
class GuardedXmlReader
{
public:
    struct Limits
    {
        // Far above every file the application writes and reads with these limits (mic profiles,
        // presets, key bindings); a profile's XML, up to some 7 MB, is read with limits of its own.
        juce::int64 maxBytes = 8 * 1024 * 1024;
        // Our files nest at most five levels; the parser's stack use stays small far below this.
        int maxDepth = 64;
    };

    // The document element, or nullptr with the reason in error (the file's name is not in it).
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, juce::String& error,
                                                       const Limits& limits);
    static std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, juce::String& error);
    // The bytes of a file or of an archive entry. They must be UTF-8 text: the framework's text
    // functions read on past the end of a broken multi-byte sequence.
    static std::unique_ptr<juce::XmlElement> readBytes (const juce::MemoryBlock& bytes, juce::String& error,
                                                        const Limits& limits);
    static std::unique_ptr<juce::XmlElement> readBytes (const juce::MemoryBlock& bytes, juce::String& error);
    // A text whose bytes are not UTF-8 (made from bytes as they came) is refused likewise.
    static std::unique_ptr<juce::XmlElement> readText (const juce::String& text, juce::String& error,
                                                       const Limits& limits);
    static std::unique_ptr<juce::XmlElement> readText (const juce::String& text, juce::String& error);

    // Empty when the text is within the limits; otherwise why not. Walks the text once, without recursion.
    static juce::String checkText (const char* utf8, size_t size, const Limits& limits);
};
