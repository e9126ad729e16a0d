// The real bwinstallerca.dll in the Windows Installer: msiexec installs the test package with
// the actions a test switches on through RUN_ properties, and the test reads the verbose log
// (the library's own lines and the final property dump), the registry and the files.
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
using bwica::testing::MsiRun;
using ::testing::Contains;
using ::testing::Not;

// Separates the key=value pairs inside one parameter text.
const std::string kDelimiter = "{::BWICAKVPDLMTR::}";
// Serves as installer ID and thereby as the name of the key below SOFTWARE that the tests create,
// inspect and delete.
const wchar_t* const kTestId = L"RavixCaTest";

std::wstring Environment(const char* name)
{
    return asciiToWide(bwica::testing::Environment(name));
}

// Runs the installer once or several times per test and cleans up after it. The tests write below
// HKEY_LOCAL_MACHINE and install a product, so they need a process with administrator rights.
class MsiexecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        package = Environment("RAVIX_CA_TEST_PACKAGE");
        // A failed assertion in SetUp keeps the test body from running, so msiexec is not started
        // without a package.
        ASSERT_FALSE(package.empty()) << "RAVIX_CA_TEST_PACKAGE names the test package";
        const std::wstring output = testOutputFolder().wstring();
        CreateDirectoryW(output.c_str(), nullptr);
        // One log per test, named after it, remains in the output folder for looking into a
        // failure.
        logPath = output + L"\\" + asciiToWide(::testing::UnitTest::GetInstance()->current_test_info()->name()) + L".log";
        // Cleaning up beforehand too removes keys that an interrupted run may have left behind.
        CleanRegistry();
    }

    // The product goes first and the keys last, so that whatever the uninstallation writes is
    // swept away as well. This also runs when SetUp has failed; nothing is installed then and the
    // first step is skipped.
    void TearDown() override
    {
        if (installed)
            Msiexec(L"/x \"" + package + L"\" /qn");
        CleanRegistry();
    }

    // Both hives are cleaned because the setup information lives in HKEY_LOCAL_MACHINE and the
    // results of implicit uninstallations in HKEY_CURRENT_USER. A missing key is the normal case,
    // so the return values are ignored.
    static void CleanRegistry()
    {
        for (const wchar_t* id : {kTestId, L"RavixCaOther"})
        {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + id).c_str());
            RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"SOFTWARE\\") + id).c_str());
        }
    }

    static DWORD Msiexec(const std::wstring& arguments) { return bwica::testing::RunMsiexec(arguments); }

    // Installs the package with the given public properties; the product is removed again
    // after the test.
    MsiRun Install(const std::string& properties)
    {
        // With the product still present, msiexec /i would start maintenance of it and not a first
        // installation, and the actions would run under other conditions.
        if (installed)
        {
            Msiexec(L"/x \"" + package + L"\" /qn");
            installed = false;
        }
        MsiRun run;
        // Successive runs in a test share the path. Without the deletion, a run that writes no log
        // would be judged by the lines of the one before.
        DeleteFileW(logPath.c_str());
        // The properties go onto the command line as they are, so a value with blanks must bring
        // its own quotes. The verbose log is needed for the property dump at its end.
        run.exitCode = Msiexec(L"/i \"" + package + L"\" /qn /l*v \"" + logPath + L"\" " + asciiToWide(properties));
        // 3010 means installed with a restart pending, so the product is there and must be
        // removed. After a failure such as 1603 the installer has rolled back and there is nothing
        // to remove.
        installed = run.exitCode == 0 || run.exitCode == 3010;
        run.log = bwica::testing::ReadLines(std::filesystem::path(logPath));
        return run;
    }

    // Any failure to open the key counts as absent, including a lack of access rights.
    static bool KeyExists(HKEY root, const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    // Returns a marker text instead of an empty one, so that a missing value can be told from an
    // empty one. A value that is not REG_SZ or does not fit into 1024 characters is reported as
    // missing too.
    static std::string StringValue(HKEY root, const std::wstring& path, const wchar_t* name)
    {
        wchar_t buffer[1024] = {};
        DWORD size = sizeof buffer;
        if (RegGetValueW(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
            return "<missing>";
        return wideToAscii(buffer);
    }

    // Leaves a result the way an implicitly uninstalled setup would: a DWORD named Result in a
    // subkey of its ID. RegCreateKeyExW creates the keys on the way there. The assertion ends just
    // this helper, not the calling test.
    static void SetResult(const std::wstring& id, const wchar_t* subKey, DWORD result)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"SOFTWARE\\" + id + L"\\" + subKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExW(key, L"Result", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&result), sizeof result);
        RegCloseKey(key);
    }

    static bool DirectoryExists(const std::string& path)
    {
        const DWORD attributes = GetFileAttributesW(asciiToWide(path).c_str());
        // The error value has every bit set, the directory bit included, so it must be excluded
        // before that bit is tested.
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    // The derived fixtures replace this after the base SetUp, and Install and TearDown then work
    // with their package.
    std::wstring package;
    std::wstring logPath;
    // Tells Install and TearDown whether there is a product to remove.
    bool installed = false;
};

// Builds a complete parameter text, quoted because of the blanks in it. K_LMAI is given but empty,
// which the action accepts and stores as "1"; leaving the key out is an error, as the test of bad
// parameters shows. The slashes in the directory are there to see them converted.
std::string SetupInfoData(const std::string& id)
{
    return "INSTALL_SETUP_INFO_DATA=\"K_INSTDIR=C:/Program Files/Ravix" + kDelimiter + "K_IID=" + id + kDelimiter + "K_PCODE={11111111-2222-3333-4444-555555555555}" + kDelimiter + "K_PNAME=Ravix App" + kDelimiter + "K_LMAI=\"";
}

// The lines Finalize writes for an immediate action that succeeds with the stored code 0.
const std::vector<std::string> kFinalizeLines{"Finalize [ statusCode = 0", "GetProperty [", "bufferSize for BWICA_PROP_STATUS_CODE = 2",
                                              "BWICA_PROP_STATUS_CODE = '0'", "GetProperty ]", "Finalize ]"};

// Takes the first list by value, so the shared Finalize lines can be appended without changing
// either original.
std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Compares the whole log of the action in order, so an extra, missing or moved line fails the
// test. The expected names require an x64 Windows and an x64 library.
TEST_F(MsiexecTest, CheckPlatformPublishesBothPlatforms)
{
    const MsiRun run = Install("RUN_CHECK_PLATFORM=1");
    EXPECT_EQ(run.exitCode, 0u);
    std::vector<std::string> lines = run.linesOf("CaCheckPlatform");
    ASSERT_FALSE(lines.empty());
    // The handle differs from run to run, so the first line is matched by pattern and then taken
    // out before the exact comparison.
    EXPECT_TRUE(std::regex_match(lines.front(), std::regex(R"(Initialized\. hInstall = [0-9]+\.)"))) << lines.front();
    lines.erase(lines.begin());
    EXPECT_EQ(lines, Joined({"Property BWICA_PROP_NATIVE_PLATFORM = x64 set.", "Property BWICA_PROP_PROCESS_PLATFORM = x64 set.",
                             "Finished successfully."},
                            kFinalizeLines));
    EXPECT_EQ(run.property("BWICA_PROP_NATIVE_PLATFORM"), "x64");
    EXPECT_EQ(run.property("BWICA_PROP_PROCESS_PLATFORM"), "x64");
    EXPECT_EQ(run.property("BWICA_PROP_STATUS_CODE"), "0");
}

// The package schedules the immediate-only action as deferred and the deferred-only one as
// immediate. Either refusal fails the installation as a whole.
TEST_F(MsiexecTest, ModeChecksRefuseTheWrongSequence)
{
    MsiRun run = Install("RUN_CHECK_PLATFORM_DEFERRED=1");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaCheckPlatform"), Contains("Error 0x80070001: CaCheckPlatform cannot run deferred."));

    run = Install("RUN_INSTALL_SETUP_INFO_IMMEDIATE=1");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaInstallSetupInfo"), Contains("Error 0x80070001: CaInstallSetupInfo can only run deferred."));
}

// A setup that was not started again after a restart has no continued setup to remove.
TEST_F(MsiexecTest, RemovingAContinuedSetupOutsideOneFails)
{
    const MsiRun run = Install("RUN_PENDING=1");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaPrepareRemoveContinuedSetup"),
                Contains("Error 0x80070001: Invalid action call. Setup is not continued."));
}

