/*
 * Checks loading XML from files and strings, saving it, and the status that each kind of failure
 * gives. Test files are written to a fresh folder, and their paths are passed in the installer's
 * own text form. The tinyxml2 document inside the wrapper is then inspected to see what a load
 * left behind.
 */
#include "installer/support/BWXmlDocument.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace brenwick;

TEST(BWXmlDocument, LoadsWellFormedFiles)
{
    const auto folder = test::FreshDirectory("xml-load");
    test::WriteFile(folder / "result.xml", "<?xml version=\"1.0\"?>\n<FenrixResult code=\"2\"> <a>x &amp; y</a></FenrixResult>");
    BWXmlDocument xml;
    ASSERT_EQ(0u, xml.LoadContentFromFile(test::PathText(folder / "result.xml").c_str()));
    const tinyxml2::XMLElement* root = xml.document().FirstChildElement("FenrixResult");
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(2, root->IntAttribute("code"));
    // The entity in the file must arrive decoded, as a plain ampersand.
    EXPECT_STREQ("x & y", root->FirstChildElement("a")->GetText());
}

TEST(BWXmlDocument, FileErrorsHaveTheirStatus)
{
    const auto folder = test::FreshDirectory("xml-errors");
    test::WriteFile(folder / "empty.xml", "");
    // The file can be read but not parsed, since its inner element is never closed. It shares its
    // status with the empty file, while a missing file or folder has another one.
    test::WriteFile(folder / "broken.xml", "<FenrixResult><a></FenrixResult>");
    BWXmlDocument xml;
    EXPECT_EQ(0xE0010002u, xml.LoadContentFromFile(test::PathText(folder / "missing.xml").c_str()));
    EXPECT_EQ(BWSTATUS_READ_FILE_FAILED, xml.LoadContentFromFile(test::PathText(folder / "empty.xml").c_str()));
    EXPECT_EQ(BWSTATUS_READ_FILE_FAILED, xml.LoadContentFromFile(test::PathText(folder / "broken.xml").c_str()));
    EXPECT_EQ(0xE0010002u, xml.LoadContentFromFile(test::PathText(folder / "no-folder" / "x.xml").c_str()));
}

TEST(BWXmlDocument, LoadFromStringDiscardsPartialContent)
{
    BWXmlDocument xml;
    EXPECT_EQ(0u, xml.LoadContentFromString("<r><c/></r>"));
    EXPECT_EQ(BWSTATUS_INVALID_DATA, xml.LoadContentFromString(""));
    // The content of the earlier good load is gone too: a failed load leaves an empty document and
    // not the previous one.
    EXPECT_EQ(nullptr, xml.document().FirstChild());
    EXPECT_EQ(BWSTATUS_INVALID_DATA, xml.LoadContentFromString(nullptr));
    // The mismatch appears only after r and c were read, so nodes may exist by then. They must not
    // stay in the document.
    EXPECT_EQ(BWSTATUS_INVALID_DATA, xml.LoadContentFromString("<r><c></r>"));
    EXPECT_EQ(nullptr, xml.document().FirstChild());
}

TEST(BWXmlDocument, SaveWritesOneDeclarationAndRoundTrips)
{
    const auto folder = test::FreshDirectory("xml-save");
    const BWWString path = test::PathText(folder / "out.xml");
    BWXmlDocument xml;
    ASSERT_EQ(0u, xml.LoadContentFromString("<FenrixResult><Code>1</Code></FenrixResult>"));
    // The loaded text has no declaration, so saving supplies it. Saving twice shows that the
    // declaration is not added a second time and that an existing file is replaced.
    ASSERT_EQ(0u, xml.SaveContentToFile(path.c_str(), BWShareMode::DenyReadWrite));
    ASSERT_EQ(0u, xml.SaveContentToFile(path.c_str(), BWShareMode::DenyNone));
    const std::string text = test::ReadFile(folder / "out.xml");
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenrixResult>\n"));
    // Starting at 1 skips the declaration at position 0, so any hit would be a second one.
    EXPECT_EQ(std::string::npos, text.find("<?xml", 1));

    BWXmlDocument reloaded;
    ASSERT_EQ(0u, reloaded.LoadContentFromFile(path.c_str()));
    EXPECT_STREQ("1", reloaded.document().FirstChildElement("FenrixResult")->FirstChildElement("Code")->GetText());
    EXPECT_EQ(0xE0010002u, xml.SaveContentToFile(test::PathText(folder / "no-folder" / "x.xml").c_str(),
                                                 BWShareMode::DenyNone));
}
