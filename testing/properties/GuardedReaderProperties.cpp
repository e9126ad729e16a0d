// The guarded readers on generated and mutated texts: each either refuses with a reason or gives
// what the framework's parser gives for the same text, within its limits, and never crashes. The
// limits are set low so that texts of a few hundred characters reach them.
#include "PropertySupport.h"

#include "core/GuardedArchive.h"
#include "core/GuardedJsonReader.h"
#include "core/GuardedXmlReader.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One change of a text: characters inserted, some removed, a piece repeated, or a run of one
// character (closing brackets before the first opening one) put in or in front.
struct Edit
{
    // Runs from 0 to 4: 0 inserts, 1 erases, 2 repeats a piece in place, 3 puts a run at the
    // position and 4 puts it in front of the whole text.
    int kind;
    // Any value will do: applied reduces it to the length the text has when the edit's turn comes,
    // so earlier edits cannot make it invalid.
    size_t at;
    // Reduced by kind in applied: 1 to 4 characters erased, 1 to 16 repeated, or a run of 1 to 12.
    size_t length;
    // Kind 0 uses all of it, kinds 3 and 4 just its first character; when it is empty these edits
    // leave the text as it was.
    std::u32string inserted;
};

std::u32string applied (std::u32string text, const std::vector<Edit>& edits)
{
    for (const auto& edit : edits)
    {
        // The end counts as a position, so an insertion can append. With 5 characters and at = 11,
        // 11 % 6 gives 5: an insertion goes to the end, while erasing or repeating finds no
        // character there and changes nothing.
        const auto at = text.empty() ? 0 : edit.at % (text.size() + 1);
        if (edit.kind == 0)
            text.insert (at, edit.inserted);
        else if (edit.kind == 1 && at < text.size())
            text.erase (at, edit.length % 4 + 1);
        else if (edit.kind == 2 && at < text.size())
            text.insert (at, text.substr (at, edit.length % 16 + 1));
        else if (edit.kind >= 3 && ! edit.inserted.empty())
            text.insert (edit.kind == 3 ? at : 0, std::u32string (edit.length % 12 + 1, edit.inserted[0]));
    }
    return text;
}

// Inserted characters come either from the alphabet, which holds the format's own markup, or from
// the general character set, so that edits hit the syntax often as well as the contents.
rc::Gen<std::u32string> mutated (rc::Gen<std::u32string> texts, const std::u32string& alphabet)
{
    // inRange leaves out its upper bound, so kind stops at 4. The resize holds the inserted text
    // to 4 characters, and the one below holds a text to 4 edits.
    const auto edit = rc::gen::construct<Edit> (
        rc::gen::inRange (0, 5), rc::gen::arbitrary<size_t>(), rc::gen::inRange<size_t> (0, 64),
        rc::gen::resize (4, rc::gen::container<std::u32string> (
                                rc::gen::oneOf (rc::gen::elementOf (alphabet), properties::character()))));
    // Half of the texts as written, the others with a few changes.
    return rc::gen::apply (applied, std::move (texts),
                           rc::gen::oneOf (rc::gen::just (std::vector<Edit>()),
                                           rc::gen::resize (4, rc::gen::container<std::vector<Edit>> (edit))));
}

std::u32string utf32 (const juce::String& s)
{
    std::u32string out;
    // Steps by whole code points, not bytes, so an edit can split a token but never the encoding
    // of a single character.
    for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
        out += (char32_t) *p;
    return out;
}

