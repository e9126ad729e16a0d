// The registry work of the exports on the real registry (under Wine in the Windows build),
// with the installer session scripted.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"
#include "installer/customactions/ImplicitUninstallation.h"

#include <windows.h>

BWICA_EXPORT CaReadExistingSetupInfo(MsiHandle hInstall);
BWICA_EXPORT CaInstallSetupInfo(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
// Serves as the installation id and, at the same time, as the name of the key directly below
// SOFTWARE, so it has to be a single key name.
const wchar_t* const kRegistryTestId = L"RavixRegistryTest";

// Works on the registry through the Windows API itself, so that values can be planted with a type
// or size the code under test would not write. The keys are removed on both sides of a test, and
// the session is opened after the first clean-up for the tests that call the functions directly.
class RegistryTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Clean();
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    }
    void TearDown() override
    {
        Clean();
        FrameTest::TearDown();
    }
    static void Clean()
    {
        // The results are ignored because the keys are often absent, which is as good as deleted.
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"SOFTWARE\\") + kRegistryTestId).c_str());
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kRegistryTestId).c_str());
    }
    // The size is in bytes and for strings includes the terminator: L"2" has two characters of two
    // bytes each, so 4. Missing parent keys are created on the way.
    static void SetRaw(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    // Must stay the place where ReadResult looks for kImplicitUninstSubKey, as tests plant values
    // here for it to find.
    std::wstring resultKey() const { return std::wstring(L"SOFTWARE\\") + kRegistryTestId + L"\\ImplicitUninst"; }
};

TEST_F(RegistryTest, ASavedResultIsReadUntilDeletedAndASecondSaveReplacesIt)
{
    EXPECT_EQ(SaveResult(kRegistryTestId, kImplicitUninstSubKey, 1).value, 0u);
    EXPECT_EQ(SaveResult(kRegistryTestId, kImplicitUninstSubKey, 2).value, 0u);
    bool found = false;
    uint32_t result = 0;
    EXPECT_EQ(ReadResult(kRegistryTestId, kImplicitUninstSubKey, found, result).value, 0u);
    EXPECT_TRUE(found);
    EXPECT_EQ(result, 2u);
    EXPECT_TRUE(logged("Read result code: 2."));

    // After the deletion, reading still succeeds and says through found that there is nothing. A
    // second deletion succeeds too, so callers needn't check first.
    EXPECT_EQ(DeleteResult(kRegistryTestId).value, 0u);
    EXPECT_EQ(ReadResult(kRegistryTestId, kImplicitUninstSubKey, found, result).value, 0u);
    EXPECT_FALSE(found);
    EXPECT_TRUE(logged("No result found, so there is nothing to do."));
    EXPECT_EQ(DeleteResult(kRegistryTestId).value, 0u);
    EXPECT_TRUE(logged("Key 'RavixRegistryTest' under 'HKCU\\SOFTWARE' doesn't exist."));
}

TEST_F(RegistryTest, AResultOfTheWrongTypeOrSizeIsAnError)
{
    // The string is 4 bytes long with its terminator, exactly the size of a DWORD, so only the
    // type gives it away.
    SetRaw(HKEY_CURRENT_USER, resultKey(), L"Result", REG_SZ, L"2", 4);
    // Starting with true and 7 shows that both outputs are reset on failure and not just left
    // alone.
    bool found = true;
    uint32_t result = 7;
    EXPECT_EQ(ReadResult(kRegistryTestId, kImplicitUninstSubKey, found, result).value, 0xEE000046u);
    EXPECT_FALSE(found);
    EXPECT_EQ(result, 0u);

    // Now 6 bytes, too many for a DWORD, so the query itself fails with the Windows error for more
    // data (234, 0xEA) before the type matters.
    SetRaw(HKEY_CURRENT_USER, resultKey(), L"Result", REG_SZ, L"22", 6);
    EXPECT_EQ(ReadResult(kRegistryTestId, kImplicitUninstSubKey, found, result).value, 0x800700EAu);
}

