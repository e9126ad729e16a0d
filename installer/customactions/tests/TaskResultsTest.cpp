// The task runner's answers: reduction of exit codes, the result file, the command line, the
// relative paths parameters may name, and the progress records.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"
#include "installer/customactions/RelativePaths.h"
#include "installer/customactions/TaskCommandLine.h"
#include "installer/customactions/TaskProgress.h"
#include "installer/customactions/TaskResults.h"
#include "testing/AsciiText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Declared here so that ProgressTest can call the exported entry point directly with the fake
// install handle.
BWICA_EXPORT CaPrepareProgressOutput(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
using brenwick::BWWString;

// Expected texts go through this conversion because BWWString holds 16-bit characters off Windows
// too, where a wide literal would not fit.
constexpr auto W = asciiToWide<brenwick::BWWChar>;

TEST(TaskResultReduction, FollowsTheRankingAfterTheAcceptanceTest)
{
    struct Case
    {
        std::vector<uint32_t> codes;
        uint32_t reduced;
    };
    // The rank of a code is not its number: 21 wins over 18, but 16 over 17 and 9 over 21. 7 ranks
    // below 0, so {0, 7} gives 0 and only a list of nothing but 7 gives 7. A code that is not
    // accepted, such as 4, 5, 14 or 22, turns the whole list into 3, even beside a 9. An empty
    // list counts as success.
    const Case cases[] = {
        {{}, 0},
        {{0, 0, 0}, 0},
        {{7, 7}, 7},
        {{0, 7}, 0},
        {{7}, 7},
        {{2, 1}, 2},
        {{1, 0}, 1},
        {{12, 2, 9}, 9},
        {{21, 18}, 21},
        {{17, 16}, 16},
        {{0, 2, 0}, 2},
        {{0, 7, 0}, 0},
        {{21}, 21},
        {{21, 9}, 9},
        {{8, 19}, 8},
        {{0, 3}, 3},
        {{4}, 3},
        {{22, 9}, 3},
        {{5}, 3},
        {{14}, 3},
        {{6, 15}, 3},
        {{9, 0xFFFFFFFF}, 3},
        {{20, 10, 13}, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessTaskResultList(c.codes), c.reduced) << ::testing::PrintToString(c.codes);
}

TEST_F(FrameTest, AnUnacceptedCodeIsLoggedAsInformation)
{
    WcaInitialize(FakeMsi::kInstall, "Test");
    // The expected message lacks the "Error 0x" prefix that reported failures carry in the other
    // tests, which is what marks it as information.
    EXPECT_EQ(ProcessTaskResultList({0, 3}), 3u);
    EXPECT_TRUE(logged("Result code 3 for a package of the task detected. This is handled as error."));
}

// Gives each test a folder under the temp directory for the result files it writes. TearDown
// deletes the folder with its content, so nothing carries over to the next test.
class ResultFileTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WcaInitialize(FakeMsi::kInstall, "Test");
        folder = std::filesystem::temp_directory_path() / ("ravix-results-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        FrameTest::TearDown();
    }

    // Each call overwrites the same result.xml, so a case must be loaded before the next one is
    // written. The stream is a temporary that closes at the end of its statement, which puts the
    // content on disk before the path is returned.
    BWWString write(const std::string& content)
    {
        const std::filesystem::path file = folder / "result.xml";
        std::ofstream(file, std::ios::binary) << content;
        return pathText(file);
    }
    // Converts to the character type of BWWString: wide characters on Windows, UTF-16 elsewhere.
    static BWWString pathText(const std::filesystem::path& path)
    {
#ifdef _WIN32
        return path.wstring();
#else
        return path.u16string();
#endif
    }

    std::filesystem::path folder;
};

// Attributes and children are inserted as they stand, so a case can leave out an attribute or nest
// elements wrongly.
std::string ResultFile(const std::string& attributes, const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenrixResult " + attributes + ">" + children + "</FenrixResult>\n";
}

TEST_F(ResultFileTest, ReadsTheExitCodeAsPercentUReadsIt)
{
    struct Case
    {
        std::string content;
        uint32_t code;
    };
    const std::string version = "FormatVersionMajor=\"1\" FormatVersionMinor=\"0\"";
    // Leading blanks and trailing letters do not hurt, as with %u: "2x" reads as 2. The minor
    // version may be higher than 0, so 7 passes, and so does -1, which an unsigned read turns into
    // 4294967295. Unknown siblings of ExitCode, and an element ahead of the root, are passed over.
    const Case cases[] = {
        {ResultFile(version, "<ExitCode>2</ExitCode>"), 2},
        {ResultFile(version, "<ExitCode> 2 </ExitCode>"), 2},
        {ResultFile(version, "<ExitCode>2x</ExitCode>"), 2},
        {ResultFile(version, "<ExitCode><![CDATA[21]]></ExitCode>"), 21},
        {ResultFile("FormatVersionMajor=\"1\" FormatVersionMinor=\"7\"", "<Other/><ExitCode>9</ExitCode><Note>x</Note>"), 9},
        {ResultFile("FormatVersionMajor=\" 1\" FormatVersionMinor=\"-1\"", "<ExitCode>0</ExitCode>"), 0},
        {"<Before/><FenrixResult " + version + "><ExitCode>1</ExitCode></FenrixResult>", 1},
    };
    for (const Case& c : cases)
    {
        // 99 occurs in none of the cases, so a code that was never written would show up.
        uint32_t code = 99;
        EXPECT_EQ(LoadResult(code, write(c.content)), 0u) << c.content;
        EXPECT_EQ(code, c.code) << c.content;
    }
}

TEST_F(ResultFileTest, RefusesWhatDoesNotFollowTheFormat)
{
    struct Case
    {
        std::string content;
        uint32_t status;
    };
    const std::string version = "FormatVersionMajor=\"1\" FormatVersionMinor=\"0\"";
    // The status tells the kinds of failure apart: 0xEE000091 for text that does not parse,
    // 0xEE000039 for an absent version attribute, 0xEE000024 for an empty ExitCode and 0xEE000051
    // for other content that breaks the format. ExitCode must be a direct child of the root and
    // occur once. A comment after the number is refused, although CDATA is accepted.
    const Case cases[] = {
        {"", 0xEE000091},
        {"<FenrixResult", 0xEE000091},
        {"<Other " + version + "><ExitCode>0</ExitCode></Other>", 0xEE000051},
        {ResultFile("FormatVersionMinor=\"0\"", "<ExitCode>0</ExitCode>"), 0xEE000039},
        {ResultFile("FormatVersionMajor=\"1\"", "<ExitCode>0</ExitCode>"), 0xEE000039},
        {ResultFile("FormatVersionMajor=\"one\" FormatVersionMinor=\"0\"", "<ExitCode>0</ExitCode>"), 0xEE000051},
        {ResultFile("FormatVersionMajor=\"2\" FormatVersionMinor=\"0\"", "<ExitCode>0</ExitCode>"), 0xEE000051},
        {ResultFile(version, ""), 0xEE000051},
        {ResultFile(version, "<ExitCode>1</ExitCode><ExitCode>2</ExitCode>"), 0xEE000051},
        {ResultFile(version, "<Inner><ExitCode>1</ExitCode></Inner>"), 0xEE000051},
        {ResultFile(version, "<ExitCode></ExitCode>"), 0xEE000024},
        {ResultFile(version, "<ExitCode>2<!-- note --></ExitCode>"), 0xEE000051},
        {ResultFile(version, "<ExitCode><Code>2</Code></ExitCode>"), 0xEE000051},
        {ResultFile(version, "<ExitCode>two</ExitCode>"), 0xEE000051},
    };
    for (const Case& c : cases)
    {
        uint32_t code = 99;
        EXPECT_EQ(LoadResult(code, write(c.content)), c.status) << c.content;
    }
    EXPECT_TRUE(logged("Error 0xee000051: Expected 1 element for exit code, found 2."));
    EXPECT_TRUE(logged("Error 0xee000051: No root element 'FenrixResult' found."));
    // Only the major number decides here: 2 differs from the implemented 1, while higher minor
    // numbers pass in the test above.
    EXPECT_TRUE(logged("Error 0xee000051: XML result file format version is 2.0. Implemented version is 1.0. File major "
                       "version must be identical. File minor version must be greater than or equal."));
    EXPECT_TRUE(logged("Error 0xee000039: Failed with 0xEE000039(BWSTATUS_NOT_FOUND) to get attribute 'FormatVersionMinor' of the root."));
}

TEST_F(ResultFileTest, AMissingFileGivesTheRunTimeError)
{
    uint32_t code = 0;
    // An absent file has a status of its own, distinct from the 0xEE000091 that an empty file
    // gives.
    EXPECT_EQ(LoadResult(code, pathText(folder / "absent.xml")), 0xE0010002u);
}

TEST(TaskCommandLine, IsBuiltWordForWordWithoutEscaping)
{
    const BWWString runner = W("C:\\Windows\\Installer\\{G}\\BW-Fenrix.exe");
    const BWWString cfg = W("C:\\Program Files\\Ravix\\App\\setup.cfg");
    const BWWString log = W("C:\\Temp\\fenrix.log");
    // Without a target or result path their options are left out altogether. The three paths are
    // quoted but the task is not, and -v comes last.
    EXPECT_EQ(BuildTaskCommandLine(runner, cfg, W("select"), log, std::nullopt, std::nullopt),
              W("\"C:\\Windows\\Installer\\{G}\\BW-Fenrix.exe\" task select --cfg \"C:\\Program Files\\Ravix\\App\\setup.cfg\" "
                "--logfile \"C:\\Temp\\fenrix.log\" -v"));
    // The blank in "install now" stays unquoted, so the runner sees two arguments. Both trailing
    // backslashes of the target are cut, because a backslash right before the closing quote would
    // escape that quote when the runner splits its command line.
    EXPECT_EQ(BuildTaskCommandLine(runner, cfg, W("install now"), log, W("C:\\Program Files\\Ravix\\App\\\\"),
                                   W("C:\\Temp\\{C}\\App\\result.xml")),
              W("\"C:\\Windows\\Installer\\{G}\\BW-Fenrix.exe\" task install now --cfg \"C:\\Program Files\\Ravix\\App\\setup.cfg\" "
                "--logfile \"C:\\Temp\\fenrix.log\" --target \"C:\\Program Files\\Ravix\\App\" --result "
                "\"C:\\Temp\\{C}\\App\\result.xml\" -v"));
    // A target made up only of backslashes is cut down to nothing, yet the option itself is still
    // passed.
    EXPECT_EQ(BuildTaskCommandLine(runner, cfg, W("t"), log, W("\\\\"), std::nullopt),
              W("\"C:\\Windows\\Installer\\{G}\\BW-Fenrix.exe\" task t --cfg \"C:\\Program Files\\Ravix\\App\\setup.cfg\" "
                "--logfile \"C:\\Temp\\fenrix.log\" --target \"\" -v"));
}

TEST(RelativePaths, StayInsideTheirBaseFolder)
{
    struct Case
    {
        const char* value;
        const char* canonical; // nullptr: refused
    };
    // Any ".." is refused, even in App/../x, which would end up inside the base. Parts such as
    // "..." and ".. " are refused as well, since Windows drops trailing dots and blanks from
    // names. Device names count in any case, with an extension or with a trailing blank, but only
    // as a whole part: CONFIG and COM10 are ordinary names. A colon is refused both as a drive and
    // as a stream separator.
    const Case cases[] = {
        {"App", "App"},
        {"App/cfg/setup.cfg", "App\\cfg\\setup.cfg"},
        {".\\App\\\\x.cfg", "App\\x.cfg"},
        {".", ""},
        {"a.b\\c d", "a.b\\c d"},
        {"CONFIG\\COM10", "CONFIG\\COM10"},
        {"..\\x", nullptr},
        {"App\\..\\..\\x", nullptr},
        {"App/../x", nullptr},
        {"...\\x", nullptr},
        {"a\\.. \\x", nullptr},
        {"\\Windows\\x", nullptr},
        {"/x", nullptr},
        {"C:x", nullptr},
        {"C:\\x", nullptr},
        {"x.cfg:stream", nullptr},
        {"\\\\server\\share", nullptr},
        {"NUL", nullptr},
        {"a\\con.txt", nullptr},
        {"com1", nullptr},
        {"LPT9.log", nullptr},
        {"aux \\x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        BWWString canonical = W("unchanged");
        const bool accepted = CanonicalRelativePath(W(c.value), canonical);
        EXPECT_EQ(accepted, c.canonical != nullptr) << c.value;
        if (accepted && c.canonical != nullptr)
            EXPECT_EQ(canonical, W(c.canonical)) << c.value;
    }
}

TEST(ProgressTotal, IsComputedWideAndRefusedBeyondTheRecordsRange)
{
    int32_t total = 0;
    EXPECT_TRUE(ComputeProgressTotal(2, 3, total));
    EXPECT_EQ(total, 6000000);
    // Each package of each task is worth 1000000 ticks. 2147 packages give 2147000000, just below
    // the signed 32-bit limit of 2147483647, and 2148 would pass it.
    EXPECT_TRUE(ComputeProgressTotal(2147, 1, total));
    EXPECT_EQ(total, 2147000000);
    EXPECT_FALSE(ComputeProgressTotal(2148, 1, total));
    EXPECT_FALSE(ComputeProgressTotal(0x10000, 0x10000, total)); // wraps to a small number in 32 bits
}

class ProgressTest : public FrameTest
{
protected:
    // Runs the action as the installer would: the parameters go in through the property, and the
    // return value is an installer exit code such as 0, 1602 or 1603.
    uint32_t prepare(const std::string& parameters)
    {
        msi.setProperty("BWICA_PROP_PREPARE_PROGRESS_OUTPUT", Text(parameters));
        return CaPrepareProgressOutput(FakeMsi::kInstall);
    }
    // The progress messages sent, each with its fields from field 1 on.
    std::vector<FakeMsi::Message> progress() const
    {
        // Field 0 is dropped from each copy, so index 0 of a copy is field 1 of the record.
        // Message types other than progress and action start are left out.
        std::vector<FakeMsi::Message> found;
        for (const FakeMsi::Message& message : msi.messages)
        {
            if (message.type == msi::kMessageProgress || message.type == msi::kMessageActionStart)
                found.push_back(FakeMsi::Message{message.type, {message.fields.begin() + 1, message.fields.end()}});
        }
        return found;
    }
};

TEST_F(ProgressTest, AnnouncesTasksTimesPackagesTimesAMillionAndReportsStrayKeys)
{
    // The count may be given in hexadecimal: 0x3 is read as 3. The stray K_X is reported as an
    // error but does not fail the action.
    EXPECT_EQ(prepare("K_TASKNB=2{::BWICAKVPDLMTR::}K_PCKNB=0x3{::BWICAKVPDLMTR::}K_X=1"), 0u);
    const auto sent = progress();
    ASSERT_EQ(sent.size(), 1u);
    // Progress type 3 adds ticks to the expected total, here 2 tasks times 3 packages times
    // 1000000.
    EXPECT_EQ(sent[0].fields, (std::vector<std::variant<MsiString, int32_t>>{3, 6000000}));
    EXPECT_TRUE(logged("numberOfTasks = 2"));
    EXPECT_TRUE(logged("numberOfPackages = 3"));
    EXPECT_TRUE(logged("Error 0x80070057: Unexpected parameter 'K_X' is ignored."));
}

TEST_F(ProgressTest, RefusesMissingCountsTotalsOutOfRangeAndHonoursACancel)
{
    EXPECT_EQ(prepare("K_TASKNB=2"), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: Missing number of packages. Cannot be zero."));
    EXPECT_EQ(prepare("K_TASKNB=x{::BWICAKVPDLMTR::}K_PCKNB=1"), 1603u);
    // 3000 tasks for one package would need 3000000000 ticks, more than a signed 32-bit field can
    // hold. None of the three refused calls may have sent a progress message by then.
    EXPECT_EQ(prepare("K_TASKNB=3000{::BWICAKVPDLMTR::}K_PCKNB=1"), 1603u);
    EXPECT_TRUE(progress().empty());
    EXPECT_TRUE(logged("Error 0xee000067: 3000 tasks for 1 packages exceed the range of the progress bar."));

    // The status starts at 0 so that the 1001 expected after the cancel can only come from the
    // action.
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    msi.answer = [](int32_t type, const std::string&) { return type == msi::kMessageProgress ? msi::kIdCancel : 0; };
    EXPECT_EQ(prepare("K_TASKNB=1{::BWICAKVPDLMTR::}K_PCKNB=1"), 1602u);
    EXPECT_EQ(statusCode(), "1001");
}

TEST_F(ProgressTest, TaskRecordsNameTheTaskAndStepAMillionTicks)
{
    WcaInitialize(FakeMsi::kInstall, "Test");
    const int handles = msi.openHandles();
    // The start sends two records, the action start and a type 1 progress record, and the increase
    // adds a third.
    EXPECT_EQ(StartProgressOutputForTask(FakeMsi::kInstall, W("install"), W("Installing the driver")), 0u);
    EXPECT_EQ(IncreaseProgressOutputForTask(FakeMsi::kInstall), 0u);
    using Fields = std::vector<std::variant<MsiString, int32_t>>;
    const auto sent = progress();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, msi::kMessageActionStart);
    EXPECT_EQ(sent[0].fields, (Fields{Text("install"), Text("Installing the driver"), Text("")}));
    EXPECT_EQ(sent[1].fields, (Fields{1, 1, 0}));
    // Progress type 2 moves the bar by the same 1000000 ticks that the announced total holds for
    // one package of one task, so steps and total add up.
    EXPECT_EQ(sent[2].fields, (Fields{2, 1000000, 0}));
    EXPECT_EQ(msi.openHandles(), handles);

    msi.answer = [](int32_t type, const std::string&) { return type == msi::kMessageActionStart ? msi::kIdCancel : 0; };
    // 0x80070642 is installer code 1602, user cancel, as an HRESULT: 0x642 is 1602. The handle
    // count must be unchanged on this early exit too.
    EXPECT_EQ(StartProgressOutputForTask(FakeMsi::kInstall, W("install"), W("x")), 0x80070642u);
    EXPECT_EQ(msi.openHandles(), handles);
}
} // namespace
} // namespace bwica::testing