// JSON as it is written, with numbers of every form and depth, some past what a double holds.
rc::Gen<std::u32string> jsonNumber()
{
    // The fixed texts sit at the edges: 9223372036854775808 is one past the largest 64-bit
    // integer, and 1E4294967296 has an exponent of 2 to the power 32. Malformed ones such as "- 5"
    // belong here too, since the property lets the guarded reader refuse them or agree with the
    // framework.
    return rc::gen::oneOf (
        rc::gen::map (rc::gen::arbitrary<double>(), [] (double d) { return utf32 (juce::JSON::toString (d)); }),
        rc::gen::map (rc::gen::arbitrary<juce::int64>(), [] (juce::int64 i) { return utf32 (juce::String (i)); }),
        rc::gen::elementOf (std::vector<std::u32string> { U"1e999", U"-1e-999", U"1E2147483648", U"1E4294967296",
                                                          U"9223372036854775808", U"-9223372036854775809",
                                                          U"0.0000e99999", U"-0", U"- 5", U"1.e5", U"00012" }),
        rc::gen::container<std::u32string> (rc::gen::elementOf (std::u32string (U"0123456789.eE+-"))));
}

rc::Gen<std::u32string> jsonValue (int depth)
{
    // Writing the text through the framework gives it quotes and escapes; the result serves both
    // as a value and as the key of a member.
    const auto string = rc::gen::map (
        properties::text(), [] (const juce::String& s) { return utf32 (juce::JSON::toString (juce::var (s))); });
    const auto scalar = rc::gen::oneOf (
        jsonNumber(), string, rc::gen::elementOf (std::vector<std::u32string> { U"true", U"false", U"null" }));
    // Ends the recursion: each list or object passes on depth - 1, so jsonValue (3) nests at most
    // three containers around a scalar.
    if (depth <= 0)
        return scalar;
    // The framework reads a document only when it is a list or an object.
    const auto joined = [] (const std::vector<std::u32string>& items, char32_t open, char32_t close) {
        std::u32string out (1, open);
        // The comma goes before each item but the first: items 1 and 2 give [1,2], and no items
        // give [].
        for (size_t i = 0; i < items.size(); ++i)
            out += (i > 0 ? U"," : U"") + items[i];
        return out + close;
    };
    // At most 6 items, and the smaller size also shortens the texts inside. lazy builds the inner
    // generator when a value is drawn, after this call has returned, so depth is captured by copy.
    const auto list = rc::gen::map (rc::gen::resize (6, rc::gen::container<std::vector<std::u32string>> (
                                                            rc::gen::lazy ([depth] { return jsonValue (depth - 1); }))),
                                    [joined] (const std::vector<std::u32string>& items) {
        return joined (items, U'[', U']');
    });
    const auto member = rc::gen::apply (
        [] (const std::u32string& key, const std::u32string& v) { return key + U":" + v; }, string,
        rc::gen::lazy ([depth] { return jsonValue (depth - 1); }));
    // Keys are drawn independently, so one may be empty or occur twice in an object; when the
    // guarded reader accepts such a text, checkJson expects the framework's result for it.
    const auto object = rc::gen::map (rc::gen::resize (6, rc::gen::container<std::vector<std::u32string>> (member)),
                                      [joined] (const std::vector<std::u32string>& items) {
        return joined (items, U'{', U'}');
    });
    // The outermost call, with depth 3, leaves scalars out. deepJson asks for depth 2 and may get
    // one, as its own levels already surround it.
    return depth >= 3 ? rc::gen::oneOf (list, object) : rc::gen::oneOf (scalar, list, object);
}

// A value inside lists and objects nested up to twice the reader's limit.
rc::Gen<std::u32string> deepJson()
{
    return rc::gen::apply (
        [] (const std::vector<bool>& levels, const std::u32string& inside) {
        // Levels are opened in order and closed in reverse: list, object around 1 gives [{"k":1}].
        // With up to 20 levels and up to 2 more from the inner value, texts fall on both sides of
        // the depth of 8 that checkJson allows.
        std::u32string out;
        for (const bool list : levels)
            out += list ? U"[" : U"{\"k\":";
        out += inside;
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            out += *level ? U"]" : U"}";
        return out;
        },
        rc::gen::resize (20, rc::gen::nonEmpty (rc::gen::container<std::vector<bool>> (rc::gen::arbitrary<bool>()))),
        jsonValue (2));
}