TEST_F(RegistryTest, IdsThatAreNotOneKeyNameAreRefused)
{
    // The second id below is a path to this very key, which must still be there after the refused
    // calls.
    SetRaw(HKEY_CURRENT_USER, resultKey(), L"Result", REG_DWORD, "\0\0\0\0", 4);
    for (const wchar_t* id : {L"", L"RavixRegistryTest\\ImplicitUninst", L"a/b", L"a b"})
    {
        EXPECT_EQ(DeleteResult(id).value, 0xEE000041u);
        EXPECT_EQ(SaveResult(id, kImplicitUninstSubKey, 0).value, 0xEE000041u);
    }
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, resultKey().c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ReadingSetupInformationStopsAtAProductCodeOfTheWrongType)
{
    // Closes the session that SetUp opened, before the export is called with the same handle.
    WcaFinalize(0);
    const std::wstring key = std::wstring(L"SOFTWARE\\") + kRegistryTestId;
    // The directory is read before the product code, so INSTDIR is already set when the wrong type
    // ends the run; the product code property stays empty.
    SetRaw(HKEY_LOCAL_MACHINE, key, L"InstallDir", REG_SZ, L"C:\\R", 10);
    const DWORD code = 5;
    SetRaw(HKEY_LOCAL_MACHINE, key, L"ProductCode", REG_DWORD, &code, 4);
    msi.setProperty("BWICA_PROP_READ_EXISTING_SETUP_INFO", Text("K_IID=RavixRegistryTest"));
    EXPECT_EQ(CaReadExistingSetupInfo(FakeMsi::kInstall), 1603u);
    EXPECT_EQ(FakeMsi::Narrow(msi.property("INSTDIR")), "C:\\R");
    EXPECT_TRUE(logged("Error 0xee000046: Query value 'ProductCode' under the setup key failed with 0xEE000046(BWSTATUS_INVALID_TYPE)."));
    EXPECT_TRUE(msi.property("BWICA_PROP_EXISTING_SETUP_PRODUCT_CODE").empty());
}

TEST_F(RegistryTest, WithoutInstallDirNothingIsPublished)
{
    WcaFinalize(0);
    const std::wstring key = std::wstring(L"SOFTWARE\\") + kRegistryTestId;
    // Both values are valid, yet neither counts without the installation directory, and the export
    // still succeeds.
    SetRaw(HKEY_LOCAL_MACHINE, key, L"ProductCode", REG_SZ, L"{1}", 8);
    SetRaw(HKEY_LOCAL_MACHINE, key, L"IsInstallComplete", REG_SZ, L"0", 4);
    msi.setProperty("BWICA_PROP_READ_EXISTING_SETUP_INFO", Text("K_IID=RavixRegistryTest"));
    EXPECT_EQ(CaReadExistingSetupInfo(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Installation directory not found, so no information about an existing setup is available."));
    EXPECT_TRUE(msi.property("BWICA_PROP_EXISTING_SETUP_PRODUCT_CODE").empty());
    EXPECT_TRUE(msi.property("INSTDIR").empty());
}

TEST_F(RegistryTest, TheAlternationValueFlipsAgainstTheLastOne)
{
    WcaFinalize(0);
    const std::string D = "{::BWICAKVPDLMTR::}";
    struct Case
    {
        const char* last;
        const char* stored;
    };
    // An empty or "0" last value gives 1. Both "1" and the unknown text give 0, so an unreadable
    // last value is treated like 1.
    for (const Case& c : {Case{"", "1"}, Case{"0", "1"}, Case{"1", "0"}, Case{"maybe", "0"}})
    {
        msi.setDeferred(Text("K_INSTDIR=C:/a/b" + D + "K_IID=RavixRegistryTest" + D + "K_PCODE={1}" + D + "K_PNAME=R" + D + "K_LMAI=" + c.last));
        EXPECT_EQ(CaInstallSetupInfo(FakeMsi::kInstall), 0u) << c.last;
        wchar_t value[16] = {};
        DWORD size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kRegistryTestId).c_str(), L"MaintenanceAlternationInfo", RRF_RT_REG_SZ, nullptr, value, &size);
        EXPECT_EQ(FakeMsi::Narrow(value), c.stored) << c.last;
        // RegGetValueW has replaced the size with the bytes it copied, 4 for a single digit. Left
        // so, the next call would find the buffer too small for the 14 bytes of the directory.
        size = sizeof value;
        RegGetValueW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kRegistryTestId).c_str(), L"InstallDir", RRF_RT_REG_SZ, nullptr, value, &size);
        // The directory was given with forward slashes and is stored with backslashes.
        EXPECT_EQ(FakeMsi::Narrow(value), "C:\\a\\b");
    }
}
} // namespace
} // namespace bwica::testing
