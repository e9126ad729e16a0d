// The continued setup's exports on the real registry (under Wine), with the session scripted:
// the Run entry, the reboot marker beside the add-on and the continue key as the preparation
// leaves them.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"

#include <windows.h>

#include <string>

BWICA_EXPORT CaContinueAfterRestart(MsiHandle hInstall);
BWICA_EXPORT CaHandleMissingRestart(MsiHandle hInstall);
BWICA_EXPORT CaPrepareRemoveContinuedSetup(MsiHandle hInstall);
BWICA_EXPORT CaCleanupContinueAfterRestart(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
// Serves as the name of the Run value and of the key under SOFTWARE, and must equal the K_IID text
// passed in SetUp, or the actions would look elsewhere.
const wchar_t* const kContinuedSetupId = L"RavixContinuedSetupTest";
const char* const kDelimiter = "{::BWICAKVPDLMTR::}";

// Each test starts without a Run value, continue key or marker and builds the state it needs. The
// keys lie in the machine's real hive, so the tests need the right to write there.
class ContinuedSetupTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"RavixContinuedSetupTest";
        CreateDirectoryW(folder.c_str(), nullptr);
        // Removes what an aborted earlier run may have left. It has to follow the assignment of
        // folder, from which the marker's path is built.
        Clean();
        msi.setProperty("BWICA_PROP_CONTINUE_AFTER_RESTART",
                        Text(std::string("K_IID=RavixContinuedSetupTest") + kDelimiter + "K_SANAME=bwsetupaddon.exe" +
                             kDelimiter + "K_PCODE={ABCDEF00-0000-0000-0000-000000000001}"));
    }
    void TearDown() override
    {
        // The marker must go first, because RemoveDirectoryW removes empty folders only.
        Clean();
        RemoveDirectoryW(folder.c_str());
        FrameTest::TearDown();
    }
    // Results are ignored, since a missing key, value or file is the normal case here.
    void Clean()
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kContinuedSetupId).c_str());
        HKEY run = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &run) == 0)
        {
            // The Run key belongs to the whole machine, so just this test's value is deleted and
            // never the key.
            RegDeleteValueW(run, kContinuedSetupId);
            RegCloseKey(run);
        }
        DeleteFileW(Marker().c_str());
    }
    std::wstring Marker() const { return folder + L"\\RebootRequired.dat"; }

    static void SetString(const std::wstring& path, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
        // The size is in bytes and includes the terminating null: "{P}" takes (3 + 1) * 2 = 8
        // bytes.
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // Leaves the registry as a setup does that waits for its restart: the Run command, the product
    // code and two saved properties. The add-on is named in the command but no such file is
    // created; its folder is where the marker is looked for. Whether the code passed here equals
    // K_PCODE decides if the setup counts as the same version.
    void Prepare(const std::wstring& productCode)
    {
        SetString(kRunKey, kContinuedSetupId, L"\"" + folder + L"\\bwsetupaddon.exe\" continue " + kContinuedSetupId, REG_EXPAND_SZ);
        const std::wstring continueKey = std::wstring(L"SOFTWARE\\") + kContinuedSetupId + L"\\continue";
        SetString(continueKey, L"ProductCode", productCode);
        SetString(continueKey + L"\\properties", L"INSTDIR", L"C:\\Ravix\\");
        SetString(continueKey + L"\\properties", L"MY_PROP", L"value 1");
    }
    static bool KeyExists(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != 0)
            return false;
        RegCloseKey(key);
        return true;
    }

    std::wstring folder;
};

