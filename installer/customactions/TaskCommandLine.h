#pragma once
#include "installer/support/BWWideString.h"

#include <optional>

namespace bwica
{
// The task runner's command line:
//   "<runner>" task <task> --cfg "<cfg>" --logfile "<log>"[ --target "<target>"][ --result "<result>"] -v
// Nothing is escaped (no Windows path holds a double quote); the task name goes unquoted and
// the target loses every trailing backslash, so that its closing quote is not escaped.
brenwick::BWWString BuildTaskCommandLine(const brenwick::BWWString& runnerPath, const brenwick::BWWString& configPath,
                                         const brenwick::BWWString& taskName, const brenwick::BWWString& logFile,
                                         const std::optional<brenwick::BWWString>& targetFolder,
                                         const std::optional<brenwick::BWWString>& resultFile);
} // namespace bwica
