/*
 * Starts the task runner as a child process, waits for it and turns what happened into one exit
 * code; it also compares a file's SHA-256 with an expected value. ExecuteTask builds the command
 * line, runs it through RunProcess and, if a result file was requested, checks that it exists
 * before it passes the runner's code on. FileHasDigest is a separate step for the caller to take
 * before ExecuteTask, which does not repeat it. Failures are logged where they are found.
 */
#include "TaskRunner.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"
#include "ResultCodes.h"
#include "TaskCommandLine.h"
#include "standins/wcautil/WcaUtil.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// ExecuteTask also returns this number for its own failures, so only the log tells a runner that
// answered 3 from one that never started.
constexpr uint32_t kTaskFailed = 3;
constexpr uint32_t kRunnerFailed = 4;

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The runner was asked for a result file: it must be there, as a file.
bool ResultFileWasCreated(const BWWString& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        // Read at once, before a log call can replace the thread's last error.
        const DWORD error = ::GetLastError();
        if (IsMissing(error))
        {
            LogError(brenwick::BWSTATUS_FAILED, "Result file '{}' not found.", path);
            return false;
        }
        const BWSTATUS form = HResultForm(error);
        LogError(form, "BWWinFileOrDirExists({}) failed with {}.", path, form);
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "Directory '{}' found, but result file expected.", path);
        return false;
    }
    Log("Result file '{}' was created.", path);
    return true;
}

bool Sha256OfFile(const BWWString& path, std::vector<unsigned char>& digest)
{
    // Sharing for reading only keeps others from writing to the file while it is hashed. The open
    // fails if someone already has it open for writing.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The second call runs only if the first succeeded. After a failure the loop and the final
    // step are skipped, and handles that were not obtained stay null for the cleanup below.
    bool done = BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
                BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    std::vector<unsigned char> buffer(64 * 1024);
    // Reading in blocks keeps memory use independent of the file's size. A file of 150 KiB takes
    // reads of 64, 64 and 22 KiB; the next read returns 0 bytes and ends the loop with done still
    // true.
    while (done)
    {
        DWORD read = 0;
        if (!::ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            done = false;
        else if (read == 0)
            break;
        else
            done = BCRYPT_SUCCESS(::BCryptHashData(hash, buffer.data(), read, 0));
    }
    if (done)
    {
        // A SHA-256 digest has 32 bytes, and BCryptFinishHash expects a buffer of exactly the
        // digest's length.
        digest.assign(32, 0);
        done = BCRYPT_SUCCESS(::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0));
    }
    // The hash object was created from the provider, so it is released first.
    if (hash != nullptr)
        ::BCryptDestroyHash(hash);
    if (algorithm != nullptr)
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    ::CloseHandle(file);
    return done;
}
} // namespace

