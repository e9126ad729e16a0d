#pragma once
// The progress bar of the task executions: the total announced once, then per task its name
// in the dialog and a fixed step per package run.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"

#include <cstdint>

namespace bwica
{
constexpr int32_t kTicksPerPackageRun = 1000000;
constexpr brenwick::BWSTATUS kUserExitHResult{0x80070642}; // ERROR_INSTALL_USEREXIT

// Ticks of all package runs of all tasks; false when the total does not fit the progress
// record's signed 32-bit field.
bool ComputeProgressTotal(uint32_t numberOfTasks, uint32_t numberOfPackages, int32_t& total);

brenwick::BWSTATUS StartProgressOutputForTask(MsiHandle install, const brenwick::BWWString& taskName,
                                              const brenwick::BWWString& progressText);
brenwick::BWSTATUS IncreaseProgressOutputForTask(MsiHandle install);
} // namespace bwica
