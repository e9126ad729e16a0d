// The task actions of the real bwinstallerca.dll in Wine's msiexec, with the task runner
// stand-in carried in the test package: what the runner was started with, what the actions
// publish, the result files they leave, and what they refuse to extract or start.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MsiexecTestSupport.h"
#include "testing/AsciiText.h"
#include "testing/TestOutputFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using bwica::testing::Environment;
using bwica::testing::MsiRun;
using bwica::testing::ReadFile;
using bwica::testing::ReadLines;
using bwica::testing::RunMsiexec;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace fs = std::filesystem;
const std::string kDelimiter = "{::BWICAKVPDLMTR::}";

// The separator is added only once the text has content, so empty pieces at the start leave no
// trace.
std::string Join(const std::vector<std::string>& parameters, const std::string& separator)
{
    std::string text;
    for (const std::string& parameter : parameters)
        text += (text.empty() ? "" : separator) + parameter;
    return text;
}

// Parameter groups in the parameter text.
std::string Groups(const std::vector<std::vector<std::string>>& groups)
{
    // Parameters are joined inside each group first, then the groups with the doubled delimiter:
    // {{a, b}, {c}} becomes a, one delimiter, b, two delimiters, c.
    std::vector<std::string> texts;
    for (const auto& group : groups)
        texts.push_back(Join(group, kDelimiter));
    return Join(texts, kDelimiter + kDelimiter);
}

// One runner start as the stand-in recorded it.
struct RunnerCall
{
    // The raw command line shows the quoting, while arguments shows how the runner split it, each
    // piece in brackets.
    std::string commandLine;
    std::string arguments;
};

