#include "GuardedXmlReader.h"

#include "RegularFile.h"

#include <cctype>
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

bool isNameChar (char c)
{
    return std::isalnum ((unsigned char) c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Reads the opening tag at from step by step as the framework's parser does. end is where the
// parser goes on afterwards: just past the '>' or "/>", or, for a tag it gives up on, the place
// it stopped (broken: no element opened, the rest counts as text of the parent). A reason is
// returned for what this reading cannot follow: characters outside ASCII or comments in a tag,
// where the parser's notion of white space and names is not ours.
juce::String scanOpeningTag (const char* text, size_t size, size_t from, size_t& end, bool& selfClosing, bool& broken)
{
    selfClosing = broken = false;
    auto i = from + 1;
    const auto skipSpace = [&] {
        while (i < size && isSpace (text[i]))
            ++i;
    };
    const auto giveUpAt = [&] (size_t at) {
        end = at;
        broken = true;
        return juce::String();
    };
    const auto outside = [&] (size_t at) {
        return (unsigned char) text[at] >= 0x80 || startsWithAt (text, size, at, "<!");
    };
    skipSpace();
    if (i < size && outside (i))
        return "it holds a tag the check cannot follow";
    if (i >= size || ! isNameChar (text[i]))
        return giveUpAt (i);
    while (i < size && isNameChar (text[i]))
        ++i;
    for (;;)
    {
        skipSpace();
        if (i >= size)
            return giveUpAt (size);
        if (outside (i))
            return "it holds a tag the check cannot follow";
        if (text[i] == '/' && i + 1 < size && text[i + 1] == '>')
        {
            end = i + 2;
            selfClosing = true;
            return {};
        }
        if (text[i] == '>')
        {
            end = i + 1;
            return {};
        }
        if (! isNameChar (text[i]))
            return giveUpAt (i);
        while (i < size && isNameChar (text[i]))
            ++i;
        skipSpace();
        if (i >= size)
            return giveUpAt (size);
        if (outside (i))
            return "it holds a tag the check cannot follow";
        // The parser takes the character after the name whatever it is.
        if (text[i++] != '=')
            return giveUpAt (i);
        skipSpace();
        if (i < size && outside (i))
            return "it holds a tag the check cannot follow";
        if (i >= size || (text[i] != '"' && text[i] != '\''))
            return giveUpAt (i);
        const auto quote = text[i++];
        while (i < size && text[i] != quote && text[i] != 0)
            ++i;
        if (i >= size || text[i] == 0)
            return giveUpAt (size);
        ++i;
    }
}

bool matchesIgnoringCase (const char* text, size_t size, size_t at, const char* word)
{
    const auto length = std::strlen (word);
    if (at + length > size)
        return false;
    for (size_t k = 0; k < length; ++k)
        if (std::tolower ((unsigned char) text[at + k]) != word[k])
            return false;
    return true;
}

// The framework's parser reads an unknown entity up to the next ';' wherever that is, and a
// malformed character reference past the character after it, across tags: only XML's own
// entities and well-formed character references keep its reading in step with this check.
bool isEntityWeRead (const char* text, size_t size, size_t at)
{
    for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        if (matchesIgnoringCase (text, size, at + 1, name))
            return true;
    if (! startsWithAt (text, size, at, "&#"))
        return false;
    auto i = at + 2;
    const bool hex = i < size && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    size_t digits = 0;
    while (i < size && (hex ? std::isxdigit ((unsigned char) text[i]) : std::isdigit ((unsigned char) text[i])))
    {
        ++i;
        ++digits;
    }
    return digits > 0 && digits <= (hex ? 8u : 12u) && i < size && text[i] == ';';
}

bool hasProcessingInstruction (const char* text, size_t size, size_t from)
{
    for (auto i = from; i + 1 < size; ++i)
        if (text[i] == '<' && text[i + 1] == '?')
            return true;
    return false;
}
} // namespace

juce::String GuardedXmlReader::checkText (const char* text, size_t size, const Limits& limits)
{
    if ((juce::int64) size > limits.maxBytes)
        return "it is larger than " + juce::File::descriptionOfSizeInBytes (limits.maxBytes);

    int depth = 0;
    bool insideDocument = false;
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
            // The parser ends a closing tag at its first '>', quotes or not.
            --depth;
            const auto close = std::memchr (text + i, '>', size - i);
            i = close != nullptr ? (size_t) (static_cast<const char*> (close) - text) + 1 : size;
        }
        else
        {
            // After the document element has begun, the framework's parser skips a processing
            // instruction wherever it looks for white space (in tags too), then takes it for text
            // it never consumes: it goes round for ever. Ours never write one there.
            if (! insideDocument && hasProcessingInstruction (text, size, i))
                return "it holds a processing instruction inside an element";
            insideDocument = true;
            size_t end = size;
            bool selfClosing = false, broken = false;
            if (const auto reason = scanOpeningTag (text, size, i, end, selfClosing, broken); reason.isNotEmpty())
                return reason;
            // An element without children (<a/>) is a level of the tree as much as one with them.
            if (! broken && depth + 1 > limits.maxDepth)
                return "its elements nest more than " + juce::String (limits.maxDepth) + " levels deep";
            if (! selfClosing && ! broken)
                ++depth;
            i = end;
        }
    }
    for (size_t at = 0; at < size; ++at)
        if (text[at] == '&' && ! isEntityWeRead (text, size, at))
            return "it holds an entity reference other than XML's own";
    return {};
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readText (const juce::String& text, juce::String& error,
                                                              const Limits& limits)
{
    // A text made from bytes keeps them as they were, broken sequences too, and counts its bytes
    // by characters, which such a sequence throws off: all bytes up to the end are looked at.
    const auto* raw = text.toRawUTF8();
    const auto size = std::strlen (raw);
    error = checkText (raw, size, limits);
    if (error.isEmpty() && ! RegularFile::isUtf8Text (juce::MemoryBlock (raw, size)))
        error = "it is not UTF-8 text";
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
    return readBytes (content, error, limits);
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readBytes (const juce::MemoryBlock& bytes, juce::String& error,
                                                               const Limits& limits)
{
    if ((juce::int64) bytes.getSize() > limits.maxBytes)
    {
        error = "it is larger than " + juce::File::descriptionOfSizeInBytes (limits.maxBytes);
        return nullptr;
    }
    if (! RegularFile::isUtf8Text (bytes))
    {
        error = "it is not UTF-8 text";
        return nullptr;
    }
    return readText (bytes.toString(), error, limits);
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readBytes (const juce::MemoryBlock& bytes, juce::String& error)
{
    return readBytes (bytes, error, Limits {});
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readFile (const juce::File& file, juce::String& error)
{
    return readFile (file, error, Limits {});
}

std::unique_ptr<juce::XmlElement> GuardedXmlReader::readText (const juce::String& text, juce::String& error)
{
    return readText (text, error, Limits {});
}
