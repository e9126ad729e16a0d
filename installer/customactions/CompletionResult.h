#pragma once
// The overall completion of a setup at its end: the running status, the last task results of the
// enabled packages and the skip marker.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"
#include "ParameterGroup.h"

#include <cstdint>
#include <vector>

namespace bwica
{
// The result files of the enabled packages below the common temporary installer directory;
// BWSTATUS_MISSING_ARGUMENT after its error line.
brenwick::BWSTATUS CollectLastTaskResultFiles(const std::vector<ParameterGroup>& groups, const brenwick::BWWString& commonDir,
                                              std::vector<brenwick::BWWString>& resultFiles);

// Every failure is logged and gives 3.
uint32_t GetCompletionResult(MsiHandle install, const std::vector<ParameterGroup>& groups, bool implicitUninstallation);
} // namespace bwica
