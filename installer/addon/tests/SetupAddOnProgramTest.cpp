// The add-on as Windows starts it from the Run entry: its exit codes (read whole here, on the
// Windows side), its messages on standard error, the stored command line it runs, and the
// dump a crash leaves.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// The tests write below this ID's key in HKEY_LOCAL_MACHINE and delete the whole key, so it must
// not match the ID of a real installer.
const wchar_t* const kId = L"RavixAddOnTest";

// An unset variable reads as empty text; the tests assert that the program paths they take from
// here are not empty.
std::wstring Environment(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value != nullptr ? value : L"";
}

struct RunResult
{
    DWORD exitCode = 0;
    std::string standardError;
};

// Starts the program with the arguments as they stand (already quoted where needed) and an
// optional environment block; collects standard error.
RunResult RunProgram(const std::wstring& program, const std::wstring& arguments, const wchar_t* environment = nullptr)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // The pipe is created with both ends inheritable, but the child needs only the write end, so
    // the read end is taken out.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = writeEnd;
    startup.hStdOutput = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // CreateProcessW may write into the command line, so it gets the buffer of a string that can
    // be changed. The quotes keep a program path with spaces in one argument.
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    PROCESS_INFORMATION process{};
    RunResult result;
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, const_cast<wchar_t*>(environment), nullptr,
                                        &startup, &process);
    // The parent's copy of the write end must be closed before reading: ReadFile reports the end
    // of the pipe only when no write handle is left, and the loop below would otherwise wait
    // forever.
    CloseHandle(writeEnd);
    EXPECT_TRUE(started) << GetLastError();
    if (started)
    {
        char buffer[512];
        DWORD read = 0;
        // The pipe is emptied before the wait for the process. A child that fills the pipe blocks
        // in its write, and waiting for its exit first would then never end.
        while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
            result.standardError.append(buffer, read);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &result.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return result;
}

class SetupAddOnProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addOn = Environment(L"RAVIX_SETUP_ADDON");
        ASSERT_FALSE(addOn.empty());
        // Clears what an interrupted earlier run may have left, so each test starts without a
        // stored command line.
        RemoveContinueKey();
    }
    void TearDown() override { RemoveContinueKey(); }

    static void RemoveContinueKey() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kId).c_str()); }

    static void StoreCommandLine(DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        // Creates the missing parent key as well. A failed assertion leaves only this helper, and
        // the calling test goes on.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(L"SOFTWARE\\") + kId + L"\\continue").c_str(), 0,
                                  nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"MsiExecCmdLine", 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    static void StoreCommandLine(const std::wstring& text, DWORD type = REG_EXPAND_SZ)
    {
        // The registry takes the size in bytes with the terminating null: "/?" gives (2 + 1) * 2 =
        // 6.
        StoreCommandLine(type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring addOn;
};

TEST_F(SetupAddOnProgram, ABadCommandLineEndsWithItsCodeAndAMessage)
{
    // With a command line in place, arguments that were wrongly accepted would start msiexec and
    // show up as another exit code.
    StoreCommandLine(L"/?");
    const std::vector<std::wstring> bad = {L"", L"Continue RavixAddOnTest", L"CONTINUE RavixAddOnTest",
                                           L"continue", L"-v continue RavixAddOnTest", L"continue RavixAddOnTest --log",
                                           L"-5 RavixAddOnTest", L"install RavixAddOnTest"};
    for (const std::wstring& arguments : bad)
    {
        const RunResult result = RunProgram(addOn, arguments);
        EXPECT_EQ(result.exitCode, 0xEE002001u) << std::string(arguments.begin(), arguments.end());
    }
    // The exit code is the same for each bad command line, so only the text on standard error
    // tells a missing argument from an unknown option.
    EXPECT_NE(RunProgram(addOn, L"").standardError.find(": Missing argument."), std::string::npos);
    EXPECT_NE(RunProgram(addOn, L"-x").standardError.find(": Unknown option -x."), std::string::npos);
}

TEST_F(SetupAddOnProgram, AMissingContinueKeyOrAValueOfTheWrongTypeEndsWithoutRunningAnything)
{
    // SetUp has removed the key, so the add-on passes on the Windows error 2, file not found.
    EXPECT_EQ(RunProgram(addOn, std::wstring(L"continue ") + kId).exitCode, 2u);
    const DWORD number = 1;
    StoreCommandLine(REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(RunProgram(addOn, std::wstring(L"continue \"") + kId + L"\"").exitCode, 0xEE000046u);
}

// msiexec's own answer to a package that is not there, and to a run that shows its help,
// reaches the caller unchanged; the stored text is expanded first.
TEST_F(SetupAddOnProgram, TheStoredCommandLineRunsAndItsExitCodeIsTheAddOnsOwn)
{
    // Stored as REG_EXPAND_SZ, the default of the helper. The additional argument "extra" after
    // the ID must not disturb the run.
    StoreCommandLine(L"/i \"%SystemRoot%\\RavixNoSuchPackage.msi\" /qn");
    const DWORD missingPackage = RunProgram(addOn, std::wstring(L"continue ") + kId + L" extra").exitCode;
    // Windows answers 1619; Wine gives 2 for a package that is not there.
    EXPECT_TRUE(missingPackage == 1619u || missingPackage == 2u) << missingPackage;

    // A plain REG_SZ value has to be accepted as well as the expandable type.
    StoreCommandLine(L"/x {00000000-0000-0000-0000-000000000000} /qn", REG_SZ);
    EXPECT_EQ(RunProgram(addOn, std::wstring(L"continue ") + kId).exitCode, 1605u); // unknown product
}

TEST(SetupAddOnCrashDump, ACrashLeavesOneDumpNamedByProgramAndLocalTime)
{
    const std::wstring crashing = Environment(L"RAVIX_CRASHING_PROGRAM");
    ASSERT_FALSE(crashing.empty());
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"RavixCrashDumpTest\\nested";
    // The folder and its parent do not exist yet: the handler makes them.
    const std::wstring parent = std::wstring(temp) + L"RavixCrashDumpTest";
    SHFILEOPSTRUCTW remove{};
    // SHFileOperationW reads a list of paths that ends with two nulls; one is added here and c_str
    // supplies the other.
    std::wstring doubleNul = parent + L'\0';
    remove.wFunc = FO_DELETE;
    remove.pFrom = doubleNul.c_str();
    remove.fFlags = FOF_NO_UI;
    // Dumps of an earlier run must go first, or the check for exactly one dump below would fail.
    // The result is ignored because the folder may not exist.
    SHFileOperationW(&remove);

    // The block replaces the child's whole environment: each entry ends with a null and one more
    // null closes the block. TEMP leads the handler's %TEMP% to the test folder, and SystemRoot
    // has to be carried over by hand.
    std::wstring environment = L"TEMP=" + folder + L'\0';
    environment += L"SystemRoot=" + Environment(L"SystemRoot") + L'\0';
    environment += L'\0';
    // 77 comes from the crashing program's own filter, which ends the process after the handler
    // has returned.
    EXPECT_EQ(RunProgram(crashing, L"", environment.c_str()).exitCode, 77u);

    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((folder + L"\\bwsetupaddon_*.dmp").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    const std::wstring name = found.cFileName;
    const DWORD size = found.nFileSizeLow;
    // No second match may follow, so the crash left a single dump.
    EXPECT_FALSE(FindNextFileW(find, &found));
    FindClose(find);
    // 13 characters of prefix, 14 digits of date and time and 4 of ".dmp" make 31; the digits
    // stand at positions 13 to 26.
    ASSERT_EQ(name.size(), std::wstring(L"bwsetupaddon_").size() + 14 + 4);
    for (size_t i = 13; i < 27; ++i)
        EXPECT_TRUE(iswdigit(name[i])) << i;
    EXPECT_GT(size, 0u);
    SHFileOperationW(&remove);
}

} // namespace
