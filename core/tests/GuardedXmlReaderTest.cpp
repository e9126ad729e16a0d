#include "core/GuardedXmlReader.h"
#include "core/RegularFile.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
juce::String nested (int depth)
{
    juce::String text;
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
    const XmlCase cases[] {
        { "a settings-like file",
          "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"a\" val=\"&lt;b&gt;\"/></PROPERTIES>", "" },
        { "64 levels", nested (64), "" },
        { "65 levels", nested (65), "nest more than 64" },
        { "30,000 levels (a crash of the parser before)", nested (30000), "nest more than 64" },
        { "tags in comments, CDATA and quotes do not count",
          "<r a='<b><c>'><!-- <x><x><x> --><![CDATA[<y><y>]]><z/></r>", "" },
        { "an entity declaration", "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><r>&a;</r>", "document type declaration" },
        { "an external document type", "<!DOCTYPE r SYSTEM \"/dev/zero\"><r/>", "document type declaration" },
        { "not XML", "just text", "no XML element" },
        { "unclosed", "<r><a>", "not valid XML" },
    };
    GuardedXmlReader::Limits limits;
    for (const auto& c : cases)
    {
        juce::String error;
        const auto xml = GuardedXmlReader::readText (c.text, error, limits);
        if (juce::String (c.refusal).isEmpty())
            EXPECT_TRUE (xml != nullptr && error.isEmpty()) << c.what << ": " << error;
        else
            EXPECT_TRUE (xml == nullptr && error.contains (c.refusal)) << c.what << ": " << error;
    }
}

TEST (GuardedXmlReader, RefusesOversizedAndIrregularFilesBeforeReading)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ravix-xml-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory().wasOk());
    GuardedXmlReader::Limits small;
    small.maxBytes = 1000;
    juce::String error;

    const auto big = folder.getChildFile ("big.xml");
    ASSERT_TRUE (big.replaceWithText ("<r>" + juce::String::repeatedString ("x", 2000) + "</r>"));
    EXPECT_EQ (GuardedXmlReader::readFile (big, error, small), nullptr);
    EXPECT_TRUE (error.contains ("larger than")) << error;

    EXPECT_EQ (GuardedXmlReader::readFile (folder, error), nullptr);
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    EXPECT_EQ (GuardedXmlReader::readFile (folder.getChildFile ("missing.xml"), error), nullptr);
    EXPECT_TRUE (error.contains ("does not exist")) << error;

#if ! JUCE_WINDOWS
    // Opening a FIFO with no writer blocks until one comes; it must be refused unopened.
    const auto fifo = folder.getChildFile ("keyBinds.xml");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_TRUE (fifo.existsAsFile()); // what the framework says of it
    EXPECT_FALSE (RegularFile::isRegular (fifo));
    EXPECT_EQ (GuardedXmlReader::readFile (fifo, error), nullptr);
    EXPECT_TRUE (error.contains ("not a regular file")) << error;
    EXPECT_FALSE (RegularFile::isRegular (juce::File ("/dev/zero")));
#else
    EXPECT_FALSE (RegularFile::isRegular (folder.getChildFile ("NUL")));
    EXPECT_FALSE (RegularFile::isRegular (juce::File ("\\\\.\\pipe\\ravix-missing")));
#endif

    const auto good = folder.getChildFile ("good.xml");
    ASSERT_TRUE (good.replaceWithText ("<KEYMAPPINGS basedOnDefaults=\"1\"/>"));
    const auto xml = GuardedXmlReader::readFile (good, error);
    ASSERT_NE (xml, nullptr) << error;
    EXPECT_TRUE (xml->hasTagName ("KEYMAPPINGS"));
    folder.deleteRecursively();
}