// Follows one folder through three actions: the first publishes it, the maintenance check receives
// it in its parameters, and the clean-up removes it. The creating action runs twice to show that a
// second run makes a new folder and replaces the published one.
TEST_F(MsiexecTest, CommonDirectoryIsPublishedHandedOverAndRemovedAtTheEnd)
{
    const MsiRun run = Install("RUN_CREATE_TMP_DIR=1 RUN_CREATE_TMP_DIR_TWICE=1 RUN_PREPARE_MAINTENANCE=1 RUN_CLEANUP=1 TEST_IID=RavixCaTest");
    EXPECT_EQ(run.exitCode, 0u);
    std::vector<std::string> created;
    // Captures the path between the quotes and demands that it ends in a folder named by a GUID in
    // braces with upper-case digits.
    const std::regex returned(R"(Returned path: '(.*\\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})')");
    for (const std::string& line : run.linesOf("CaCreateCommonInstTmpDir"))
    {
        std::smatch match;
        if (std::regex_match(line, match, returned))
            created.push_back(match[1]);
    }
    // The lines below index both entries, so the test has to stop here when one is missing.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[0], created[1]);
    const std::vector<std::string> oneRun = Joined({"Initialized.", "Returned path: '" + created[0] + "'", "Finished successfully."}, kFinalizeLines);
    const std::vector<std::string> lines = run.linesOf("CaCreateCommonInstTmpDir");
    // Compares the first run alone. The minimum keeps the range inside the log when fewer lines
    // were written, and the shorter list then fails the comparison.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + std::min(lines.size(), oneRun.size())), oneRun);
    // The second run overwrote both properties, so the later actions must see created[1].
    EXPECT_EQ(run.property("V_CITD"), created[1]);
    EXPECT_EQ(run.property("KVP_CITD"), "K_CITD=" + created[1]);
    EXPECT_THAT(run.linesOf("CaPrepareSecureMaintenance"), Contains("commonTmpInstDir = " + created[1]));
    EXPECT_THAT(run.linesOf("CaPrepareSecureMaintenance"), Contains("Maintenance is supported."));
    EXPECT_THAT(run.linesOf("CaCleanupOnExit"), Contains("dirToRemove = " + created[1]));
    EXPECT_THAT(run.linesOf("CaCleanupOnExit"), Contains("Finished successfully."));
    EXPECT_FALSE(DirectoryExists(created[1]));
    EXPECT_TRUE(DirectoryExists(created[0])); // not named in the clean-up
    // The test removes the first folder itself; the call works on empty folders only.
    RemoveDirectoryW(asciiToWide(created[0]).c_str());
}