struct JsonShape
{
    int depth = 0;
    int widest = 0;
    bool finite = true;
};

// The depth passed in is the number of containers around v, so callers start at 0 with a fresh
// shape. [1,{"k":[2]}] gives depth 3 and widest 2; an empty list still counts as one level.
void measure (const juce::var& v, int depth, JsonShape& shape)
{
    if (v.isDouble() && ! std::isfinite ((double) v))
        shape.finite = false;
    if (const auto* array = v.getArray())
    {
        shape.depth = std::max (shape.depth, depth + 1);
        shape.widest = std::max (shape.widest, array->size());
        for (const auto& item : *array)
            measure (item, depth + 1, shape);
    }
    else if (auto* object = v.getDynamicObject())
    {
        shape.depth = std::max (shape.depth, depth + 1);
        shape.widest = std::max (shape.widest, object->getProperties().size());
        for (const auto& member : object->getProperties())
            measure (member.value, depth + 1, shape);
    }
}

// XML as the application writes it (any names, texts and nesting), also with the markup the
// guard refuses once mutated.
using Element = std::shared_ptr<const juce::XmlElement>;

// Above depth 2 an element has at most one child, below that up to 4. The tree is thus a chain
// that branches near its end, and element (10) can reach 11 levels, past checkXml's 6, without
// growing huge.
rc::Gen<Element> element (int depth)
{
    const auto children = depth > 0 ? rc::gen::resize (depth > 2 ? 1 : 4,
                                                       rc::gen::container<std::vector<Element>> (
                                                           rc::gen::lazy ([depth] { return element (depth - 1); })))
                                    : rc::gen::just (std::vector<Element>());
    return rc::gen::apply (
        [] (const juce::String& tag, const std::vector<std::pair<juce::String, juce::String>>& attributes,
            const std::vector<Element>& kids, const juce::String& text) {
        auto e = std::make_shared<juce::XmlElement> (tag);
        for (const auto& [key, value] : attributes)
            e->setAttribute (key, value);
        // addChildElement takes ownership of its pointer, while the generated kids are shared and
        // const, so each is copied with all below it.
        for (const auto& kid : kids)
            e->addChildElement (new juce::XmlElement (*kid));
        // Text goes into elements without children, so the written documents do not mix text and
        // elements under one parent before mutation.
        if (text.isNotEmpty() && kids.empty())
            e->addTextElement (text);
        return Element (e);
        },
        properties::name(),
        rc::gen::resize (8, rc::gen::container<std::vector<std::pair<juce::String, juce::String>>> (
                                rc::gen::pair (properties::name(), properties::text()))),
        children, properties::text());
}

rc::Gen<std::u32string> xmlDocument()
{
    return rc::gen::map (element (10), [] (const Element& root) { return utf32 (root->toString()); });
}

