// The preparation of a restart continuation on the real registry and file system (under Wine),
// with the session scripted: when it prepares nothing, what it writes when it does, and that a
// failure leaves no continuation folder.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"
#include "testing/AsciiText.h"
#include "testing/TestOutputFolder.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each case builds the action's data string, runs the action and compares its return code, log,
// files and registry values with what is expected. Data composes the string; Prepare hands it
// over, runs the action and learns the continuation folder from a log line. WriteResult has to
// come before Prepare, because the packages' exit codes reach the action through result files. The
// cases share one registry key and one value under the Run key, so both are cleared before and
// after each case.
BWICA_EXPORT CaPrepareContinueAfterRestart(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
namespace fs = std::filesystem;
// The same id appears as the Run value's name, as K_IID in Data and, spelled out again, in
// kContinueKey and Clean. Change them together, or Clean leaves registry entries behind that a
// later case then finds.
const wchar_t* const kPrepareContinueId = L"RavixPrepareContinueTest";
const wchar_t* const kContinueKey = L"SOFTWARE\\RavixPrepareContinueTest\\continue";

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Gives "<missing>" when the key cannot be opened and when the value cannot be read, including one
// too long for the buffer. An existing empty value gives "" instead, so the two can be told apart.
std::string Value(const wchar_t* path, const wchar_t* name, DWORD* type = nullptr)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    wchar_t buffer[2048] = {};
    // One character of the zeroed buffer is held back, so a string stored without its terminator
    // still ends in a zero.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD valueType = 0;
    const LONG read = RegQueryValueExW(key, name, nullptr, &valueType, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (type != nullptr)
        *type = valueType;
    return read == ERROR_SUCCESS ? wideToAscii(buffer) : "<missing>";
}

// Opens an HKLM key as the current user with the administrators' group disabled.
LONG OpenAsPlainUser(const std::wstring& path, REGSAM access)
{
    HANDLE token = nullptr;
    HANDLE restricted = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_IMPERSONATE, &token))
        return static_cast<LONG>(GetLastError());
    BYTE administrators[SECURITY_MAX_SID_SIZE] = {};
    DWORD size = sizeof administrators;
    CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
    SID_AND_ATTRIBUTES disabled{administrators, 0};
    // Stands for "the restricted user could not be set up". It differs from ERROR_SUCCESS and
    // ERROR_ACCESS_DENIED, the two results the tests compare with, so a failed setup cannot pass
    // for an answer about the key.
    LONG result = ERROR_INVALID_FUNCTION;
    // A disabled group stays in the token for denying entries only: an entry that allows the
    // administrators no longer helps, and access must come from another entry. The impersonation
    // makes the open below use this token instead of the process's own.
    if (CreateRestrictedToken(token, 0, 1, &disabled, 0, nullptr, 0, nullptr, &restricted) && ImpersonateLoggedOnUser(restricted))
    {
        HKEY key = nullptr;
        result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key);
        if (result == ERROR_SUCCESS)
            RegCloseKey(key);
        // Without this the rest of the test, including the registry cleanup, would go on under the
        // restricted token.
        RevertToSelf();
    }
    if (restricted != nullptr)
        CloseHandle(restricted);
    CloseHandle(token);
    return result;
}

class PrepareContinueTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        const char* package = std::getenv("RAVIX_CA_RESTART_PACKAGE");
        ASSERT_NE(package, nullptr);
        dir = testOutputFolder() / "prepare-continue";
        // Leftovers of an earlier run have to go, because copy_file below throws when its target
        // already exists.
        fs::remove_all(dir);
        // PA and PB are the K_PCK_TMPRPATH folders that Data names for the enabled packages. PC
        // gets no folder, so the disabled package has no result file.
        fs::create_directories(dir / "citd" / "PA");
        fs::create_directories(dir / "citd" / "PB");
        fs::create_directories(dir / "setup" / "mst");
        fs::copy_file(package, dir / "setup" / "Ravix.msi");
        Clean();
    }
    void TearDown() override
    {
        for (const fs::path& folder : created)
        {
            // With an error code a folder that cannot be deleted does not throw, and the registry
            // is still cleaned afterwards.
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
        Clean();
        FrameTest::TearDown();
    }
    static void Clean()
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\RavixPrepareContinueTest");
        HKEY run = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS)
        {
            // Only the test's own value is deleted; the Run key itself also belongs to other
            // programs.
            RegDeleteValueW(run, kPrepareContinueId);
            RegCloseKey(run);
        }
    }

    // Takes the folder name (PA), not the package id (PCK_A). The stream is a temporary, so the
    // file is closed when the statement ends and the action can read it at once.
    void WriteResult(const char* package, int exitCode)
    {
        std::ofstream(dir / "citd" / package / "result.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?><FenrixResult FormatVersionMajor=\"1\" FormatVersionMinor=\"0\"><ExitCode>" << exitCode
            << "</ExitCode></FenrixResult>";
    }

    std::string Path(const fs::path& path) const { return path.string(); }

    // The action's data: main group (with the given extra parameters), folders, properties,
    // enabled packages A and B, their result files and a disabled package C.
    std::string Data(const std::string& status, const std::string& ui = "5", const std::string& extraMain = "",
                     const std::string& properties = "") const
    {
        // One D separates fields, two in a row start a new group. So extraMain must begin with one
        // D to stay in the main group, as in D + "K_TFS=...", and properties must begin with D + D
        // to open groups of its own.
        std::string main = "K_BIN_ID=AddOn" + D + "K_IID=RavixPrepareContinueTest" + D + "K_LOG=" + Path(dir / "setup.log") + D +
                           "K_MSI=" + Path(dir / "setup" / "Ravix.msi") + D + "K_PCODE={P}" + D + "K_SANAME=bwsetupaddon.exe" +
                           D + "K_UI=" + ui + extraMain;
        // An empty status leaves the field out altogether, which is how the "Missing status code"
        // case is made.
        if (!status.empty())
            main += D + "K_STATUS=" + status;
        return main + D + D + "K_CITD=" + Path(dir / "citd") + D + "K_INSTDIR=C:\\Ravix\\" + properties + D + D +
               "K_ENPCKS=PCK_A,PCK_B" + D + D + "K_PCKCOND=PCK_A" + D + "K_PCK_TMPRPATH=PA" + D + "K_RESNAME=result.xml" + D +
               D + "K_PCKCOND=PCK_B" + D + "K_PCK_TMPRPATH=PB" + D + "K_RESNAME=result.xml" + D + D + "K_PCKCOND=PCK_C" + D +
               "K_PCK_TMPRPATH=PC" + D + "K_RESNAME=result.xml";
    }

    // Runs the action; the continuation folder it made, if any, is kept in folder.
    uint32_t Prepare(const std::string& data)
    {
        // Messages of an earlier run are dropped first; otherwise the search below could take that
        // run's folder for this one's, and a run that made none would seem to have made one.
        msi.messages.clear();
        msi.setDeferred(Text(data));
        const uint32_t result = CaPrepareContinueAfterRestart(FakeMsi::kInstall);
        folder.clear();
        const std::string made = "Returned path: '";
        for (const std::string& line : log())
        {
            // The length drops the prefix and the closing quote: for "Returned path: 'C:\X'" that
            // is 21 - 16 - 1 = 4 characters, "C:\X".
            if (line.rfind(made, 0) == 0)
                folder = line.substr(made.size(), line.size() - made.size() - 1);
        }
        // Noted even when the action has already removed the folder again; deleting a missing
        // folder in TearDown does no harm.
        if (!folder.empty())
            created.push_back(folder);
        return result;
    }

    // dir is the test's input folder, folder the continuation folder of the last Prepare (empty if
    // none was logged), and created collects them over a whole test, since one test may prepare
    // more than once.
    fs::path dir;
    fs::path folder;
    std::vector<fs::path> created;
};

// The status is judged ahead of the packages: with status 3 both packages ask for a restart (2),
// yet the result is 1603. A package's failure outranks a restart asked for earlier: status 0x2
// with exit code 9 also ends in 1603. With status 0 and exit code 7 there is simply nothing to
// prepare.
TEST_F(PrepareContinueTest, WithoutARestartRequestOrAfterAFailureNothingIsPrepared)
{
    struct Case
    {
        std::string status;
        int resultA, resultB; // -1: no result file
        uint32_t result;
        const char* line;
    };
    const Case cases[] = {
        {"0", 0, -1, 0, "Finished successfully. No reboot requirement detected."},
        {"0", 7, -1, 0, "Finished successfully. No reboot requirement detected."},
        {"3", 2, 2, 1603, "Error 0x80070003: Previous tasks before installation already failed with 3."},
        {"1001", 2, 2, 1602, "Error 0x80070003: Previous tasks before installation already failed with 1001."},
        // A failed task is not turned into a success, also when a restart was asked for before.
        {"0x2", 9, 0, 1603, "Error 0xee000001: Previous task failed with 9. No continuation after restart is prepared."},
        {"", 2, 2, 1603, "Error 0xee000010: Missing status code."},
        {"two", 2, 2, 1603, "BWConvertStringToNumeric failed for status code with 0x"},
    };
    for (const Case& c : cases)
    {
        // The cases share the folders, so a result file left by the case before would spoil a row
        // with -1. Removing a file that does not exist is no error.
        fs::remove(dir / "citd" / "PA" / "result.xml");
        fs::remove(dir / "citd" / "PB" / "result.xml");
        if (c.resultA >= 0)
            WriteResult("PA", c.resultA);
        if (c.resultB >= 0)
            WriteResult("PB", c.resultB);
        EXPECT_EQ(Prepare(Data(c.status)), c.result) << c.status;
        const std::vector<std::string> lines = log();
        // Searched as a part of the line, because the last row gives only the beginning of its
        // message, up to "0x".
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(c.line) != std::string::npos; }))
            << c.status << ": " << c.line;
    }
    // Checked once after the loop: one case that made a folder or wrote the Run value would be
    // enough to fail here.
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(Value(kRunKey, kPrepareContinueId), "<missing>");
    EXPECT_FALSE(fs::exists(dir / "citd" / "SkipRemainingSetup.dat"));
}

