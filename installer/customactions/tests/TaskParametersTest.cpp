// The binary groups of the task actions: which files are extracted beside the task runner.
#include "FrameTestSupport.h"
#include "installer/customactions/Parameters.h"
#include "installer/customactions/TaskActionParameters.h"

namespace bwica::testing
{
namespace
{
using brenwick::BWWString;

// Each test collects for one fixed runner, ID "Fenrix" with file name "BW-Fenrix.exe", so a case
// has to supply only its parameter text.
class BinaryPassTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WcaInitialize(FakeMsi::kInstall, "Test");
        runner.binaryId = Text("Fenrix");
        runner.fileName = Text("BW-Fenrix.exe");
    }
    // Parses the text and collects from it in one step, leaving the result in binaries. Omitting
    // enabled passes nullopt, so no package list takes part, as in the first two tests.
    bool collect(const std::string& text, const std::optional<std::vector<BWWString>>& enabled = std::nullopt)
    {
        return CollectBinaries(ParseParameterText(Text(text), false), runner, enabled, binaries);
    }

    RunnerParameters runner;
    BinaryList binaries;
};

// A doubled delimiter separates groups, a single one the parameters inside a group.
const std::string G = "{::BWICAKVPDLMTR::}{::BWICAKVPDLMTR::}";
const std::string P = "{::BWICAKVPDLMTR::}";

TEST_F(BinaryPassTest, TakesWholeBinaryGroupsAfterTheRunnerAndPassesOverOtherKinds)
{
    // CfgX is left out because its group also carries K_LOG, the one thing that sets it apart from
    // the accepted CfgA and CfgB groups. The runner is listed without a binary group of its own,
    // and the slash in cfg/b.cfg becomes a backslash.
    ASSERT_TRUE(collect("K_FNXBID=Fenrix" + P + "K_TASK=t" + G + "K_BIN_ID=CfgB" + P + "K_BIN_DST=cfg/b.cfg" + G + "K_BIN_ID=CfgA" + P +
                        "K_BIN_DST=a.cfg" + G + "K_CFG=a.cfg" + P + "K_PCKCOND=PCK_A" + G + "K_BIN_ID=CfgX" + P + "K_BIN_DST=x" + P +
                        "K_LOG=l"));
    EXPECT_EQ(binaries, (BinaryList{{Text("CfgA"), Text("a.cfg")}, {Text("CfgB"), Text("cfg\\b.cfg")}, {Text("Fenrix"), Text("BW-Fenrix.exe")}}));
}

TEST_F(BinaryPassTest, RefusesIncompleteRepeatedAndEscapingGroups)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    // The third case reuses the ID that SetUp gave the runner, so it counts as a duplicate
    // although only one group names it.
    const Case cases[] = {
        {"K_BIN_DST=a.cfg", "Error 0xee000010: Missing binary ID for BW-Fenrix configuration file."},
        {"K_BIN_ID=CfgA", "Error 0xee000010: Missing relative extraction path for BW-Fenrix configuration file."},
        {"K_BIN_ID=Fenrix" + P + "K_BIN_DST=a.cfg", "Error 0xee000041: More than one binary with ID = 'Fenrix' detected."},
        {"K_BIN_ID=A" + P + "K_BIN_DST=a" + G + "K_BIN_ID=A" + P + "K_BIN_DST=b",
         "Error 0xee000041: More than one binary with ID = 'A' detected."},
        {"K_BIN_ID=A" + P + "K_BIN_DST=..\\a.cfg", "Error 0xee000041: Invalid relative path '..\\a.cfg' for a BW-Fenrix configuration file."},
        {"K_BIN_ID=A" + P + "K_BIN_DST=C:\\a.cfg", "Error 0xee000041: Invalid relative path 'C:\\a.cfg' for a BW-Fenrix configuration file."},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(collect(c.text)) << c.text;
        EXPECT_TRUE(logged(c.error)) << c.error;
    }
}

TEST_F(BinaryPassTest, ExecutionExtractsOnlyTheFilesOfEnabledPackages)
{
    // CfgB drops out because pck_a differs from PCK_A in case, while Common names no package and
    // is still extracted.
    const std::vector<BWWString> enabled{Text("PCK_A"), Text("")};
    ASSERT_TRUE(collect("K_BIN_DST=a.cfg" + P + "K_BIN_ID=CfgA" + P + "K_PCKCOND=PCK_A" + G + "K_BIN_DST=b.cfg" + P + "K_BIN_ID=CfgB" + P +
                            "K_PCKCOND=pck_a" + G + "K_BIN_DST=common.cfg" + P + "K_BIN_ID=Common",
                        enabled));
    EXPECT_EQ(binaries, (BinaryList{{Text("CfgA"), Text("a.cfg")}, {Text("Common"), Text("common.cfg")}, {Text("Fenrix"), Text("BW-Fenrix.exe")}}));
    EXPECT_TRUE(logged("Ignoring binary 'b.cfg'."));
}

TEST_F(BinaryPassTest, RunnerParametersAreCheckedInOrder)
{
    // Log and task are both empty here, and the message expected is the one for the log.
    RunnerParameters missingLog{{}, Text("BW-Fenrix.exe"), Text("Fenrix"), {}, {}, {}};
    EXPECT_FALSE(CheckRunnerParameters(missingLog));
    EXPECT_TRUE(logged("Error 0xee000010: Missing path and name of the BW-Fenrix log file."));
    RunnerParameters escaping{{}, Text("..\\..\\Windows\\x.exe"), Text("Fenrix"), Text("l"), Text("t"), {}};
    EXPECT_FALSE(CheckRunnerParameters(escaping));
    RunnerParameters nested{{}, Text("bin/BW-Fenrix.exe"), Text("Fenrix"), Text("l"), Text("t"), {}};
    EXPECT_TRUE(CheckRunnerParameters(nested));
    // The check rewrites fileName in place, so the caller holds the form with backslashes
    // afterwards.
    EXPECT_EQ(nested.fileName, Text("bin\\BW-Fenrix.exe"));
}
} // namespace
} // namespace bwica::testing