// Counts levels of elements and passes over text nodes: an element without child elements gives 1,
// and one holding a text and a single leaf element gives 2.
int xmlDepth (const juce::XmlElement& e)
{
    int deepest = 0;
    for (const auto* child : e.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, xmlDepth (*child));
    return deepest + 1;
}
// A ZIP archive of the entries (name, bytes), stored or deflated, as bytes.
std::string archiveOf (const std::vector<std::pair<juce::String, std::string>>& entries, bool deflated)
{
    // The builder owns each stream added. The fixed time keeps the bytes the same for the same
    // entries, and entries keep their order, which the archive property needs when it compares by
    // index.
    juce::ZipFile::Builder zip;
    for (const auto& [name, bytes] : entries)
        zip.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), true), deflated ? 9 : 0, name,
                      juce::Time (2024, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    zip.writeToStream (out, nullptr);
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

// Bytes overwritten (also with the largest sizes and offsets a field can claim) or cut off.
struct ByteEdit
{
    size_t at;
    int kind;
    uint8_t value;
};

std::string damaged (std::string bytes, const std::vector<ByteEdit>& edits)
{
    for (const auto& edit : edits)
    {
        // An earlier cut at position 0 leaves nothing, and the modulo below would then divide by
        // zero.
        if (bytes.empty())
            break;
        // Each kind needs an existing byte, so the end is no position here. Kind 1 stays inside
        // the bytes: of 100, at = 98 sets just the last two to 0xff.
        const auto at = edit.at % bytes.size();
        if (edit.kind == 0)
            bytes[at] = (char) edit.value;
        else if (edit.kind == 1)
            bytes.replace (at, std::min<size_t> (4, bytes.size() - at), std::min<size_t> (4, bytes.size() - at),
                           '\xff');
        else
            bytes.resize (at);
    }
    return bytes;
}

// One temporary file serves the whole run and is overwritten by each case, so nothing may rely on
// its contents after the next case begins.
const juce::File& archiveFile()
{
    static const juce::TemporaryFile file (".zip");
    return file.getFile();
}

// Each case tries a batch of texts: a text costs far less than a case.
constexpr size_t jsonTextsPerCase = 150, xmlTextsPerCase = 60;

void checkJson (const juce::String& text)
{
    GuardedJsonReader::Limits limits;
    limits.maxDepth = 8;
    limits.maxMembers = 16;

    juce::var guarded;
    const auto result = GuardedJsonReader::parse (text, guarded, limits);
    // A refusal passes as long as it gives a reason, and ends the check of this text alone; a
    // failed RC_ASSERT ends the whole case.
    if (result.failed())
    {
        RC_ASSERT (result.getErrorMessage().isNotEmpty());
        return;
    }
    juce::var direct;
    RC_ASSERT (juce::JSON::parse (text, direct).wasOk());
    // Compared as one-line JSON, because vars holding objects compare by identity and the two
    // parsers built separate ones.
    RC_ASSERT (juce::JSON::toString (guarded, true) == juce::JSON::toString (direct, true));
    JsonShape shape;
    measure (guarded, 0, shape);
    RC_ASSERT (shape.depth <= limits.maxDepth);
    RC_ASSERT (shape.widest <= limits.maxMembers);
    RC_ASSERT (shape.finite);
}

void checkXml (const juce::String& text)
{
    GuardedXmlReader::Limits limits;
    limits.maxDepth = 6;
    limits.maxBytes = 256 * 1024;

    juce::String error;
    const auto guarded = GuardedXmlReader::readText (text, error, limits);
    if (guarded == nullptr)
    {
        RC_ASSERT (error.isNotEmpty());
        return;
    }
    RC_ASSERT (error.isEmpty());
    RC_ASSERT (xmlDepth (*guarded) <= limits.maxDepth);
    const auto direct = juce::parseXML (text);
    RC_ASSERT (direct != nullptr);
    // With false the order of attributes counts as well as their names and values.
    RC_ASSERT (direct->isEquivalentTo (guarded.get(), false));
}
} // namespace

RC_GTEST_PROP (GuardedReaderProperties, JsonIsRefusedWithAReasonOrReadAsTheFrameworkReadsIt, ())
{
    const auto texts = *rc::gen::container<std::vector<std::u32string>> (
        jsonTextsPerCase, mutated (rc::gen::oneOf (jsonValue (3), deepJson()), U"{}[]\",:-0123456789eE.+ \\'"));
    for (const auto& text : texts)
        checkJson (properties::fromCharacters (text));
}

RC_GTEST_PROP (GuardedReaderProperties, XmlIsRefusedWithAReasonOrReadAsTheFrameworkReadsIt, ())
{
    const auto texts = *rc::gen::container<std::vector<std::u32string>> (
        xmlTextsPerCase, mutated (xmlDocument(), U"<>/=\"'&;#!?-[]CDATA xml:"));
    for (const auto& text : texts)
        checkXml (properties::fromCharacters (text));
}

