#pragma once
// How the exit actions settle a run: the adjustment of the merged completion by the skip
// marker, and, per way the run ended, the line, the restart mode and the result for a completion.
#include "installer/support/BWStatus.h"

#include <cstdint>
#include <string>

namespace bwica
{
enum class RestartMode
{
    None,
    AtEnd, // MSIRUNMODE_REBOOTATEND
    Now // MSIRUNMODE_REBOOTNOW
};

enum class SkipMarker
{
    Present,
    Absent,
    CannotBeTested
};

// The merged completion adjusted for an implicit uninstallation and, when a common temporary
// installer directory is given, for the presence of the skip marker. errorLine receives the
// line to log as an error with BWSTATUS_FAILED, or stays empty. A marker that cannot be tested
// gives 3; its line names the path and the error, so the caller logs that one itself.
uint32_t AdjustCompletion(uint32_t merged, bool implicitUninstallation, bool commonDirGiven, SkipMarker marker,
                          std::string& errorLine);

struct ExitOutcome
{
    std::string line;
    bool isError = false;
    brenwick::BWSTATUS errorCode; // carried by an error line
    RestartMode restart = RestartMode::None;
    uint32_t result = 0;
};

ExitOutcome SuccessOutcome(uint32_t completion, bool implicitUninstallation, bool removing);
ExitOutcome ErrorOutcome(uint32_t completion);
ExitOutcome SuspendOutcome(uint32_t completion);
} // namespace bwica
