/*
 * Feeds GuardedXmlReader ordinary, malformed and oversized input as text, bytes and files, and
 * checks that it returns either an element or a null pointer with a reason. The first test covers
 * what a document may contain, the second its encoding and byte count, the third what kind of file
 * may be opened. Refusals are matched by their wording, so one for the wrong cause fails too.
 */
#include "core/GuardedXmlReader.h"
#include "core/RegularFile.h"

#include <gtest/gtest.h>

#include <string>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
juce::String nested (int depth)
{
    juce::String text;
    // A level takes 7 bytes, 3 to open and 4 to close, so 8 per level avoids regrowth even at
    // 30,000 levels.
    text.preallocateBytes ((size_t) depth * 8);
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    for (int i = 0; i < depth; ++i)
        text << "</a>";
    return text;
}

struct XmlCase
{
    const char* what;
    juce::String text;
    const char* refusal; // empty when the text is read
};
} // namespace

TEST (GuardedXmlReader, RefusesWhatWouldOverwhelmTheParserAndReadsTheRest)
{
    // An empty element counts as a level. In nested (63) an opening tag touches a closing tag only
    // once, at the centre, so putting a leaf there makes 64 levels and passes, while the same
    // change to nested (64) makes 65 and is refused.
    const XmlCase cases[] {
        { "a settings-like file",
          "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"a\" val=\"&lt;b&gt;\"/></PROPERTIES>", "" },
        { "64 levels", nested (64), "" },
        { "65 levels", nested (65), "nest more than 64" },
        { "63 levels and a leaf", nested (63).replace ("<a></a>", "<a><b/></a>"), "" },
        { "64 levels and a leaf", nested (64).replace ("<a></a>", "<a><b/></a>"), "nest more than 64" },
        { "30,000 levels (a crash of the parser before)", nested (30000), "nest more than 64" },
        { "tags in comments, CDATA and quotes do not count",
          "<r a='<b><c>'><!-- <x><x><x> --><![CDATA[<y><y>]]><z/></r>", "" },
        { "an entity declaration", "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><r>&a;</r>", "document type declaration" },
        { "an external document type", "<!DOCTYPE r SYSTEM \"/dev/zero\"><r/>", "document type declaration" },
        { "a processing instruction inside an element (the parser looped for ever)", "<r><?p?>a</r>",
          "processing instruction inside an element" },
        { "one inside a tag's quotes", "<r a='<?p?>'>a</r>", "processing instruction inside an element" },
        { "a processing instruction before the document element", "<?xml version=\"1.0\"?><?p?><r/>", "" },
        // Ways the parser once nested deeper than the check counted:
        { "a quote in a closing tag", "<r></r \"><a><a></r>", "" },
        { "a comment inside a tag", "<r <!-- > --> a=\"1\"/>", "a tag the check cannot follow" },
        { "a tag name the parser reads differently", "<r\xe3\x80\x80>", "a tag the check cannot follow" },
        { "an unknown entity", "<r>&x</r><a>;</r>", "entity reference" },
        { "a malformed character reference", "<r>&#x</r>", "entity reference" },
        { "XML's own entities and character references", "<r a=\"&quot;&AMP;&#65;&#x41;\">&lt;&gt;&apos;</r>", "" },
        { "not XML", "just text", "no XML element" },
        { "unclosed", "<r><a>", "not valid XML" },
    };
    // Left at the defaults, so the 64 in the rows above is the default depth.
    GuardedXmlReader::Limits limits;
    for (const auto& c : cases)
    {
        // A new string for each row, so a reason left by an earlier row cannot satisfy this one.
        juce::String error;
        const auto xml = GuardedXmlReader::readText (c.text, error, limits);
        if (juce::String (c.refusal).isEmpty())
            EXPECT_TRUE (xml != nullptr && error.isEmpty()) << c.what << ": " << error;
        else
            EXPECT_TRUE (xml == nullptr && error.contains (c.refusal)) << c.what << ": " << error;
    }
}