// The second argument of Data is K_UI, here 2 instead of the usual 5. The Windows Installer takes
// 259 (ERROR_NO_MORE_ITEMS) as "skip the remaining actions" and not as a failure. Package A has no
// result file, so B's request alone is enough.
TEST_F(PrepareContinueTest, WithoutUserInterfaceTheSetupOnlyStops)
{
    WriteResult("PB", 2);
    EXPECT_EQ(Prepare(Data("0", "2")), 259u);
    EXPECT_TRUE(fs::exists(dir / "citd" / "SkipRemainingSetup.dat"));
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(Value(kRunKey, kPrepareContinueId), "<missing>");
    EXPECT_EQ(Value(kContinueKey, L"MsiExecCmdLine"), "<missing>");
}

TEST_F(PrepareContinueTest, ARestartRequestLeavesTheContinuationAndSkipsTheRest)
{
    WriteResult("PA", 0);
    WriteResult("PB", 2);
    // Two transform files of one name from different folders, and an embedded one.
    std::ofstream(dir / "setup" / "de.mst") << "first";
    std::ofstream(dir / "setup" / "mst" / "de.mst") << "second";
    // The list mixes ";" and "," as separators. The stored command line below uses ";" throughout,
    // names the copies without a folder and passes ":Embedded" on unchanged.
    const std::string transforms = "K_TFS=" + Path(dir / "setup" / "de.mst") + ";:Embedded," + Path(dir / "setup" / "mst" / "de.mst");
    // The cache: a name given twice keeps its first value; a cached INSTDIR replaces K_INSTDIR.
    const std::string properties = D + D + "K_PROP_NAME=ZED" + D + "K_PROP_VAL=z" + D + D + "K_PROP_NAME=ALPHA" + D + "K_PROP_VAL=" +
                                   D + D + "K_PROP_NAME=ZED" + D + "K_PROP_VAL=later" + D + D + "K_PROP_NAME=INSTDIR" + D +
                                   "K_PROP_VAL=D:\\Other\\";
    wchar_t* userSid = nullptr;
    {
        HANDLE token = nullptr;
        OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
        BYTE buffer[256] = {};
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
        CloseHandle(token);
        // The SID points into buffer, so it has to be converted before this block ends. The
        // resulting string is allocated by the call and must be released with LocalFree.
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &userSid);
    }
    msi.setProperty("UserSID", userSid);
    LocalFree(userSid);

    EXPECT_EQ(Prepare(Data("1", "5", D + transforms, properties)), 259u);
    EXPECT_TRUE(fs::exists(dir / "citd" / "SkipRemainingSetup.dat"));
    EXPECT_TRUE(logged("Previous tasks before installation requested reboot."));
    EXPECT_TRUE(logged("Previous task requested reboot."));
    EXPECT_TRUE(logged("Ignoring package result file " + Path(dir / "citd" / "PC" / "result.xml") + "."));

    ASSERT_FALSE(folder.empty());
    // The next Prepare overwrites folder, so the first path is kept for the comparison at the end.
    const fs::path first = folder;
    EXPECT_EQ(ReadFile(folder / "Ravix.msi"), ReadFile(dir / "setup" / "Ravix.msi"));
    EXPECT_EQ(ReadFile(folder / "bwsetupaddon.exe").substr(0, 2), "MZ");
    EXPECT_EQ(ReadFile(folder / "de.mst"), "first");
    // The second file of the same name gets a number before its extension, de_2.mst, so it does
    // not overwrite the first copy.
    EXPECT_EQ(ReadFile(folder / "de_2.mst"), "second");
    EXPECT_TRUE(fs::exists(folder / "RebootRequired.dat"));
    EXPECT_TRUE(logged("File '" + Path(folder / "RebootRequired.dat") + "' marked to be deleted when the system restarts."));

    DWORD type = 0;
    EXPECT_EQ(Value(kRunKey, kPrepareContinueId, &type), "\"" + Path(folder / "bwsetupaddon.exe") + "\" continue \"RavixPrepareContinueTest\"");
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    // The continued run's log lies beside the first one with "continue_" before its name:
    // setup.log becomes continue_setup.log.
    EXPECT_EQ(Value(kContinueKey, L"MsiExecCmdLine", &type),
              "/i \"" + Path(folder / "Ravix.msi") + "\" /l*v \"" + Path(dir / "continue_setup.log") +
                  "\" TRANSFORMS=\"de.mst;:Embedded;de_2.mst\"");
    EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(Value(kContinueKey, L"ProductCode", &type), "{P}");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const std::wstring cache = std::wstring(kContinueKey) + L"\\properties";
    EXPECT_EQ(Value(cache.c_str(), L"INSTDIR"), "D:\\Other\\");
    EXPECT_EQ(Value(cache.c_str(), L"ZED"), "z");
    // An empty property is cached as an empty value and not left out, which would read
    // "<missing>".
    EXPECT_EQ(Value(cache.c_str(), L"ALPHA"), "");
    EXPECT_TRUE(logged("Copied: '" + Path(dir / "setup" / "mst" / "de.mst") + "' to '" + Path(folder / "de_2.mst") + "'"));

    // As the user without the administrators' rights: the cache reads and goes, but does not change.
    EXPECT_EQ(OpenAsPlainUser(cache, KEY_READ), ERROR_SUCCESS);
    // This only asks for the right to delete; the key stays and is needed by the checks that
    // follow.
    EXPECT_EQ(OpenAsPlainUser(cache, DELETE), ERROR_SUCCESS);
    EXPECT_EQ(OpenAsPlainUser(cache, KEY_SET_VALUE), ERROR_ACCESS_DENIED);

    // A second preparation keeps what the first wrote in the cache and needs no cache of its own;
    // without a user named, only the local system and the administrators reach the cache.
    msi.setProperty("UserSID", Text(""));
    EXPECT_EQ(Prepare(Data("2")), 259u);
    EXPECT_TRUE(logged("No user to grant read access to the property cache key."));
    EXPECT_EQ(OpenAsPlainUser(cache, KEY_READ), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(logged("No managed properties to cache."));
    EXPECT_EQ(Value(cache.c_str(), L"INSTDIR"), "C:\\Ravix\\");
    EXPECT_EQ(Value(cache.c_str(), L"ZED"), "z");
    // A second run makes a new folder and points the one Run value at it, so only the newest
    // continuation is started.
    EXPECT_NE(folder, first);
    EXPECT_EQ(Value(kRunKey, kPrepareContinueId), "\"" + Path(folder / "bwsetupaddon.exe") + "\" continue \"RavixPrepareContinueTest\"");
}

