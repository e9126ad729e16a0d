// A setup that goes on after a restart, in Wine's msiexec: run 1 with the task runner stand-in
// asking for a restart leaves the continuation; a simulated restart (wineboot) deletes what was
// marked; the Run entry's command, started here as Windows would start it at log-on, runs the
// add-on, which continues the setup with the stored command line; run 2 restores the
// properties and removes the continuation.
#include <windows.h>

#include <aclapi.h>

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
using ::testing::Contains;

namespace fs = std::filesystem;

const wchar_t* const kId = L"RavixRestartTest";
const wchar_t* const kRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kRunOnceKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const wchar_t* const kContinueKey = L"SOFTWARE\\RavixRestartTest\\continue";
const char* const kProductCode = "{5C1D3A84-7E2B-4F60-9D1A-3B8E2C4F6A01}";
constexpr DWORD kTimeoutMs = 240000;

// Starts a command line as Windows starts a Run entry (no application name) inside a job that
// ends everything it started when the test gives up; the exit code read whole, or the start
// failure with bit 30 set.
DWORD RunCommand(std::wstring commandLine)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &process))
    {
        const DWORD error = GetLastError();
        CloseHandle(job);
        return error | 0x40000000;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    const DWORD waited = WaitForSingleObject(process.hProcess, kTimeoutMs);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(job);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "timed out: " << wideToAscii(commandLine);
    return exitCode;
}

bool ReadString(const wchar_t* path, const wchar_t* name, std::wstring& value, DWORD& type)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[2048] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    value = buffer;
    return read == ERROR_SUCCESS;
}

std::string StringValue(const wchar_t* path, const wchar_t* name)
{
    std::wstring value;
    DWORD type = 0;
    return ReadString(path, name, value, type) ? wideToAscii(value) : "<missing>";
}

bool KeyExists(const wchar_t* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Wine turns a restart requested "now" into a suspended installation and registers its own
// resume (MsiExec.exe /@) to run at the next boot; Windows ends a finished installation with
// "restart initiated" instead. The resume would run the package once more inside wineboot, so it
// goes before the simulated restart.
void RemoveWineResumeEntries()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_READ | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index)
    {
        wchar_t name[256] = {};
        wchar_t data[1024] = {};
        DWORD nameSize = 256;
        DWORD dataSize = sizeof data - sizeof(wchar_t);
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS)
            break;
        if (std::wstring(data).find(L"/@") != std::wstring::npos)
            names.push_back(name);
    }
    for (const std::wstring& name : names)
        RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
}

struct Ace
{
    std::vector<BYTE> sid;
    ACCESS_MASK mask;
};

// The allowing entries of the cache key's DACL as they read back (Wine does not keep the flag
// that protects a key's list from inherited entries, so only the entries are compared).
bool ReadCacheKeyAcl(std::vector<Ace>& aces)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kContinueKey) + L"\\properties").c_str(), 0, READ_CONTROL, &key) !=
        ERROR_SUCCESS)
        return false;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD got = GetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor);
    RegCloseKey(key);
    if (got != ERROR_SUCCESS || dacl == nullptr)
        return false;
    for (DWORD index = 0; index < dacl->AceCount; ++index)
    {
        void* entry = nullptr;
        if (!GetAce(dacl, index, &entry) || static_cast<ACE_HEADER*>(entry)->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &allowed->SidStart;
        const BYTE* bytes = static_cast<const BYTE*>(sid);
        aces.push_back(Ace{std::vector<BYTE>(bytes, bytes + GetLengthSid(sid)), allowed->Mask});
    }
    LocalFree(descriptor);
    return true;
}