TEST_F(ContinuedSetupTest, AFirstSetupIsNotContinued)
{
    EXPECT_EQ(CaContinueAfterRestart(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Run key entry of the setup does not exist."));
    EXPECT_TRUE(msi.property("V_SIC").empty());
    EXPECT_TRUE(msi.property("BWICA_PROP_REBOOT_IS_STILL_REQUIRED").empty());

    // V_SIC was left empty above, so this setup does not count as continued and preparing the
    // removal is refused.
    EXPECT_EQ(CaPrepareRemoveContinuedSetup(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("Error 0x80070001: Invalid action call. Setup is not continued."));
}

TEST_F(ContinuedSetupTest, AfterTheRestartThePropertiesComeBackAndLeaveTheRegistry)
{
    // The same code as K_PCODE but in lower case, so this also shows that the comparison ignores
    // case.
    Prepare(L"{abcdef00-0000-0000-0000-000000000001}");
    EXPECT_EQ(CaContinueAfterRestart(FakeMsi::kInstall), 0u);
    EXPECT_EQ(FakeMsi::Narrow(msi.property("V_SIC")), "1");
    EXPECT_TRUE(msi.property("BWICA_PROP_REBOOT_IS_STILL_REQUIRED").empty());
    EXPECT_EQ(FakeMsi::Narrow(msi.property("INSTDIR")), "C:\\Ravix\\");
    EXPECT_EQ(FakeMsi::Narrow(msi.property("MY_PROP")), "value 1");
    EXPECT_TRUE(logged("Property restored: 'MY_PROP' = 'value 1'"));
    // The saved properties are consumed once restored, while the continue key itself stays until
    // the cleanup action deletes it.
    EXPECT_FALSE(KeyExists(std::wstring(L"SOFTWARE\\") + kContinuedSetupId + L"\\continue\\properties"));
    EXPECT_TRUE(KeyExists(std::wstring(L"SOFTWARE\\") + kContinuedSetupId + L"\\continue"));

    EXPECT_EQ(CaHandleMissingRestart(FakeMsi::kInstall), 0u);
    EXPECT_EQ(CaPrepareRemoveContinuedSetup(FakeMsi::kInstall), 0u);
    EXPECT_EQ(FakeMsi::Narrow(msi.property("BWICA_PROP_REMOVE_CONTINUED_SETUP")), "1");
}

TEST_F(ContinuedSetupTest, WithoutTheRestartTheSetupStopsAndKeepsItsContinuation)
{
    // Two conditions are combined: a product code that differs from K_PCODE, which keeps V_SIC
    // empty, and the marker, which shows that the restart has not happened. The properties are
    // still restored, but their key must stay for the next attempt.
    Prepare(L"{OTHER}");
    HANDLE marker = CreateFileW(Marker().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(marker, INVALID_HANDLE_VALUE);
    // An empty file is enough, as the marker counts by its existence.
    CloseHandle(marker);
    msi.setProperty("BWICA_PROP_HANDLE_MISSING_RESTART", Text("K_CITD=") + std::wstring(folder));

    EXPECT_EQ(CaContinueAfterRestart(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("The continuing setup has a different version."));
    EXPECT_TRUE(msi.property("V_SIC").empty());
    EXPECT_EQ(FakeMsi::Narrow(msi.property("BWICA_PROP_REBOOT_IS_STILL_REQUIRED")), "1");
    EXPECT_EQ(FakeMsi::Narrow(msi.property("MY_PROP")), "value 1");
    EXPECT_TRUE(KeyExists(std::wstring(L"SOFTWARE\\") + kContinuedSetupId + L"\\continue\\properties"));

    // Windows Installer takes 259 as a request to skip the remaining actions without an error.
    // Status 2 then tells the exit actions that a restart is needed to continue.
    EXPECT_EQ(CaHandleMissingRestart(FakeMsi::kInstall), 259u);
    EXPECT_TRUE(logged("Reboot is still required before the installation."));
    EXPECT_EQ(statusCode(), "2");
    // Clean does not cover this file, and left in place it would keep TearDown from removing the
    // folder.
    DeleteFileW((folder + L"\\SkipRemainingSetup.dat").c_str());
}

TEST_F(ContinuedSetupTest, ARunEntryWithoutTheAddOnOrWithoutContinueKeyFails)
{
    // The command does not name the add-on given as K_SANAME, so the entry is rejected before the
    // continue key matters.
    SetString(kRunKey, kContinuedSetupId, L"\"C:\\elsewhere\\other.exe\" continue RavixContinuedSetupTest", REG_EXPAND_SZ);
    EXPECT_EQ(CaContinueAfterRestart(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("Error 0xee000001: Run key value \"C:\\elsewhere\\other.exe\" continue RavixContinuedSetupTest has "
                       "unexpected content."));

    // Overwrites the same value with a valid command. Prepare is not used, so the continue key is
    // missing and opening it has to fail.
    SetString(kRunKey, kContinuedSetupId, L"\"" + folder + L"\\bwsetupaddon.exe\" continue " + kContinuedSetupId, REG_EXPAND_SZ);
    EXPECT_EQ(CaContinueAfterRestart(FakeMsi::kInstall), 1603u);
    EXPECT_TRUE(logged("Error 0x80070002: Open key 'HKLM\\SOFTWARE\\RavixContinuedSetupTest\\continue' failed with "
                       "0x00000002(ERROR_FILE_NOT_FOUND)."));
}
TEST_F(ContinuedSetupTest, CleanupRemovesRunEntryAndContinueKeyButLeavesForeignFoldersAlone)
{
    Prepare(L"{P}");
    // A deferred action cannot read ordinary session properties, so its data is handed over
    // separately.
    msi.setDeferred(Text(std::string("K_IID=RavixContinuedSetupTest") + kDelimiter + "K_SANAME=bwsetupaddon.exe"));
    EXPECT_EQ(CaCleanupContinueAfterRestart(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Registry value 'RavixContinuedSetupTest' under the Run key successfully deleted."));
    EXPECT_TRUE(logged("Registry sub key 'continue' under the setup key successfully deleted."));
    EXPECT_FALSE(KeyExists(std::wstring(L"SOFTWARE\\") + kContinuedSetupId + L"\\continue"));
    EXPECT_TRUE(KeyExists(std::wstring(L"SOFTWARE\\") + kContinuedSetupId));
    // The folder lies in the temporary folder but is not named by a GUID, so the cleanup must not
    // take it for one of the setup's own.
    EXPECT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);

    // A second run finds nothing left and still succeeds, so the cleanup can be repeated.
    EXPECT_EQ(CaCleanupContinueAfterRestart(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Run key entry of the setup does not exist."));
    EXPECT_TRUE(logged("Setup registry key 'continue' under the installer key doesn't exists."));
}
} // namespace
} // namespace bwica::testing
