/*
 * Checks how a delimiter-separated property text becomes ordered groups of key/value pairs, and
 * how ParameterReader hands those pairs to variables. The tests write such texts with "|" for the
 * delimiter; the fixture stores them in property P of the fake MSI, runs GetParams and narrows the
 * groups for comparison. Malformed input is skipped and not treated as a failure, so the log is
 * checked along with the groups. The reader tests go straight to ParseParameterText.
 */
#include "FrameTestSupport.h"
#include "installer/customactions/Parameters.h"
#include "installer/customactions/Properties.h"

namespace bwica::testing
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text with "|" standing for the delimiter.
MsiString WithDelimiters(const std::string& text)
{
    std::string out;
    // Two bars in a row become two delimiters, which end a group: "b=2|a=1||c=3" holds two groups.
    for (char c : text)
        out += c == '|' ? std::string(kParameterDelimiter) : std::string(1, c);
    return Text(out);
}

using Group = std::vector<std::pair<std::string, std::string>>;

std::vector<Group> Flatten(const std::vector<ParameterGroup>& groups)
{
    std::vector<Group> out;
    for (const ParameterGroup& group : groups)
    {
        Group flat;
        // Pairs are copied in the group's own iteration order, so ElementsAre also checks how the
        // keys are sorted.
        for (const auto& [key, value] : group)
            flat.emplace_back(FakeMsi::Narrow(key), FakeMsi::Narrow(value));
        out.push_back(flat);
    }
    return out;
}

class ParametersTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // WcaInitialize returns an HRESULT, so 0 and above is success.
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    }
    // Expects the read to succeed, so a test of a failing read has to call GetParams itself.
    std::vector<Group> parse(const std::string& text)
    {
        msi.setProperty("P", WithDelimiters(text));
        std::vector<ParameterGroup> groups;
        EXPECT_EQ(GetParams(FakeMsi::kInstall, "P", groups).value, 0u);
        return Flatten(groups);
    }
    std::vector<std::string> frameLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log())
        {
            // rfind with position 0 tests the start of a line. The traces of the property read
            // drop out, while a message that merely mentions GetProperty after "Error" stays.
            if (line.rfind("GetProperty", 0) != 0 && line.rfind("bufferSize", 0) != 0 && line.rfind("P = ", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(ParametersTest, GroupsKeepTheirOrderAndKeysSortAscending)
{
    EXPECT_THAT(parse("b=2|a=1||c=3"), ElementsAre(Group{{"a", "1"}, {"b", "2"}}, Group{{"c", "3"}}));
    EXPECT_THAT(frameLines(), IsEmpty());
}

TEST_F(ParametersTest, EmptyTextGivesNoGroups)
{
    EXPECT_THAT(parse(""), IsEmpty());
    EXPECT_THAT(frameLines(), ElementsAre("No data to parse."));
}

TEST_F(ParametersTest, StrayDelimitersCostOnlyALogLine)
{
    // The trailing delimiter leaves an empty last parameter, which is reported without harming its
    // group.
    EXPECT_THAT(parse("a=1|"), ElementsAre(Group{{"a", "1"}}));
    EXPECT_THAT(frameLines(), ElementsAre("Error 0x80070057: Invalid parameter '' is ignored."));
}

TEST_F(ParametersTest, ALeadingDoubleDelimiterIsAnEmptyGroup)
{
    EXPECT_THAT(parse("||a=1"), ElementsAre(Group{{"a", "1"}}));
    EXPECT_THAT(frameLines(), ElementsAre("Empty parameter group found. It is ignored."));
}

TEST_F(ParametersTest, ValuesMayHoldEqualSignsButKeysMustNotBeEmpty)
{
    // A parameter is split at its first "=", so the url keeps the later ones. "k=" is a valid
    // empty value; "=x" and "=" lack a key and "abc" lacks the sign.
    EXPECT_THAT(parse("url=http://h/?a=b=c|k=|=x|=|abc"), ElementsAre(Group{{"k", ""}, {"url", "http://h/?a=b=c"}}));
    EXPECT_THAT(frameLines(), ElementsAre("Error 0x80070057: Invalid parameter '=x' is ignored.",
                                          "Error 0x80070057: Invalid parameter '=' is ignored.",
                                          "Error 0x80070057: Invalid parameter 'abc' is ignored."));
}

TEST_F(ParametersTest, AGroupWithoutValidParametersIsDropped)
{
    EXPECT_THAT(parse("abc"), IsEmpty());
    EXPECT_THAT(frameLines(), ElementsAre("Error 0x80070057: Invalid parameter 'abc' is ignored.",
                                          "Error 0x80070057: Group without valid parameters found: 'abc'. It is ignored."));
}

TEST_F(ParametersTest, TheFirstOccurrenceOfAKeyWinsAndCaseMatters)
{
    // "K" sorts before "k" by character code, so both stay as separate keys, and k=2 is dropped.
    EXPECT_THAT(parse("k=1|k=2|K=3"), ElementsAre(Group{{"K", "3"}, {"k", "1"}}));
}

TEST_F(ParametersTest, AFailedReadIsReportedWithThePropertyName)
{
    // Win32 error 6 comes back as the HRESULT 0x80070000 | 6.
    msi.failingGetProperty[Text("P")] = 6;
    std::vector<ParameterGroup> groups;
    EXPECT_EQ(GetParams(FakeMsi::kInstall, "P", groups).value, 0x80070006u);
    EXPECT_TRUE(logged("Error 0x80070006: GetProperty('P') failed with 0x80070006(E_HANDLE)."));
}

TEST_F(ParametersTest, HiddenParameterTextsAreMasked)
{
    msi.setProperty("MsiHiddenProperties", Text("P"));
    EXPECT_THAT(parse("K_PASS=s3cret|bad"), ElementsAre(Group{{"K_PASS", "s3cret"}}));
    MsiString pass;
    std::vector<ParameterGroup> groups;
    // A second read is needed because parse() returns flattened pairs, not the groups the reader
    // takes.
    GetParams(FakeMsi::kInstall, "P", groups);
    ParameterReader().Key("K_PASS", "password", pass).Read(groups);
    EXPECT_EQ(pass, Text("s3cret"));
    EXPECT_TRUE(logged("password = **********"));
    EXPECT_TRUE(logged("Error 0x80070057: Invalid parameter '**********' is ignored."));
    for (const std::string& line : log())
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

class ReaderTest : public ParametersTest
{
protected:
    std::vector<ParameterGroup> groups(const std::string& text)
    {
        return ParseParameterText(WithDelimiters(text), false);
    }
    MsiString citd, noMain;
    bool citdSeen = false;
};

TEST_F(ReaderTest, AnUnknownKeyEndsItsGroupSilently)
{
    ParameterReader().Key("K_CITD", "commonTmpInstDir", citd, &citdSeen).Key("K_NOMAIN", "noMaintenance", noMain).Read(groups("K_CITD=c:\\t|K_B=x|K_NOMAIN=1"));
    EXPECT_FALSE(citdSeen); // K_B sorts first and ends the group
    EXPECT_TRUE(noMain.empty());
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(ReaderTest, TheNextGroupIsReadNormallyAndLaterGroupsReplaceValues)
{
    // K_A sorts before K_CITD and ends the first group, so "first" is neither stored nor logged.
    // The empty K_NOMAIN is still a known key and gets its line.
    ParameterReader().Key("K_CITD", "commonTmpInstDir", citd, &citdSeen).Key("K_NOMAIN", "noMaintenance", noMain).Read(groups("K_A=1|K_CITD=first||K_CITD=second|K_NOMAIN="));
    EXPECT_TRUE(citdSeen);
    EXPECT_EQ(citd, Text("second"));
    EXPECT_THAT(log(), ElementsAre("commonTmpInstDir = second", "noMaintenance = "));
}

TEST_F(ReaderTest, ReportingActionsSkipUnknownKeysWithAnError)
{
    ParameterReader(ParameterReader::UnknownKey::IsReported).Key("K_RMDIR", "dirToRemove", citd).Read(groups("K_A=1|K_RMDIR=C:\\x"));
    EXPECT_EQ(citd, Text("C:\\x"));
    EXPECT_THAT(log(), ElementsAre("Error 0x80070057: Unexpected parameter 'K_A' is ignored.", "dirToRemove = C:\\x"));
}
} // namespace
} // namespace bwica::testing