TEST (GuardedXmlReader, BytesThatAreNotUtf8TextAreRefusedBeforeTheyBecomeText)
{
    struct BytesCase
    {
        const char* what;
        // Keeps its own length, so a row can carry a zero byte in the middle, where a plain C
        // string would end.
        std::string bytes;
        bool read;
    };
    // 0xe4 announces three bytes and 0xf0 four, so both of those rows break off inside a sequence.
    // 0x80 can only continue a sequence, and 0xf8 would start a five-byte form that UTF-8 does not
    // have. The elements themselves are well formed, so the encoding alone decides.
    const BytesCase cases[] {
        { "plain", "<r a=\"1\"/>", true },
        { "with a two-byte letter", "<r a=\"\xc3\xa9\"/>", true },
        // The parser read past the end of the text after these (a heap over-read).
        { "a three-byte sequence cut short at the end", "<r/>\xe4\xb8", false },
        { "a lead byte before a zero byte", std::string ("<r/>\xf0", 5) + std::string (1, '\0') + "abc", false },
        { "a stray continuation byte", "<r a=\"\x80\"/>", false },
        { "a five-byte form", "<r/>\xf8\x88\x80\x80\x80", false },
    };
    for (const auto& c : cases)
    {
        const juce::MemoryBlock bytes (c.bytes.data(), c.bytes.size());
        // The check on its own must agree with the verdict of the reader, which is asked next.
        EXPECT_EQ (RegularFile::isUtf8Text (bytes), c.read) << c.what;
        // As bytes, and as a text made from them as they came (the update manifest's way).
        for (const bool asText : { false, true })
        {
            juce::String error;
            const auto xml = asText ? GuardedXmlReader::readText (bytes.toString(), error)
                                    : GuardedXmlReader::readBytes (bytes, error);
            if (c.read)
                EXPECT_TRUE (xml != nullptr && xml->hasTagName ("r")) << c.what << ": " << error;
            else
                EXPECT_TRUE (xml == nullptr && error == "it is not UTF-8 text")
                    << c.what << " " << asText << ": " << error;
        }
    }

    GuardedXmlReader::Limits small;
    small.maxBytes = 4;
    juce::String error;
    // Five bytes against a cap of four. The element and its trailing space would parse, so only
    // the size can be the cause.
    EXPECT_EQ (GuardedXmlReader::readBytes (juce::MemoryBlock ("<r/> ", 5), error, small), nullptr);
    EXPECT_TRUE (error.contains ("larger than")) << error;
}

TEST (GuardedXmlReader, RefusesOversizedAndIrregularFilesBeforeReading)
{
    // A random name keeps runs at the same time out of each other's folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ravix-xml-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory().wasOk());
    GuardedXmlReader::Limits small;
    small.maxBytes = 1000;
    // Shared by the calls below, so each refusal has to put its own reason in place of the last.
    juce::String error;

    const auto big = folder.getChildFile ("big.xml");
    // 3 + 2000 + 4 = 2007 bytes, over the cap of 1000, in a document that is otherwise well
    // formed.
    ASSERT_TRUE (big.replaceWithText ("<r>" + juce::String::repeatedString ("x", 2000) + "</r>"));
    EXPECT_EQ (GuardedXmlReader::readFile (big, error, small), nullptr);
    EXPECT_TRUE (error.contains ("larger than")) << error;

    // A folder and a missing path get different reasons, so a caller can tell the wrong kind of
    // file from none at all.
    EXPECT_EQ (GuardedXmlReader::readFile (folder, error), nullptr);
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    EXPECT_EQ (GuardedXmlReader::readFile (folder.getChildFile ("missing.xml"), error), nullptr);
    EXPECT_TRUE (error.contains ("does not exist")) << error;

#if ! JUCE_WINDOWS
    // Opening a FIFO with no writer blocks until one comes; it must be refused unopened.
    const auto fifo = folder.getChildFile ("keyBinds.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // existsAsFile() is true for a FIFO, so it cannot stand in for isRegular().
    EXPECT_TRUE (fifo.existsAsFile()); // what the framework says of it
    EXPECT_FALSE (RegularFile::isRegular (fifo));
    EXPECT_EQ (GuardedXmlReader::readFile (fifo, error), nullptr);
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    // This device yields zeros without end, so reading up to its end would never finish.
    EXPECT_FALSE (RegularFile::isRegular (juce::File ("/dev/zero")));
#else
    // NUL is a reserved device name on Windows, so a path ending in it must not count as a regular
    // file.
    EXPECT_FALSE (RegularFile::isRegular (folder.getChildFile ("NUL")));
    EXPECT_FALSE (RegularFile::isRegular (juce::File ("\\\\.\\pipe\\ravix-missing")));
#endif

    const auto good = folder.getChildFile ("good.xml");
    // A plain file must still be read under the default limits, or a reader that refused
    // everything would pass this test.
    ASSERT_TRUE (good.replaceWithText ("<KEYMAPPINGS basedOnDefaults=\"1\"/>"));
    const auto xml = GuardedXmlReader::readFile (good, error);
    ASSERT_NE (xml, nullptr) << error;
    EXPECT_TRUE (xml->hasTagName ("KEYMAPPINGS"));
    folder.deleteRecursively();
}