std::vector<BYTE> WellKnown(WELL_KNOWN_SID_TYPE type)
{
    BYTE sid[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof sid;
    CreateWellKnownSid(type, nullptr, sid, &size);
    return std::vector<BYTE>(sid, sid + size);
}

std::vector<BYTE> CurrentUser()
{
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256] = {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    PSID sid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string CommonDirOf(const MsiRun& run)
{
    return run.property("V_CITD");
}

class RestartRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!RunsUnderWine())
            GTEST_SKIP() << "the restart is simulated with Wine's wineboot";
        package = Environment("RAVIX_CA_RESTART_PACKAGE");
        ASSERT_FALSE(package.empty()) << "RAVIX_CA_RESTART_PACKAGE names the test package";
        digest = ReadFile(Environment("RAVIX_RESTART_FENRIX_SHA256_FILE")).substr(0, 64);
        ASSERT_EQ(digest.size(), 64u);
        folder = testOutputFolder() / "restart-roundtrip";
        Clean();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        if (RunsUnderWine())
            Clean();
    }

    void Clean()
    {
        RunCommand(L"msiexec.exe /x " + asciiToWide(kProductCode) + L" /qn");
        HKEY run = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS)
        {
            RegDeleteValueW(run, kId);
            RegCloseKey(run);
        }
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RavixRestartTest");
        RemoveWineResumeEntries();
        if (!continuationFolder.empty())
        {
            std::error_code ignored;
            fs::remove_all(continuationFolder, ignored);
        }
    }

    void Script(int exitCode)
    {
        std::ofstream(folder / "fenrix-script.txt", std::ios::binary) << "A.install.exit=" << exitCode << "\n";
    }

    std::string package;
    std::string digest;
    fs::path folder;
    fs::path continuationFolder;
};