// Both parameters of the clean-up are optional: without them it logs what it leaves out and
// succeeds.
TEST_F(MsiexecTest, CleanupWithNothingToDoSucceeds)
{
    const MsiRun run = Install("RUN_CLEANUP=1");
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::string> lines = run.linesOf("CaCleanupOnExit");
    EXPECT_THAT(lines, Contains("No directory to remove."));
    EXPECT_THAT(lines, Contains("No installer ID."));
    EXPECT_THAT(lines, Contains("Finished successfully."));
}

TEST_F(MsiexecTest, CleanupRefusesFoldersItDidNotMake)
{
    const std::wstring output = testOutputFolder().wstring();
    // The name has the form of a GUID folder, but it lies in the test's output folder and not
    // where the action creates its own. The name alone must not be enough to get a folder deleted.
    const std::string foreign = wideToAscii(output) + "\\{00000000-0000-0000-0000-000000000000}";
    CreateDirectoryW(asciiToWide(foreign).c_str(), nullptr);
    const MsiRun run = Install("RUN_CLEANUP=1 BWICA_PROP_CLEANUP_ON_EXIT=\"K_RMDIR=" + foreign + "\"");
    EXPECT_EQ(run.exitCode, 1603u);
    EXPECT_THAT(run.linesOf("CaCleanupOnExit"),
                Contains("Error 0xee000041: Directory '" + foreign + "' is not a temporary installer directory; it is not removed."));
    // The refusal must come before any deletion, so the folder is still there and the test has to
    // remove it.
    EXPECT_TRUE(DirectoryExists(foreign));
    RemoveDirectoryW(asciiToWide(foreign).c_str());
}

