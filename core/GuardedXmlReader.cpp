#include "GuardedXmlReader.h"

#include "RegularFile.h"

#include <cstring>

namespace
{
bool startsWithAt (const char* text, size_t size, size_t at, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return at + length <= size && std::memcmp (text + at, prefix, length) == 0;
}

// The index just past the first occurrence of terminator at or after from, or size when there is none.
size_t skipPast (const char* text, size_t size, size_t from, const char* terminator)
{
    const auto length = std::strlen (terminator);
    for (auto i = from; i + length <= size; ++i)
        if (std::memcmp (text + i, terminator, length) == 0)
            return i + length;
    return size;
}

// The index of the '>' that closes the tag opened at from, quotes respected, or size.
size_t endOfTag (const char* text, size_t size, size_t from)
{
    char quote = 0;
    for (auto i = from; i < size; ++i)
    {
        const auto c = text[i];
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i;
    }
    return size;
}
} // namespace

juce::String GuardedXmlReader::checkText (const char* text, size_t size, const Limits& limits)
{
    if ((juce::int64) size > limits.maxBytes)
        return "it is larger than " + juce::File::descriptionOfSizeInBytes (limits.maxBytes);

    int depth = 0;
    size_t i = 0;
    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (startsWithAt (text, size, i, "<!--"))
            i = skipPast (text, size, i + 4, "-->");
        else if (startsWithAt (text, size, i, "<![CDATA["))
            i = skipPast (text, size, i + 9, "]]>");
        else if (startsWithAt (text, size, i, "<?"))
            i = skipPast (text, size, i + 2, "?>");
        else if (startsWithAt (text, size, i, "<!"))
            return "it holds a document type declaration";
        else if (startsWithAt (text, size, i, "</"))
        {
            --depth;
            i = endOfTag (text, size, i) + 1;
        }
        else
        {
            const auto end = endOfTag (text, size, i);
            if (end >= size || text[end - 1] != '/')
                if (++depth > limits.maxDepth)
                    return "its elements nest more than " + juce::String (limits.maxDepth) + " levels deep";
            i = end + 1;
        }
    }
    return {};
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readText (const juce::String& text, juce::String& error,
                                                              const Limits& limits)
{
    error = checkText (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits);
    if (error.isNotEmpty())
        return nullptr;
    // No input source: the parser never opens another file on the document's behalf.
    juce::XmlDocument document (text);
    auto xml = document.getDocumentElement();
    if (xml == nullptr)
    {
        const auto parseError = document.getLastParseError();
        error = parseError.isNotEmpty() ? "it is not valid XML (" + parseError + ")" : "it holds no XML element";
    }
    return xml;
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readFile (const juce::File& file, juce::String& error,
                                                              const Limits& limits)
{
    juce::MemoryBlock content;
    if (! RegularFile::read (file, limits.maxBytes, content, error))
        return nullptr;
    return readText (content.toString(), error, limits);
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readFile (const juce::File& file, juce::String& error)
{
    return readFile (file, error, Limits {});
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readText (const juce::String& text, juce::String& error)
{
    return readText (text, error, Limits {});
}