RC_GTEST_PROP (GuardedReaderProperties, ArchivesAreRefusedWithAReasonOrReadAsTheFrameworkListsThem, ())
{
    // Up to 8 entries of up to 4096 bytes reach past each limit set below: 7 entries pass the
    // count, 3001 bytes pass the entry size, and five entries of 2500 pass the total with 12500.
    const auto entries = *rc::gen::resize (
        8, rc::gen::container<std::vector<std::pair<juce::String, std::string>>> (
               rc::gen::pair (properties::nonEmptyText(),
                              rc::gen::resize (4096, rc::gen::container<std::string> (rc::gen::arbitrary<char>())))));
    const auto written = archiveOf (entries, *rc::gen::arbitrary<bool>());
    const auto edits = *rc::gen::oneOf (
        rc::gen::just (std::vector<ByteEdit>()),
        rc::gen::resize (4,
                         rc::gen::container<std::vector<ByteEdit>> (rc::gen::construct<ByteEdit> (
                             rc::gen::arbitrary<size_t>(), rc::gen::inRange (0, 3), rc::gen::arbitrary<uint8_t>()))));
    const auto bytes = damaged (written, edits);
    archiveFile().replaceWithData (bytes.data(), bytes.size());

    GuardedArchive::Limits limits;
    limits.maxEntries = 6;
    limits.maxEntryBytes = 3000;
    limits.maxTotalBytes = 12000;
    GuardedArchive archive (archiveFile(), limits);
    RC_CLASSIFY (! archive.isOpen(), "refused");
    if (! archive.isOpen())
    {
        RC_ASSERT (archive.getError().isNotEmpty());
        return;
    }
    // Reads the same file as the guarded archive, damaged or not, so an archive the guard opens
    // must list the same names in the same order in both.
    juce::ZipFile framework (archiveFile());
    RC_ASSERT (archive.getNumEntries() == framework.getNumEntries());
    RC_ASSERT (archive.getNumEntries() <= limits.maxEntries);
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        RC_ASSERT (entry->filename == framework.getEntry (i)->filename);
        // An entry is read by its name: the first of a name is the one read.
        if (framework.getIndexOfFileName (entry->filename) != i)
            continue;
        juce::MemoryBlock content;
        if (! archive.readEntry (entry->filename, content))
        {
            RC_ASSERT (archive.getError().isNotEmpty());
            continue;
        }
        // The size is the one the directory claims, which an edit may have changed; a successful
        // read must deliver exactly that many bytes.
        RC_ASSERT ((juce::int64) content.getSize() == entry->uncompressedSize);
        RC_ASSERT ((juce::int64) content.getSize() <= limits.maxEntryBytes);
    }
    // An archive as written: each entry as the framework unpacks it, and as it went in.
    if (edits.empty())
    {
        RC_ASSERT (archive.getNumEntries() == (int) entries.size());
        for (int i = 0; i < framework.getNumEntries(); ++i)
        {
            const auto name = framework.getEntry (i)->filename;
            // With names a, b, a, index 2 is skipped: reading by name would give entry 0, while
            // the stream and the source bytes would be those of entry 2.
            if (framework.getIndexOfFileName (name) != i)
                continue;
            juce::MemoryBlock guarded, direct;
            // Once an undamaged archive is open, each read must succeed, so a limit it exceeds has
            // to show when it is opened, not here.
            RC_ASSERT (archive.readEntry (name, guarded));
            std::unique_ptr<juce::InputStream> in (framework.createStreamForEntry (i));
            RC_ASSERT (in != nullptr);
            in->readIntoMemoryBlock (direct);
            RC_ASSERT (guarded == direct);
            RC_ASSERT (guarded
                       == juce::MemoryBlock (entries[(size_t) i].second.data(), entries[(size_t) i].second.size()));
        }
    }
}
