#pragma once
// The result files of a task's previous run, read again when the setup goes on after a
// restart, with a backup of every result that asked for the restart.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <cstdint>
#include <vector>

namespace bwica
{
// "<result file>.bak"
brenwick::BWWString ResultBackupPath(const brenwick::BWWString& resultFile);

// Reduces the codes of the result files that exist (code 0 when none does); backs up those
// holding 1 or 2. On a failure code stays 3.
brenwick::BWSTATUS ProcessLastTaskResultList(const std::vector<brenwick::BWWString>& resultFiles, uint32_t& code);

// Copies the backup back over the result file when there is one.
brenwick::BWSTATUS RestoreLastTaskResultFile(const brenwick::BWWString& resultFile);
} // namespace bwica