TEST_F(PrepareContinueTest, AFailureAfterTheFolderWasMadeRemovesIt)
{
    WriteResult("PA", 2);
    std::string data = Data("0");
    // 14 is the length of "K_BIN_ID=AddOn"; the separator behind it must survive, or the next
    // field would merge into this one.
    data.replace(data.find("K_BIN_ID=AddOn"), 14, "K_BIN_ID=NoSuchRow");
    EXPECT_EQ(Prepare(data), 1603u);
    const std::vector<std::string> lines = log();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("ExtractBinaryFromMsiFile failed with ") != std::string::npos;
    }));
    // An empty path does not exist either, so without this check the next line would pass even if
    // no folder had ever been made.
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Value(kRunKey, kPrepareContinueId), "<missing>");

    // Groups with a property name but no value, or a value without a name, are refused.
    const std::string noValue = D + D + "K_PROP_NAME=ONLY_NAME";
    EXPECT_EQ(Prepare(Data("2", "5", "", noValue)), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: Missing property value."));
    const std::string noName = D + D + "K_PROP_VAL=only value";
    EXPECT_EQ(Prepare(Data("2", "5", "", noName)), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: Missing property name."));
    // The refusal came before a folder was made: the last run logged no path.
    EXPECT_TRUE(folder.empty());
}
} // namespace
} // namespace bwica::testing