class TaskRunnerTest : public ::testing::Test
{
protected:
    // The folder is named after the test and emptied first, so files of an earlier session cannot
    // satisfy a check. The two subfolders later serve as the result folder and the installation
    // target.
    void SetUp() override
    {
        package = Environment("RAVIX_CA_TASK_PACKAGE");
        ASSERT_FALSE(package.empty()) << "RAVIX_CA_TASK_PACKAGE names the test package";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = testOutputFolder() / ("tasks-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder / "citd");
        fs::create_directories(folder / "install");
        logPath = folder / "msiexec.log";
    }

    // Only a product that the last Install left in place is removed; after a failed install there
    // is nothing to uninstall.
    void TearDown() override
    {
        if (installed)
            Msiexec("/x \"" + package + "\" /qn");
    }

    static DWORD Msiexec(const std::string& arguments) { return RunMsiexec(asciiToWide(arguments)); }

    // Can be called repeatedly in one test. A product still in place is uninstalled first, because
    // /i on an installed product would start maintenance instead of a first installation.
    MsiRun Install(const std::string& properties)
    {
        if (installed)
        {
            Msiexec("/x \"" + package + "\" /qn");
            installed = false;
        }
        // Without this, a run that writes no log would be judged by the lines of the previous one.
        fs::remove(logPath);
        MsiRun run;
        run.exitCode = Msiexec("/i \"" + package + "\" /qn /l*v \"" + logPath.string() + "\" " + properties);
        // 3010 means success with a restart required, so the product is installed in that case
        // too.
        installed = run.exitCode == 0 || run.exitCode == 3010;
        run.log = ReadLines(logPath);
        return run;
    }

    void Script(const std::vector<std::string>& lines)
    {
        std::ofstream(folder / "fenrix-script.txt", std::ios::binary) << Join(lines, "\n") << "\n";
    }

    // Reading consumes the record: the file is deleted afterwards, so the next call returns only
    // the starts made since. An argv line belongs to the cmdline line before it.
    std::vector<RunnerCall> Calls() const
    {
        std::vector<RunnerCall> calls;
        for (const std::string& line : ReadLines(folder / "fenrix-calls.txt"))
        {
            // The 9 and the 5 below are the lengths of the two prefixes. The blank after "argv:"
            // is kept, which is why the expected argument texts begin with one.
            if (line.rfind("cmdline: ", 0) == 0)
                calls.push_back(RunnerCall{line.substr(9), {}});
            else if (line.rfind("argv:", 0) == 0 && !calls.empty())
                calls.back().arguments = line.substr(5);
        }
        fs::remove(folder / "fenrix-calls.txt");
        return calls;
    }

    std::string RunnerLog() const { return (folder / "fenrix.log").string(); }
    std::string Citd() const { return (folder / "citd").string(); }
    std::string InstallFolder() const { return (folder / "install").string(); }

    // The general group the three actions share.
    std::vector<std::string> Runner(const std::string& task) const
    {
        return {"K_FNXBID=Fenrix", "K_FNXNAME=BW-Fenrix.exe", "K_LOG=" + RunnerLog(), "K_TASK=" + task};
    }

    // The runner's path from a recorded call: the quoted first piece.
    static std::string RunnerPath(const RunnerCall& call)
    {
        // Relies on the command line starting with a quote. For "C:\x.exe" task the closing quote
        // is at index 9, so 8 characters are taken from index 1.
        return call.commandLine.substr(1, call.commandLine.find('"', 1) - 1);
    }
    static std::string ExtractionFolder(const RunnerCall& call)
    {
        const std::string runner = RunnerPath(call);
        return runner.substr(0, runner.rfind('\\'));
    }

    // Each binary group places a file and each K_CFG group ties that file to a package. B is
    // extracted to cfg/b.cfg but named as cfg\b.cfg, so the two only match once separators are
    // unified. The outer quotes hold the value together for msiexec, since it may contain blanks.
    std::string Selection(const std::string& task) const
    {
        return "BWICA_PROP_SELECT_PACKAGES_TO_INSTALL=\"" +
               Groups({Runner(task), {"K_BIN_DST=cfg\\a.cfg", "K_BIN_ID=CfgA"}, {"K_BIN_DST=cfg/b.cfg", "K_BIN_ID=CfgB"}, {"K_BIN_DST=cfg\\c.cfg", "K_BIN_ID=CfgC"}, {"K_CFG=cfg\\a.cfg", "K_PCKCOND=PCK_A"}, {"K_CFG=cfg\\b.cfg", "K_PCKCOND=PCK_B"}, {"K_CFG=cfg\\c.cfg", "K_PCKCOND=PCK_C"}}) +
               "\"";
    }

    // Execution parameters: packages A and B (enabled) and C (not), their files extracted into
    // the folders the packages name, the previous results handled when asked.
    std::string ExecutionGroups(const std::string& task, bool previousResults, const std::vector<std::string>& extra = {}) const
    {
        // The extra parameters must join the general group before the groups are put together,
        // since a group of their own would be a different kind.
        std::vector<std::string> general = Runner(task);
        general.push_back("K_CITD=" + Citd());
        general.push_back("K_UTID=1");
        general.push_back(std::string("K_HPTR=") + (previousResults ? "1" : "0"));
        general.insert(general.end(), extra.begin(), extra.end());
        // The paths have to fit together: K_BIN_DST is K_PCK_TMPRPATH, K_PCK_RPATH and K_CFGNAME
        // joined, as in PA, AppA and setup.cfg. If one changes, the configuration file no longer
        // lies where the package looks for it.
        return Groups({general, {"K_ENPCKS=PCK_A,PCK_B"}, {"K_BIN_DST=PA\\AppA\\setup.cfg", "K_BIN_ID=CfgA", "K_PCKCOND=PCK_A"}, {"K_BIN_DST=PB\\AppB\\setup.cfg", "K_BIN_ID=CfgB", "K_PCKCOND=PCK_B"}, {"K_BIN_DST=PC\\AppC\\setup.cfg", "K_BIN_ID=CfgC", "K_PCKCOND=PCK_C"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_A", "K_PCK_RPATH=AppA", "K_PCK_TMPRPATH=PA", "K_RESNAME=result.xml"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_B", "K_PCK_RPATH=AppB", "K_PCK_TMPRPATH=PB", "K_RESNAME=result.xml"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_C", "K_PCK_RPATH=AppC", "K_PCK_TMPRPATH=PC", "K_RESNAME=result.xml"}});
    }

    std::string package;
    fs::path folder;
    fs::path logPath;
    // Follows the outcome of the last Install, and both Install and TearDown decide by it whether
    // to uninstall.
    bool installed = false;
};

TEST_F(TaskRunnerTest, SelectionEnablesThePackagesWhoseTaskSucceeds)
{
    // B's 7 only leaves that package out. The codes 0, 7, 0 reduce to 0, so the action succeeds
    // and A and C are enabled.
    Script({"A.select.exit=0", "B.select.exit=7", "C.select.exit=0"});
    const MsiRun run = Install("RUN_SELECT=1 " + Selection("select"));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.property("KVP_ENPCKS"), "K_ENPCKS=PCK_A,PCK_C");
    EXPECT_EQ(run.property("BWICA_PROP_NUMBER_OF_PACKAGES_TO_INSTALL"), "2");
    EXPECT_EQ(run.property("PCK_A"), "1");
    EXPECT_EQ(run.property("PCK_B"), "");
    EXPECT_THAT(run.linesOf("CaSelectPackagesToInstall"), Contains("ProcessTaskResultList returned result 0."));

    const std::vector<RunnerCall> calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    const std::string extraction = ExtractionFolder(calls[0]);
    // The extraction folder ends in a GUID in braces. It is taken from the first recorded call,
    // because its name is not known beforehand.
    EXPECT_TRUE(std::regex_match(extraction, std::regex(R"(.*\\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})"))) << extraction;
    EXPECT_EQ(calls[1].commandLine, "\"" + extraction + "\\BW-Fenrix.exe\" task select --cfg \"" + extraction +
                                        "\\cfg\\b.cfg\" --logfile \"" + RunnerLog() + "\" -v");
    EXPECT_EQ(calls[1].arguments, " [task] [select] [--cfg] [" + extraction + "\\cfg\\b.cfg] [--logfile] [" + RunnerLog() + "] [-v]");
    EXPECT_FALSE(fs::exists(extraction)) << "the extraction folder is removed";
}

TEST_F(TaskRunnerTest, ValidationJudgesTheInstallFolderOfEveryEnabledPackage)
{
    // Package C has a group too but is not in K_ENPCKS, so only two runner starts are expected.
    const std::string validation =
        "BWICA_PROP_VALIDATE_INSTALL_PATH=\"" +
        Groups({Runner("check path"), {"K_ENPCKS=PCK_A,PCK_B"}, {"K_BIN_DST=PA\\AppA\\setup.cfg", "K_BIN_ID=CfgA"}, {"K_BIN_DST=PB\\AppB\\setup.cfg", "K_BIN_ID=CfgB"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_A", "K_PCK_RPATH=AppA", "K_PCK_TMPRPATH=PA"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_B", "K_PCK_RPATH=AppB", "K_PCK_TMPRPATH=PB"}, {"K_CFGNAME=setup.cfg", "K_PCKCOND=PCK_C", "K_PCK_RPATH=AppC", "K_PCK_TMPRPATH=PC"}}) +
        "\" INSTDIR=\"" + InstallFolder() + "\"";
    // The runner splits a task name at its blank: the stand-in sees the task "check".
    Script({"A.check.exit=21", "B.check.exit=0"});
    MsiRun run = Install("RUN_VALIDATE=1 " + validation);
    EXPECT_EQ(run.exitCode, 0u);
    // A 21 from A marks the folder as not valid without failing the installation.
    EXPECT_EQ(run.property("WIXUI_INSTALLDIR_VALID"), "0");
    std::vector<RunnerCall> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    const std::string extraction = ExtractionFolder(calls[0]);
    // The target is the install folder plus K_PCK_RPATH alone; the PA part belongs only to the
    // extraction folder. The task name is passed unquoted and arrives as two arguments.
    EXPECT_EQ(calls[0].commandLine, "\"" + extraction + "\\BW-Fenrix.exe\" task check path --cfg \"" + extraction +
                                        "\\PA\\AppA\\setup.cfg\" --logfile \"" + RunnerLog() + "\" --target \"" + InstallFolder() +
                                        "\\AppA\" -v");
    EXPECT_EQ(calls[0].arguments, " [task] [check] [path] [--cfg] [" + extraction + "\\PA\\AppA\\setup.cfg] [--logfile] [" +
                                      RunnerLog() + "] [--target] [" + InstallFolder() + "\\AppA] [-v]");

    // 9 outranks 21, so the run counts as an error and the action fails, where 21 alone only
    // turned the property to 0.
    Script({"A.check.exit=21", "B.check.exit=9"});
    run = Install("RUN_VALIDATE=1 " + validation);
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_EQ(run.property("WIXUI_INSTALLDIR_VALID"), "1");
    EXPECT_THAT(run.linesOf("CaValidateInstallPath"), Contains("ProcessTaskResultList returned result 9."));
}

TEST_F(TaskRunnerTest, ExecutionReducesTheRunsAndASecondRunKeepsTheRestartOnRecord)
{
    Script({"A.install.exit=0", "B.install.exit=2"});
    MsiRun run = Install("RUN_PREPARE_PROGRESS=1 BWICA_PROP_PREPARE_PROGRESS_OUTPUT=\"K_TASKNB=1" + kDelimiter +
                         "K_PCKNB=2\" RUN_EXECUTE=1 BWICA_PROP_EXECUTE_TASK=\"" +
                         ExecutionGroups("install", false, {"K_TPT=Installing the packages"}) + "\"");
    EXPECT_EQ(run.exitCode, 0u); // 2 lets the setup go on
    EXPECT_EQ(run.property("BWICA_PROP_STATUS_CODE"), "2");
    EXPECT_THAT(run.linesOf("CaPrepareProgressOutput"), Contains("Finished successfully."));
    const std::vector<std::string> progress = run.linesOf("CaExecuteTask");
    // The task is announced once, but the bar advances once for each of the two enabled packages.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "StartProgressOutputForTask succeeded."), 1);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), "IncreaseProgressOutputForTask succeeded."), 2);
    EXPECT_THAT(run.linesOf("CaExecuteTask"), Contains("Task succeeded for all packages, but reboot is required to continue."));
    EXPECT_THAT(run.linesOf("CaExecuteTask"), Contains(::testing::HasSubstr("Ignoring package with configuration '")));
    std::vector<RunnerCall> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    const std::string extraction = ExtractionFolder(calls[1]);
    // On execution the target is the package's folder inside the extraction folder, and the result
    // goes to K_CITD under K_PCK_TMPRPATH, so each package keeps its own result file.
    EXPECT_EQ(calls[1].commandLine, "\"" + extraction + "\\BW-Fenrix.exe\" task install --cfg \"" + extraction +
                                        "\\PB\\AppB\\setup.cfg\" --logfile \"" + RunnerLog() + "\" --target \"" + extraction +
                                        "\\PB\\AppB\" --result \"" + Citd() + "\\PB\\result.xml\" -v");
    const fs::path resultB = folder / "citd" / "PB" / "result.xml";
    EXPECT_THAT(ReadFile(resultB), ::testing::HasSubstr("<ExitCode>2</ExitCode>"));
    EXPECT_TRUE(fs::exists(folder / "citd" / "PA" / "result.xml"));

    // After the restart: the previous results are read, B's is backed up, and B's new success
    // puts the restart requirement back into its result file.
    Script({"A.install.exit=0", "B.install.exit=0"});
    // This run reads the result files the first one left in citd, so the two installs must stay in
    // this order. Both packages now return 0, yet the status stays 2 because B's earlier 2 is
    // restored from the backup.
    run = Install("RUN_EXECUTE=1 BWICA_PROP_EXECUTE_TASK=\"" + ExecutionGroups("install", true) + "\"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.property("BWICA_PROP_STATUS_CODE"), "2");
    const std::vector<std::string> lines = run.linesOf("CaExecuteTask");
    EXPECT_THAT(lines, Contains("Result backup file '" + resultB.string() + ".bak' created."));
    EXPECT_THAT(lines, Contains("Result file '" + resultB.string() + "' restored from backup."));
    EXPECT_THAT(ReadFile(resultB), ::testing::HasSubstr("<ExitCode>2</ExitCode>"));
    EXPECT_TRUE(fs::exists(resultB.string() + ".bak"));
    EXPECT_EQ(Calls().size(), 2u);

    // A failed run before the restart stays a failure: the task is skipped and the action fails.
    Script({"A.install.exit=0", "B.install.exit=4"});
    // Prepares the next step: 4 is not an accepted code and reduces to 3, which the following run
    // finds as the previous result.
    Install("RUN_EXECUTE=1 BWICA_PROP_EXECUTE_TASK=\"" + ExecutionGroups("install", false) + "\"");
    // Discards the starts of the failed run, so that the empty list expected below speaks only of
    // the skipped task.
    Calls();
    Script({"A.install.exit=0", "B.install.exit=0"});
    run = Install("RUN_EXECUTE=1 BWICA_PROP_EXECUTE_TASK=\"" + ExecutionGroups("install", true) + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaExecuteTask"),
                Contains("Previous task completed with 3. We didn't expect to be called for the current task, so we skip it."));
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(TaskRunnerTest, AMissingResultFileFailsTheTask)
{
    // B exits with 0 but leaves no result file. The exit code alone does not count as success, and
    // the task reduces to 3.
    Script({"A.install.exit=0", "B.install.exit=0", "B.install.result=none"});
    const MsiRun run = Install("RUN_EXECUTE=1 BWICA_PROP_EXECUTE_TASK=\"" + ExecutionGroups("install", false) + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaExecuteTask"), Contains("ProcessTaskResultList returned result 3."));
}

TEST_F(TaskRunnerTest, APathLeavingTheExtractionFolderIsRefusedBeforeAnythingIsWritten)
{
    Script({});
    const std::string escaping =
        Groups({Runner("select"), {"K_BIN_DST=..\\escaped.cfg", "K_BIN_ID=CfgA"}, {"K_CFG=..\\escaped.cfg", "K_PCKCOND=PCK_A"}});
    // The same path stands in the binary group and the configuration group; the expected message
    // is the one for the binary, which is checked before extraction.
    const MsiRun run = Install("RUN_SELECT=1 BWICA_PROP_SELECT_PACKAGES_TO_INSTALL=\"" + escaping + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaSelectPackagesToInstall"),
                Contains("Error 0xee000041: Invalid relative path '..\\escaped.cfg' for a BW-Fenrix configuration file."));
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    // If the extraction folder lay directly in Windows\Installer or in the temp folder,
    // ..\escaped.cfg would land in one of these two places.
    EXPECT_FALSE(fs::exists(fs::path(windows) / "Installer" / "escaped.cfg"));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "escaped.cfg"));
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(TaskRunnerTest, ADeferredRunStartsOnlyTheRunnerThePackageVouchesFor)
{
    // The digest a package would carry in its own tables, made when the stand-in was built.
    const std::string digest = ReadFile(Environment("RAVIX_FENRIX_SHA256_FILE")).substr(0, 64);
    // A SHA-256 digest is 32 bytes, written as 64 hexadecimal digits; whatever follows them in the
    // file was cut off above.
    ASSERT_EQ(digest.size(), 64u);
    Script({"A.install.exit=0", "B.install.exit=0"});
    const std::string msi = "K_MSI=" + package;
    // A deferred action cannot read session properties, so its parameters travel as custom action
    // data, here by way of EXECUTE_TASK_DATA. The digest and the package path join the general
    // group.
    MsiRun run = Install("RUN_EXECUTE_DEFERRED=1 EXECUTE_TASK_DATA=\"" +
                         ExecutionGroups("install", false, {"K_FNXSHA256=" + digest, msi}) + "\"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(Calls().size(), 2u);

    std::string tampered = digest;
    // Changing one digit to another valid one keeps length and form intact, so only the comparison
    // with the runner's real digest can refuse it.
    tampered[0] = tampered[0] == '0' ? '1' : '0';
    run = Install("RUN_EXECUTE_DEFERRED=1 EXECUTE_TASK_DATA=\"" + ExecutionGroups("install", false, {"K_FNXSHA256=" + tampered, msi}) + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(Calls(), IsEmpty());

    // Leaving the digest out is an error in a deferred run, not a way to skip the check. The
    // immediate runs in the tests above pass none and still start the runner.
    run = Install("RUN_EXECUTE_DEFERRED=1 EXECUTE_TASK_DATA=\"" + ExecutionGroups("install", false, {msi}) + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaExecuteTask"), Contains("Error 0xee000010: Missing digest of the BW-Fenrix executable."));
}
} // namespace