TEST_F(MsiexecTest, WithoutMaintenanceTheMarkerFileAsksToSkipTheRest)
{
    const std::string directory = testOutputFolder().string() + "\\maintenance";
    CreateDirectoryW(asciiToWide(directory).c_str(), nullptr);
    const std::wstring marker = asciiToWide(directory) + L"\\SkipRemainingSetup.dat";
    // A marker from an earlier run would satisfy the check below even if the action wrote none.
    DeleteFileW(marker.c_str());
    const MsiRun run = Install("RUN_PREPARE_MAINTENANCE=1 BWICA_PROP_PREPARE_MAINTENANCE=\"K_CITD=" + directory + kDelimiter + "K_NOMAIN=1\"");
    // Windows skips the remaining actions on 259; Wine goes on, so the exit code says nothing.
    EXPECT_THAT(run.linesOf("CaPrepareSecureMaintenance"), Contains("Maintenance is skipped."));
    EXPECT_THAT(run.linesOf("CaPrepareSecureMaintenance"), Contains("Skipping remaining actions ..."));
    EXPECT_NE(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
    // Skipping is a decision and not an error, so the running result stays 0.
    EXPECT_EQ(run.property("BWICA_PROP_STATUS_CODE"), "0");
    // The file has to go first, because RemoveDirectoryW refuses a folder that is not empty.
    DeleteFileW(marker.c_str());
    RemoveDirectoryW(asciiToWide(directory).c_str());
}

// Follows the setup information through its life in successive installations. Each step works on
// the registry state left by the one before, so the order matters and a failed installation ends
// the test. Removing the test package between the steps leaves the key alone.
TEST_F(MsiexecTest, SetupInformationIsWrittenReadBackCompletedAndRemoved)
{
    const std::wstring key = std::wstring(L"SOFTWARE\\") + kTestId;
    MsiRun run = Install("RUN_INSTALL_SETUP_INFO=1 " + SetupInfoData("RavixCaTest"));
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_THAT(run.linesOf("CaInstallSetupInfo"), Contains("instDir = C:/Program Files/Ravix"));
    // The slashes of the parameter have become backslashes on the way into the registry.
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"InstallDir"), "C:\\Program Files\\Ravix");
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"ProductCode"), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"ProductName"), "Ravix App");
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"MaintenanceAlternationInfo"), "1");

    run = Install("RUN_SAVE_COMPLETED=1 SETUP_INFO_ID_DATA=K_IID=RavixCaTest");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"IsInstallComplete"), "1");

    // Reads back in a new installer session, so the values can only come from the registry.
    run = Install("RUN_READ_SETUP_INFO=1 BWICA_PROP_READ_EXISTING_SETUP_INFO=K_IID=RavixCaTest");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.property("INSTDIR"), "C:\\Program Files\\Ravix");
    EXPECT_EQ(run.property("BWICA_PROP_EXISTING_SETUP_PRODUCT_CODE"), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(run.property("BWICA_PROP_EXISTING_SETUP_PRODUCT_NAME"), "Ravix App");
    EXPECT_EQ(run.property("BWICA_PROP_EXISTING_SETUP_IS_COMPLETED"), "1");
    EXPECT_EQ(run.property("BWICA_PROP_MAINTENANCE_ALTERNATION_INFO"), "1");
    EXPECT_THAT(run.linesOf("CaReadExistingSetupInfo"), Contains("Installation directory: 'C:\\Program Files\\Ravix'"));

    run = Install("RUN_REMOVE_COMPLETED=1 SETUP_INFO_ID_DATA=K_IID=RavixCaTest");
    ASSERT_EQ(run.exitCode, 0u);
    // Only the completion flag is taken back; the next step still finds the key with something to
    // remove.
    EXPECT_EQ(StringValue(HKEY_LOCAL_MACHINE, key, L"IsInstallComplete"), "<missing>");

    HKEY continueKey = nullptr;
    // Adds nested keys, since a plain deletion of a key fails while it has subkeys. The action
    // must remove the whole tree.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, (key + L"\\continue\\properties").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &continueKey, nullptr);
    RegCloseKey(continueKey);
    run = Install("RUN_REMOVE_SETUP_INFO=1 SETUP_INFO_ID_DATA=K_IID=RavixCaTest");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key));

    // With the key gone, reading and both removals have nothing to do and succeed with a note in
    // the log. Saving the completion flag differs: it needs the key and fails without it.
    run = Install("RUN_REMOVE_SETUP_INFO=1 RUN_REMOVE_COMPLETED=1 RUN_READ_SETUP_INFO=1 SETUP_INFO_ID_DATA=K_IID=RavixCaTest BWICA_PROP_READ_EXISTING_SETUP_INFO=K_IID=RavixCaTest");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_THAT(run.linesOf("CaReadExistingSetupInfo"), Contains("Setup key doesn't exists, so no information about an existing setup is available."));
    EXPECT_THAT(run.linesOf("CaRemoveSetupCompletedInfo"), Contains("The setup key doesn't exist. There is no completion info to remove."));
    EXPECT_THAT(run.linesOf("CaRemoveSetupInfo"), Contains("Setup registry key 'RavixCaTest' under the software key doesn't exists."));
}