TEST_F(RestartRoundTrip, ARestartAskedForByATaskIsPreparedAndTheSetupGoesOnAfterIt)
{
    const std::string dir = folder.string();
    const fs::path log = folder / "msiexec.log";

    // Run 1: the runner asks for a restart to continue.
    Script(2);
    MsiRun first;
    first.exitCode = RunCommand(asciiToWide("msiexec.exe /i \"" + package + "\" /qb /l*v \"" + log.string() + "\" TESTDIR=\"" + dir +
                                            "\" TEST_LOG=\"" + log.string() + "\" FNX_SHA256=" + digest));
    first.log = ReadLines(log);
    // Wine suspends the installation (1604) where Windows ends it with "restart initiated" (1641).
    EXPECT_EQ(first.exitCode, 1604u);
    EXPECT_THAT(first.linesOf("CaPrepareContinueAfterRestart"), Contains("Previous task requested reboot."));
    EXPECT_THAT(first.linesOf("CaCompleteOnExitSuccess"), Contains("MSIRUNMODE_REBOOTNOW was set successfully."));

    std::wstring runEntry;
    DWORD type = 0;
    ASSERT_TRUE(ReadString(kRunKey, kId, runEntry, type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    // "<Windows>\Installer\{GUID}\bwsetupaddon.exe" continue "RavixRestartTest"
    const std::string entry = wideToAscii(runEntry);
    const std::string prefix = "\"" + wideToAscii(windows) + "\\Installer\\";
    const std::string suffix = "\\bwsetupaddon.exe\" continue \"RavixRestartTest\"";
    ASSERT_GT(entry.size(), prefix.size() + suffix.size()) << entry;
    EXPECT_EQ(entry.substr(0, prefix.size()), prefix);
    EXPECT_EQ(entry.substr(entry.size() - suffix.size()), suffix);
    const std::string guid = entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    ASSERT_TRUE(std::regex_match(guid, std::regex(R"(\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\})"))) << entry;
    continuationFolder = fs::path(wideToAscii(windows)) / "Installer" / guid;
    const std::string copy = continuationFolder.string() + "\\RestartTest.msi";

    EXPECT_EQ(ReadFile(continuationFolder / "bwsetupaddon.exe").substr(0, 2), "MZ");
    EXPECT_TRUE(ReadFile(copy) == ReadFile(package)) << "the package copy holds the package's bytes";
    ASSERT_TRUE(fs::exists(continuationFolder / "RebootRequired.dat"));
    EXPECT_EQ(fs::file_size(continuationFolder / "RebootRequired.dat"), 0u);

    std::wstring commandLine;
    ASSERT_TRUE(ReadString(kContinueKey, L"MsiExecCmdLine", commandLine, type));
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(wideToAscii(commandLine), "/i \"" + copy + "\" /l*v \"" + dir + "\\continue_msiexec.log\"");
    EXPECT_EQ(StringValue(kContinueKey, L"ProductCode"), kProductCode);
    const std::wstring cacheKey = std::wstring(kContinueKey) + L"\\properties";
    EXPECT_EQ(StringValue(cacheKey.c_str(), L"INSTDIR"), dir + "\\install\\");
    EXPECT_EQ(StringValue(cacheKey.c_str(), L"TESTDIR"), dir);
    EXPECT_EQ(StringValue(cacheKey.c_str(), L"FNX_SHA256"), digest);

    // Only the local system and the administrators may change the cached values; the user who
    // runs the setup may read them and delete the key.
    std::vector<Ace> aces;
    ASSERT_TRUE(ReadCacheKeyAcl(aces));
    ASSERT_EQ(aces.size(), 3u);
    EXPECT_EQ(aces[0].sid, WellKnown(WinLocalSystemSid));
    EXPECT_EQ(aces[0].mask, static_cast<ACCESS_MASK>(KEY_ALL_ACCESS));
    EXPECT_EQ(aces[1].sid, WellKnown(WinBuiltinAdministratorsSid));
    EXPECT_EQ(aces[1].mask, static_cast<ACCESS_MASK>(KEY_ALL_ACCESS));
    EXPECT_EQ(aces[2].sid, CurrentUser());
    EXPECT_EQ(aces[2].mask, static_cast<ACCESS_MASK>(KEY_READ | DELETE));

    const fs::path commonDir = CommonDirOf(first);
    ASSERT_FALSE(commonDir.empty());
    EXPECT_TRUE(fs::exists(commonDir / "SkipRemainingSetup.dat"));

    // The simulated restart: the marker goes, the rest of the folder stays.
    RemoveWineResumeEntries();
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(RunCommand(L"\"" + std::wstring(system) + L"\\wineboot.exe\""), 0u);
    EXPECT_FALSE(fs::exists(continuationFolder / "RebootRequired.dat"));
    EXPECT_TRUE(fs::exists(copy));

    // The next log-on: Wine does not run the Run entry, so the test runs its command.
    Script(0);
    wchar_t expanded[2048] = {};
    ASSERT_GT(ExpandEnvironmentStringsW(runEntry.c_str(), expanded, 2048), 0u);
    EXPECT_EQ(RunCommand(expanded), 0u);

    MsiRun second;
    second.log = ReadLines(folder / "continue_msiexec.log");
    ASSERT_FALSE(second.log.empty()) << "the continued run writes the log its stored command line names";
    const std::vector<std::string> continued = second.linesOf("CaContinueAfterRestart");
    EXPECT_THAT(continued, Contains("Property restored: 'TESTDIR' = '" + dir + "'"));
    EXPECT_THAT(continued, Contains("Property restored: 'INSTDIR' = '" + dir + "\\install\\'"));
    EXPECT_THAT(continued, Contains("Restored properties removed from 'HKLM\\SOFTWARE\\RavixRestartTest\\continue'."));
    EXPECT_EQ(second.property("V_SIC"), "1");
    EXPECT_EQ(second.property("BWICA_PROP_REBOOT_IS_STILL_REQUIRED"), "");
    EXPECT_THAT(second.linesOf("CaExecuteTask"), Contains("msiFilePathAndName = " + copy));
    EXPECT_THAT(second.linesOf("CaPrepareContinueAfterRestart"), Contains("Finished successfully. No reboot requirement detected."));
    EXPECT_THAT(second.linesOf("CaCompleteOnExitSuccess"), Contains("Setup succeeded for all packages."));
    EXPECT_THAT(second.linesOf("CaCleanupContinueAfterRestart"),
                Contains("Registry value 'RavixRestartTest' under the Run key successfully deleted."));

    EXPECT_FALSE(ReadString(kRunKey, kId, runEntry, type)) << "the Run entry is removed";
    EXPECT_FALSE(KeyExists(kContinueKey)) << "the continue key is removed";
    const std::vector<std::string> calls = ReadLines(folder / "fenrix-calls.txt");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& line) { return line.rfind("cmdline: ", 0) == 0; }), 2)
        << "the task ran once in each run";
}
} // namespace