BWSTATUS RunProcess(const BWWString& commandLine, bool hide, bool wait, uint32_t& exitCode, uint32_t timeout)
{
    WcaLog(LOGMSG_VERBOSE, "%s",
           brenwick::BWFormat("cmdline = '{}', hide = {}, wait = {}, exitCode = {}, timeout = {}", commandLine,
                              TrueFalse(hide), TrueFalse(wait), static_cast<const void*>(&exitCode),
                              static_cast<int32_t>(timeout))
               .c_str());
    // Failures leave this 0, so the exit code means something only when the returned status is 0.
    exitCode = 0;

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (hide)
    {
        // Windows ignores wShowWindow unless this flag is set. CREATE_NO_WINDOW below does the
        // same job for a console program's window.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    // CreateProcessW may write into the command line.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    // The iterators stop before the string's terminator, which CreateProcessW needs.
    writable.push_back(L'\0');

    PROCESS_INFORMATION process{};
    // Without an application name the program is taken from the start of the command line, so a
    // path with blanks has to arrive quoted.
    if (!::CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, hide ? CREATE_NO_WINDOW : 0, nullptr,
                          nullptr, &startup, &process))
    {
        const BWSTATUS form = HResultForm(::GetLastError());
        LogError(form, "CreateProcess failed with {}.", form);
        return form;
    }
    // Closes both handles on each return below. Closing them does not end the child, which is why
    // a call without wait can return at once and leave it running.
    struct Handles
    {
        PROCESS_INFORMATION& process;
        ~Handles()
        {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    } const closer{process};
    if (!wait)
        return 0;

    // kNoTimeLimit has the value of INFINITE, so that wait cannot time out. With a shorter limit,
    // BWSTATUS_TIMEOUT is returned and the child is not terminated.
    const DWORD waited = ::WaitForSingleObject(process.hProcess, timeout);
    if (waited != WAIT_OBJECT_0)
    {
        BWSTATUS status = brenwick::BWSTATUS_TIMEOUT;
        if (waited != WAIT_TIMEOUT)
            status = ::GetLastError();
        if (status != 0)
        {
            const BWSTATUS form = HResultForm(status);
            LogError(form, "WaitForTermination failed with {}.", form);
            return form;
        }
    }

    // This value is what gets reported if the query fails without leaving an error.
    DWORD code = brenwick::BWSTATUS_VALUE_UNKNOWN;
    if (!::GetExitCodeProcess(process.hProcess, &code))
    {
        const DWORD error = ::GetLastError();
        if (error != 0)
        {
            const BWSTATUS status = error == STILL_ACTIVE ? brenwick::BWSTATUS_PENDING : BWSTATUS(error);
            LogError(status, "GetExitCodeProcess failed with {}.", status);
            return status;
        }
    }
    Log("Exit code = {}.", static_cast<uint32_t>(code));
    exitCode = code;
    return 0;
}

uint32_t ExecuteTask(const BWWString& runnerPath, const BWWString& configPath, const BWWString& taskName,
                     const BWWString& logFile, const std::optional<BWWString>& targetFolder,
                     const std::optional<BWWString>& resultFile)
{
    Log("ExecuteTask [");
    const BWWString commandLine = BuildTaskCommandLine(runnerPath, configPath, taskName, logFile, targetFolder, resultFile);
    Log("Command line: {}", commandLine);

    uint32_t exitCode = 0;
    if (const BWSTATUS run = RunProcess(commandLine, true, true, exitCode, kNoTimeLimit); run != 0)
    {
        const BWSTATUS form = HResultForm(run);
        LogError(form, "CreateProcess failed with {}.", form);
        return kTaskFailed;
    }
    // Tested before the exit code: a runner that ends with 0 but leaves no result file still
    // yields 3.
    if (resultFile && !ResultFileWasCreated(*resultFile))
        return kTaskFailed;

    // The branches choose only the log entry; the code is returned unchanged.
    if (exitCode == 0)
        Log("BW-Fenrix returned with success.");
    else if (exitCode == kTaskFailed || exitCode == kRunnerFailed)
        LogError(brenwick::BWSTATUS_FAILED, "BW-Fenrix failed. Please refer to the corresponding log file for further information.");
    else
        Log("BW-Fenrix returned with exit code {}.", exitCode);
    Log("ExecuteTask ]");
    return exitCode;
}

bool FileHasDigest(const BWWString& path, const BWWString& expectedSha256)
{
    std::vector<unsigned char> digest;
    if (!Sha256OfFile(path, digest))
    {
        const BWSTATUS form = HResultForm(::GetLastError());
        LogError(form, "Cannot compute the digest of '{}': {}.", path, form);
        return false;
    }
    BWWString actual;
    for (const unsigned char byte : digest)
    {
        // High half first: 0xA7 adds the digit for A, then the one for 7. The second call passes
        // the whole byte and relies on its low four bits being used.
        actual += brenwick::NibbleToHexChar(byte >> 4);
        actual += brenwick::NibbleToHexChar(byte);
    }
    // The comparison receives the expected text only up to its first null character; the size test
    // also rejects anything behind it. 32 bytes make 64 digits, so an empty or shortened value
    // does not match.
    if (!brenwick::EqualsNoCase(actual, expectedSha256.c_str()) || expectedSha256.size() != actual.size())
    {
        LogError(brenwick::BWSTATUS_INVALID_DATA, "The digest of '{}' is {}, the package expects {}. It is not started.",
                 path, actual, expectedSha256);
        return false;
    }
    Log("Digest of '{}' verified.", path);
    return true;
}
} // namespace bwica