TEST_F(MsiexecTest, ImplicitUninstallationResultsAreReadOnceAndCarryTheRestart)
{
    // A result of 0 stands for success and 2 for a restart before setup can continue. The stronger
    // of the two ends up in the status code, which is 2 here.
    SetResult(kTestId, L"ImplicitUninst", 0);
    SetResult(L"RavixCaOther", L"ImplicitUninst", 2);
    // K_UC lists further IDs separated by semicolons; the empty entries after RavixCaOther are
    // passed over.
    const MsiRun run = Install("RUN_EXAMINE=1 BWICA_PROP_EXAMINE_IMPLICIT_UNINST=\"K_IID=RavixCaTest" + kDelimiter + "K_UC=RavixCaOther;;\"");
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::string> lines = run.linesOf("CaExamineImplicitUninstallation");
    EXPECT_THAT(lines, Contains("Implicit uninstallation of installation with ID = RavixCaTest finished successfully."));
    EXPECT_THAT(lines, Contains("Implicit uninstallation of installation with ID = RavixCaOther finished with 'reboot to continue'."));
    EXPECT_THAT(lines, Contains("Implicit uninstallations finished, but a reboot is required to continue."));
    EXPECT_EQ(run.property("BWICA_PROP_STATUS_CODE"), "2");
    // The ID's key disappears together with the result, as nothing else was in it, so a later
    // setup cannot take the same result for its own.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::wstring(L"SOFTWARE\\") + kTestId));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"SOFTWARE\\RavixCaOther"));
}

