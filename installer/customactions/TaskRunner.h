#pragma once
// Starting the task runner: one hidden child process per package and task, waited for
// without a time limit, and the check of the result file it was asked to write.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <cstdint>
#include <optional>

namespace bwica
{
constexpr uint32_t kNoTimeLimit = 0xFFFFFFFF;

// Starts commandLine (no application name, no inherited handles, the caller's environment and
// folder) and, with wait, stores its exit code. 0 or the failure's status.
brenwick::BWSTATUS RunProcess(const brenwick::BWWString& commandLine, bool hide, bool wait, uint32_t& exitCode,
                              uint32_t timeout);

// The runner's exit code, or 3 when it could not run or the result file asked for is missing.
uint32_t ExecuteTask(const brenwick::BWWString& runnerPath, const brenwick::BWWString& configPath,
                     const brenwick::BWWString& taskName, const brenwick::BWWString& logFile,
                     const std::optional<brenwick::BWWString>& targetFolder,
                     const std::optional<brenwick::BWWString>& resultFile);

// Whether the file's SHA-256 equals the expected one (64 hexadecimal digits, either case).
// Logs the mismatch or the failure to read the file; a runner that fails is never started.
bool FileHasDigest(const brenwick::BWWString& path, const brenwick::BWWString& expectedSha256);
} // namespace bwica
