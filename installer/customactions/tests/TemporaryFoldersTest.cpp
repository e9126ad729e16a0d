// Temporary folders on the real file system (under Wine in the Windows build).
#include "FrameTestSupport.h"
#include "installer/customactions/TemporaryFolders.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace bwica::testing
{
namespace
{
using ::testing::Contains;
using ::testing::HasSubstr;

class TemporaryFoldersTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaTest"), 0);
    }

    static std::wstring MakeTree()
    {
        std::wstring root;
        EXPECT_EQ(CreateTmpStandarUserDir(root).value, 0u);
        CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
        std::ofstream(std::filesystem::path(root + L"\\sub\\a.txt")) << "a";
        std::ofstream(std::filesystem::path(root + L"\\b.txt")) << "b";
        SetFileAttributesW((root + L"\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        return root;
    }

    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(TemporaryFoldersTest, UserFoldersAreFreshGuidFoldersInTheTemporaryFolder)
{
    std::wstring first, second;
    ASSERT_EQ(CreateTmpStandarUserDir(first).value, 0u);
    ASSERT_EQ(CreateTmpStandarUserDir(second).value, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(IsTemporaryInstallerFolder(first));
    EXPECT_THAT(log(), Contains("Returned path: '" + FakeMsi::Narrow(first) + "'"));
    EXPECT_EQ(RemoveDirTreeIfExists(first).value, 0u);
    EXPECT_EQ(RemoveDirTreeIfExists(second).value, 0u);
    EXPECT_FALSE(Exists(first));
}

TEST_F(TemporaryFoldersTest, ATemporaryFolderPathTooLongForWindowsIsRefused)
{
    wchar_t saved[1024] = {};
    const DWORD savedLength = GetEnvironmentVariableW(L"TMP", saved, 1024);
    const std::wstring tooLong = L"C:\\" + std::wstring(270, L'x');
    SetEnvironmentVariableW(L"TMP", tooLong.c_str());
    std::wstring path;
    const uint32_t status = CreateTmpStandarUserDir(path).value;
    SetEnvironmentVariableW(L"TMP", savedLength > 0 ? saved : nullptr);
    // Windows reports the length it would need (BWSTATUS_FAILED); Wine fails the call with
    // ERROR_FILENAME_EXCED_RANGE.
    EXPECT_THAT(status, ::testing::AnyOf(0xEE000001u, 0x800700CEu));
    EXPECT_TRUE(path.empty());
    EXPECT_THAT(log(), Contains(HasSubstr("BWWinGetTempPath( FOLDERID_Windows ) failed with 0x")));
}

TEST_F(TemporaryFoldersTest, RemovingATreeTakesReadOnlyFilesAndAMissingTreeIsNoFailure)
{
    const std::wstring root = MakeTree();
    EXPECT_EQ(RemoveDirTreeIfExists(root).value, 0u);
    EXPECT_FALSE(Exists(root));
    EXPECT_EQ(RemoveDirTreeIfExists(root).value, 0u);
    EXPECT_EQ(RemoveDirTreeIfExists(L"").value, 0xEE000041u);
    EXPECT_THAT(log(), Contains("Error 0xee000041: No directory provided."));
}

TEST_F(TemporaryFoldersTest, AdminFoldersLiveInTheWindowsInstallerFolder)
{
    std::wstring path;
    ASSERT_EQ(CreateTmpAdminDir(path).value, 0u);
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(FakeMsi::Narrow(path).rfind(FakeMsi::Narrow(windows) + "\\Installer\\{", 0), 0u) << FakeMsi::Narrow(path);
    EXPECT_TRUE(IsTemporaryInstallerFolder(path));
    EXPECT_EQ(RemoveDirTreeIfExists(path).value, 0u);
}

TEST_F(TemporaryFoldersTest, MarkingForRestartRegistersFilesBeforeTheirFolders)
{
    const std::wstring root = MakeTree();
    RemoveDirTreeOnReboot(root);
    const std::vector<std::string> lines = log();
    const auto position = [&](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }) - lines.begin();
    };
    const std::string base = FakeMsi::Narrow(root);
    EXPECT_THAT(lines, Contains("File '" + base + "\\sub\\a.txt' marked to be deleted when the system restarts."));
    EXPECT_THAT(lines, Contains("File '" + base + "\\b.txt' marked to be deleted when the system restarts."));
    EXPECT_LT(position("sub\\a.txt'"), position("Directory '" + base + "\\sub'"));
    EXPECT_LT(position("Directory '" + base + "\\sub'"), position("Directory '" + base + "' marked"));
    EXPECT_EQ(RemoveFileOnRebootIfExists(root + L"\\missing.txt").value, 0u);
    RemoveDirTreeIfExists(root);
}
} // namespace
} // namespace bwica::testing