TEST_F(MsiexecTest, BadParametersFailAndChangeNothingInTheRegistry)
{
    const std::string D = kDelimiter;
    // Everything the action needs except the installer ID, which the first two cases append as
    // empty and as invalid.
    const std::string complete = "K_INSTDIR=C:\\R" + D + "K_PCODE={1}" + D + "K_PNAME=R" + D + "K_LMAI=0";
    struct Case
    {
        std::string properties;
        std::string exportName;
        std::vector<std::string> lines;
    };
    // Each case names the export whose log is searched and the errors it must contain. The text
    // "abc" produces three: the pair without an equals sign is ignored, the group left without
    // parameters is ignored as well, and then the directory is missing. In the list of IDs the
    // first ones are valid and the last is not.
    const std::vector<Case> cases{
        {"RUN_INSTALL_SETUP_INFO=1 INSTALL_SETUP_INFO_DATA=\"" + complete + D + "K_IID=\"", "CaInstallSetupInfo", {"Error 0xee000010: Missing installer ID."}},
        {"RUN_INSTALL_SETUP_INFO=1 INSTALL_SETUP_INFO_DATA=\"" + complete + D + "K_IID=RavixCaTest/x\"", "CaInstallSetupInfo", {"Error 0xee000041: Invalid installer ID 'RavixCaTest/x'."}},
        {"RUN_INSTALL_SETUP_INFO=1 INSTALL_SETUP_INFO_DATA=\"K_INSTDIR=C:\\R" + D + "K_IID=RavixCaTest" + D + "K_PCODE={1}" + D + "K_PNAME=R\"",
         "CaInstallSetupInfo",
         {"Error 0xee000010: Missing last maintenance alternation info."}},
        {"RUN_INSTALL_SETUP_INFO=1 INSTALL_SETUP_INFO_DATA=abc", "CaInstallSetupInfo", {"Error 0x80070057: Invalid parameter 'abc' is ignored.", "Error 0x80070057: Group without valid parameters found: 'abc'. It is ignored.", "Error 0xee000010: Missing installation directory."}},
        {"RUN_READ_SETUP_INFO=1 BWICA_PROP_READ_EXISTING_SETUP_INFO=\"K_IID=Ravix CaTest\"", "CaReadExistingSetupInfo", {"Error 0xee000041: Invalid installer ID 'Ravix CaTest'."}},
        {"RUN_EXAMINE=1 BWICA_PROP_EXAMINE_IMPLICIT_UNINST=\"K_IID=RavixCaTest" + D + "K_UC=RavixCaOther;..\\x\"", "CaExamineImplicitUninstallation", {"Error 0xee000041: Invalid installer ID '..\\x'."}},
        {"RUN_SAVE_COMPLETED=1 SETUP_INFO_ID_DATA=K_IID=RavixCaTest", "CaSaveSetupCompletedInfo", {"Error 0x80070002: Open key 'HKLM\\SOFTWARE\\RavixCaTest' failed with 0x00000002(ERROR_FILE_NOT_FOUND)."}}};
    // Plants a result for the valid ID, which the final check expects to survive.
    SetResult(L"RavixCaOther", L"ImplicitUninst", 2);
    for (const Case& c : cases)
    {
        const MsiRun run = Install(c.properties);
        // A failed installation leaves no product, so the next case can start without an
        // uninstallation.
        EXPECT_EQ(run.exitCode, 1603u) << c.properties;
        for (const std::string& line : c.lines)
            EXPECT_THAT(run.linesOf(c.exportName), Contains(line)) << c.properties;
        // Covers the saving action too, which must not create the key it fails to open.
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(L"SOFTWARE\\") + kTestId)) << c.properties;
    }
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, L"SOFTWARE\\RavixCaOther\\ImplicitUninst")); // refused before any deletion
}
// The related-products package over an earlier product that it names by upgrade code.
class RelatedProductsMsiexecTest : public MsiexecTest
{
protected:
    // The base SetUp comes first because it sets the package from another variable, which is
    // replaced here. The earlier product has to be installed before the test, or the installer
    // would find nothing related.
    void SetUp() override
    {
        MsiexecTest::SetUp();
        package = Environment("RAVIX_CA_RelatedProductsTest");
        oldProduct = Environment("RAVIX_CA_RelatedOldProduct");
        ASSERT_FALSE(package.empty() || oldProduct.empty()) << "RAVIX_CA_Related... name the related-products packages";
        ASSERT_EQ(Msiexec(L"/i \"" + oldProduct + L"\" /qn"), 0u);
    }
    // The base removes the package under test first, then the earlier product goes.
    void TearDown() override
    {
        MsiexecTest::TearDown();
        Msiexec(L"/x \"" + oldProduct + L"\" /qn");
    }

    std::wstring oldProduct;
};

