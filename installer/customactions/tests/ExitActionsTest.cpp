// The exit actions with the session scripted, on the real file system and registry (under Wine).
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

BWICA_EXPORT CaCompleteOnExitSuccess(MsiHandle hInstall);
BWICA_EXPORT CaCompleteOnExitCancel(MsiHandle hInstall);
BWICA_EXPORT CaCompleteOnExitError(MsiHandle hInstall);
BWICA_EXPORT CaCompleteOnExitSuspend(MsiHandle hInstall);
BWICA_EXPORT CaFinishWithError(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{

// Gives each test a common folder with a package folder pkg in it. Tests steer the exit actions
// through three inputs: the result file in pkg, the skip marker in the common folder, and the
// status code property. The actions get the paths as key and value text in a property named after
// each action.
class ExitActionsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        commonDir = std::wstring(temp) + L"RavixExitActionsTest";
        CreateDirectoryW(commonDir.c_str(), nullptr);
        CreateDirectoryW((commonDir + L"\\pkg").c_str(), nullptr);
    }
    // Files go before their folders and pkg before the common folder, since RemoveDirectoryW fails
    // on a folder that is not empty. The registry key holds a completion that an error action may
    // have kept, which would otherwise reach the next test.
    void TearDown() override
    {
        DeleteFileW((commonDir + L"\\pkg\\result.xml").c_str());
        DeleteFileW((commonDir + L"\\pkg\\result.xml.bak").c_str());
        DeleteFileW((commonDir + L"\\SkipRemainingSetup.dat").c_str());
        RemoveDirectoryW((commonDir + L"\\pkg").c_str());
        RemoveDirectoryW(commonDir.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\RavixExitActionsTest");
        FrameTest::TearDown();
    }
    // Narrows each character, which is right as long as the temporary path is ASCII.
    std::string Dir() const { return std::string(commonDir.begin(), commonDir.end()); }
    // Replaces an existing file, so a test can change the package's result between two actions.
    void WriteResult(int exitCode)
    {
        const std::string xml = "<?xml version=\"1.0\"?><FenrixResult FormatVersionMajor=\"1\" FormatVersionMinor=\"0\"><ExitCode>" + std::to_string(exitCode) + "</ExitCode></FenrixResult>";
        HANDLE file = CreateFileW((commonDir + L"\\pkg\\result.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
        CloseHandle(file);
    }
    // A doubled delimiter starts a new group, a single one separates pairs within it. The first
    // group lists the enabled packages, the second describes PKG_A. Its path is relative to
    // K_CITD, so the result is read from pkg\result.xml in the common folder.
    std::string Packages() const
    {
        return D + D + "K_ENPCKS=PKG_A" + D + D + "K_PCKCOND=PKG_A" + D + "K_PCK_TMPRPATH=pkg" + D + "K_RESNAME=result.xml";
    }

    // Finds a single line by its start and end, leaving out the system's error text between them.
    // The length check comes first because the subtraction below would wrap around on a line
    // shorter than end, and it also keeps the two parts from overlapping.
    bool loggedContaining(const std::string& start, const std::string& end) const
    {
        for (const std::string& line : log())
        {
            if (line.size() >= start.size() + end.size() && line.rfind(start, 0) == 0 &&
                line.compare(line.size() - end.size(), end.size(), end) == 0)
                return true;
        }
        return false;
    }
    void PutSkipMarker()
    {
        HANDLE marker = CreateFileW((commonDir + L"\\SkipRemainingSetup.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(marker);
    }

    std::wstring commonDir;
};

TEST_F(ExitActionsTest, ASuccessfulRunEndsWithoutRestartAndForgetsEarlierResults)
{
    // No result file exists, so the completion is 0. K_RMDIR is missing too, which is logged as an
    // error but does not fail the action.
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_SUCCESS", Text("K_CITD=" + Dir() + D + "K_IID=RavixExitActionsTest" + Packages()));
    EXPECT_EQ(CaCompleteOnExitSuccess(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("GetCompletionResult returned with = 0"));
    EXPECT_TRUE(logged("Setup succeeded for all packages."));
    EXPECT_TRUE(logged("Error 0xee000010: Missing directory to remove."));
}

TEST_F(ExitActionsTest, AnErrorUnderTheFullInterfaceKeepsTheCompletionForTheErrorDialog)
{
    WriteResult(9);
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_ERROR",
                    Text("K_CITD=" + Dir() + D + "K_IID=RavixExitActionsTest" + D + "K_UI=5" + Packages()));
    EXPECT_EQ(CaCompleteOnExitError(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("GetCompletionResult: Result files status code: 9"));
    EXPECT_TRUE(logged("Exit code 9 detected in previous results, but errors are ignored at this point."));
    EXPECT_TRUE(logged("No directory to remove."));
    HKEY key = nullptr;
    // The completion is kept per user under the K_IID name, where a later action can pick it up.
    // It is the merged code 9, not the 0 that the outcome of an ignored error carries.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\RavixExitActionsTest\\InstOrExplicitUninst", 0, KEY_READ, &key), 0);
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(RegQueryValueExW(key, L"Result", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), 0);
    EXPECT_EQ(value, 9u);
    RegCloseKey(key);
}

TEST_F(ExitActionsTest, TheSkipMarkerTurnsARestartToCompleteIntoOneToContinue)
{
    // Status 1 asks for a restart to complete; with the marker in place it has to come out as 2.
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("1"));
    HANDLE marker = CreateFileW((commonDir + L"\\SkipRemainingSetup.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(marker);
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_SUSPEND", Text("K_CITD=" + Dir() + Packages()));
    CaCompleteOnExitSuspend(FakeMsi::kInstall);
    EXPECT_TRUE(logged("Error 0xee000001: File found that signalizes to skip actions, therefore the request to "
                       "reboot-to-complete is unexpected. It is changed to reboot-to-continue."));
    EXPECT_TRUE(logged("GetCompletionResult returned with = 2"));
}

TEST_F(ExitActionsTest, CancelRemovesTheTreeNamedInAnyGroup)
{
    // Cancelling depends on neither packages nor a usable K_CITD, hence the dummy x. The tree has
    // to be gone when the action returns, not at the next restart.
    const std::wstring tree = commonDir + L"\\tree";
    CreateDirectoryW(tree.c_str(), nullptr);
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_CANCEL",
                    Text("K_CITD=x" + D + "K_RMDIR=" + std::string(tree.begin(), tree.end())));
    EXPECT_EQ(CaCompleteOnExitCancel(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Setup cancelled successfully."));
    EXPECT_EQ(GetFileAttributesW(tree.c_str()), INVALID_FILE_ATTRIBUTES);
}
// The dialog cannot open in a scripted session: the status still becomes an error first.
TEST_F(ExitActionsTest, FinishWithErrorMakesASuccessStatusAnErrorAndTakesUpTheKeptCompletion)
{
    // The packages report success although the setup failed, so the status would stay 0 without
    // the common error status 3. The action itself returns 1603 because the dialog cannot open.
    WriteResult(0);
    msi.setProperty("BWICA_PROP_FINISH_WITH_ERROR", Text("K_CITD=" + Dir() + D + "K_IID=RavixExitActionsTest" + Packages()));
    EXPECT_EQ(CaFinishWithError(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("The installation failed, but the completion result is still success. Setting common error status."));
    EXPECT_EQ(statusCode(), "3");

    // The status is already an error here, and the 9 from the rewritten result file takes its
    // place.
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("1001"));
    WriteResult(9);
    CaFinishWithError(FakeMsi::kInstall);
    EXPECT_EQ(statusCode(), "9");

    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    // With empty data nothing can be parsed, and the correction of a success status is then
    // skipped.
    msi.setProperty("BWICA_PROP_FINISH_WITH_ERROR", Text(""));
    // The first call logged the very message that is counted below, so the log has to be emptied
    // before this one.
    msi.messages.clear();
    CaFinishWithError(FakeMsi::kInstall);
    const std::vector<std::string> lines = log();
    EXPECT_TRUE(logged("No data to parse."));
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "The installation failed, but the completion result is still success. Setting common error status."),
              0);
}

// The restart each ending asks for reaches the installer; a refused request fails the action.
TEST_F(ExitActionsTest, TheCompletionsRestartIsRequestedFromTheInstaller)
{
    using Modes = std::vector<std::pair<int, bool>>;
    // Needed for code 2 to stay a restart to continue; without the marker it would be lowered to
    // 1.
    PutSkipMarker();
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("2"));
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_SUCCESS", Text("K_CITD=" + Dir() + D + "K_IID=RavixExitActionsTest" + Packages()));
    EXPECT_EQ(CaCompleteOnExitSuccess(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Setup was successful up to a certain point. However, a system reboot is required to continue."));
    EXPECT_TRUE(logged("MSIRUNMODE_REBOOTNOW was set successfully."));
    // Mode 7 is the immediate restart, as the log line above names it; mode 6, expected further
    // down, is the restart at the end.
    EXPECT_EQ(msi.modesSet, (Modes{{7, true}}));

    // Recorded modes add up over calls, so they are cleared before the same ending is repeated
    // with the installer refusing mode 7. The refused request must not be recorded.
    msi.modesSet.clear();
    msi.failingSetMode[7] = 1;
    EXPECT_EQ(CaCompleteOnExitSuccess(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(loggedContaining("Error 0x80070001: MsiSetMode failed with 0x00000001", "to set mode MSIRUNMODE_REBOOTNOW"));
    EXPECT_TRUE(msi.modesSet.empty());

    // Uninstalling: a restart to continue is taken for one to complete.
    msi.failingSetMode.clear();
    // REMOVE=ALL makes this a full uninstallation. The marker still exists, so code 2 reaches the
    // outcome unchanged, and it is the uninstallation that turns it into a restart at the end.
    msi.setProperty("REMOVE", Text("ALL"));
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("2"));
    EXPECT_EQ(CaCompleteOnExitSuccess(FakeMsi::kInstall), 0u);
    EXPECT_EQ(msi.modesSet, (Modes{{6, true}}));

    // Without the skip marker a restart to continue is one to complete.
    DeleteFileW((commonDir + L"\\SkipRemainingSetup.dat").c_str());
    msi.modesSet.clear();
    // The same code 2 is now lowered to 1 because K_CITD is given and the marker in it is gone,
    // which leads to the restart at the end.
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("2"));
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_SUSPEND", Text("K_CITD=" + Dir() + Packages()));
    EXPECT_EQ(CaCompleteOnExitSuspend(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Setup succeeded for all packages before suspension but reboot is required to complete."));
    EXPECT_EQ(msi.modesSet, (Modes{{6, true}}));

    msi.modesSet.clear();
    // A success code after a failure asks for no restart; FinishWithError deals with it later.
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    msi.setProperty("BWICA_PROP_COMPLETE_ON_EXIT_ERROR", Text("K_CITD=" + Dir() + D + "K_IID=RavixExitActionsTest" + Packages()));
    EXPECT_EQ(CaCompleteOnExitError(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("The installation failed, but the completion result is still success. This case is later handled."));
    EXPECT_TRUE(msi.modesSet.empty());
}

TEST_F(ExitActionsTest, FinishWithErrorEndsWellOnlyWhenTheUserClosesTheDialog)
{
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("3"));
    // Stands in for running the dialog. 1602 is the installer's code for a user exit, which is how
    // closing the dialog reports itself.
    msi.doAction = [](const std::string&) { return 1602u; };
    EXPECT_EQ(CaFinishWithError(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Completed successfully."));
    EXPECT_EQ(msi.actionsDone, std::vector<std::string>{"BWIFinishWithErrorDlg"});
    // Status 3 was an error already, so it is left as it was.
    EXPECT_EQ(statusCode(), "3");

    // A plain success means that the dialog ended in some way other than the user closing it, so
    // the action reports a failure although the logged error code is 0.
    msi.doAction = [](const std::string&) { return 0u; };
    EXPECT_EQ(CaFinishWithError(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("Error 0x0: MsiDoActionW failed with 0x00000000(ERROR_SUCCESS) to open BWIFinishWithErrorDlg dialog."));
}
} // namespace
} // namespace bwica::testing