TEST_F(RelatedProductsMsiexecTest, TheEarlierProductIsFoundDescribedAndListedOnce)
{
    const std::string oldCode = "{7D0C2B9E-4A51-4F0B-8E3A-6B1F2C9D4E01}";
    const std::string upgradeCode = "{3E8F1A62-9C4B-4D7E-A215-0B6C8D9F7A10}";
    MsiRun run = Install("RUN_REVISE=1");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_THAT(run.linesOf("CaReviseProductsToRemove"),
                Contains("MsiEnumRelatedProductsW: UpgradeCode " + upgradeCode + ": ProductCode " + oldCode + " found."));
    // The action adds the product code it found to the property, which the command line did not
    // set in this run.
    EXPECT_EQ(run.property("WIX_UPGRADE_DETECTED"), oldCode);
    EXPECT_EQ(run.property("BWICA_PROP_IDLIST_OF_ADD_PRODUCTS_TO_REMOVE"), upgradeCode);
    // Searches for a part of the text, since the description may hold more than the name and
    // version.
    EXPECT_NE(run.property("BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE").find(" Ravix Old Tool v1.0.0"), std::string::npos);
    // Stays empty here because the property was empty before the action added the code itself; in
    // the second run the code is given in advance and the flag becomes 1.
    EXPECT_EQ(run.property("BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE"), "");

    // Already listed by the package, in other letter case: it stays there once.
    run = Install("RUN_REVISE=1 WIX_UPGRADE_DETECTED={7d0c2b9e-4a51-4f0b-8e3a-6b1f2c9d4e01}");
    ASSERT_EQ(run.exitCode, 0u);
    // The comparison ignores letter case but keeps the entry as it was written, so the code is
    // neither doubled nor turned into upper case.
    EXPECT_EQ(run.property("WIX_UPGRADE_DETECTED"), "{7d0c2b9e-4a51-4f0b-8e3a-6b1f2c9d4e01}");
    EXPECT_EQ(run.property("BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE"), "1");
    EXPECT_NE(run.property("BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE").find(" Ravix Old Tool v1.0.0"), std::string::npos);
}
// Property initialisation, the cache and a deferred registry element in one package.
class PropertiesAndRegistryMsiexecTest : public MsiexecTest
{
protected:
    // Runs the base first, then swaps in its own package and clears the keys that the base does
    // not know.
    void SetUp() override
    {
        MsiexecTest::SetUp();
        package = Environment("RAVIX_CA_PropertiesAndRegistryTest");
        ASSERT_FALSE(package.empty()) << "RAVIX_CA_PropertiesAndRegistryTest names the package";
        CleanTestKeys();
    }
    void TearDown() override
    {
        MsiexecTest::TearDown();
        CleanTestKeys();
    }
    // Covers the source value in HKEY_CURRENT_USER and the written element in HKEY_LOCAL_MACHINE.
    static void CleanTestKeys()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\RavixCaMsiTest");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RavixCaMsiTest");
    }
};

// Takes one value the whole way: read from the registry into a property, added to the cache text,
// and written by a deferred action as a DWORD again.
TEST_F(PropertiesAndRegistryMsiexecTest, AHighDwordIsInitialisedCachedWrittenAndRemoved)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\RavixCaMsiTest", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    // The smallest value with the top bit set. Read as a signed number it would become
    // -2147483648, so the expected 2147483648 proves unsigned handling.
    const DWORD level = 0x80000000u;
    RegSetValueExW(key, L"Level", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&level), sizeof level);
    RegCloseKey(key);

    MsiRun run = Install("RUN_PROPERTIES=1 RUN_SET_ELEMENT=1");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.property("LEVEL"), "2147483648");
    EXPECT_EQ(run.property("BWICA_PROP_PROPERTIES_TO_CACHE"), "K_PROP_NAME=LEVEL" + kDelimiter + "K_PROP_VAL=2147483648");
    EXPECT_THAT(run.linesOf("CaSetRegistryElement"), Contains("Finished successfully."));
    DWORD written = 0;
    DWORD size = sizeof written;
    // The type filter makes this fail when the value was written as text, so it checks the type
    // along with the number.
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RavixCaMsiTest\\Element", L"Level", RRF_RT_REG_DWORD, nullptr, &written, &size), ERROR_SUCCESS);
    EXPECT_EQ(written, level);

    // The value given in advance, as a restored cache gives it, passes the type check.
    run = Install("RUN_PROPERTIES=1 RUN_REMOVE_ELEMENT=1 LEVEL=2147483648");
    ASSERT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.property("LEVEL"), "2147483648");
    // Removing the element also removes the parent key that it leaves empty, and the next check
    // makes sure that this stops at SOFTWARE.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RavixCaMsiTest"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE"));
}
} // namespace
