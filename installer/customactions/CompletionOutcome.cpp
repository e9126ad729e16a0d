/*
 * Maps a completion code to the text, restart mode and result that an ending setup reports.
 * AdjustCompletion swaps the two kinds of restart request where one does not fit the situation,
 * and the three outcome functions each cover one way of ending: success, error and suspension. The
 * functions keep no state and neither log nor restart anything themselves; they only return data.
 */
#include "CompletionOutcome.h"

#include "installer/support/BWFormat.h"
#include "ResultCodes.h"

namespace bwica
{
namespace
{
// The false and the empty status mark a text without an error code; ErrorLine is the counterpart
// that carries one.
ExitOutcome Line(const char* text, RestartMode restart, uint32_t result)
{
    return ExitOutcome{text, false, {}, restart, result};
}

ExitOutcome ErrorLine(const char* text, brenwick::BWSTATUS code, RestartMode restart, uint32_t result)
{
    return ExitOutcome{text, true, code, restart, result};
}

// Completions other than 0, 1 and 2 are errors of earlier steps: noted, and the action succeeds.
ExitOutcome Ignored(uint32_t completion)
{
    return ExitOutcome{brenwick::BWFormat("Exit code {} detected in previous results, but errors are ignored at this point.",
                                          completion),
                       false,
                       {},
                       RestartMode::None,
                       0};
}
} // namespace

uint32_t AdjustCompletion(uint32_t merged, bool implicitUninstallation, bool commonDirGiven, SkipMarker marker,
                          std::string& errorLine)
{
    // Text left by the caller is dropped first, so errorLine is filled on return only when a
    // restart request was changed.
    errorLine.clear();
    // Decided before anything else: during an implicit uninstallation neither the common directory
    // nor the marker counts. Completion 1 becomes 2, and other values pass unchanged.
    if (implicitUninstallation)
    {
        if (merged != SetupResult::RestartToComplete)
            return merged;
        errorLine = "Implicit uninstallation is running, therefore the request to reboot-to-complete is unexpected. "
                    "It is changed to reboot-to-continue.";
        return SetupResult::RestartToContinue;
    }
    // Without a common directory the marker is not consulted and the merged result stands.
    if (!commonDirGiven)
        return merged;
    switch (marker)
    {
        case SkipMarker::CannotBeTested:
            // The merged result is given up here, even a success.
            return SetupResult::Error;
        case SkipMarker::Present:
            // With the marker present 1 becomes 2, and with it absent 2 becomes 1. Success and
            // error codes pass through both cases unchanged.
            if (merged != SetupResult::RestartToComplete)
                return merged;
            errorLine = "File found that signalizes to skip actions, therefore the request to reboot-to-complete is "
                        "unexpected. It is changed to reboot-to-continue.";
            return SetupResult::RestartToContinue;
        case SkipMarker::Absent:
            if (merged != SetupResult::RestartToContinue)
                return merged;
            errorLine = "No file found that signalizes to skip actions, therefore the request to reboot-to-continue is "
                        "unexpected. It is changed to reboot-to-complete.";
            return SetupResult::RestartToComplete;
    }
    // Each case above returns, so this is reached only by a value outside the listed markers.
    return merged;
}

ExitOutcome SuccessOutcome(uint32_t completion, bool implicitUninstallation, bool removing)
{
    switch (completion)
    {
        case SetupResult::Success:
            return Line("Setup succeeded for all packages.", RestartMode::None, 0);
        case SetupResult::RestartToComplete:
            // The result 1 still reports the need for a reboot, but no restart is requested from
            // here.
            if (implicitUninstallation)
                return Line("Implicit uninstallation succeeded, but a reboot is required to complete.", RestartMode::None, 1);
            return Line("Setup succeeded for all packages, but reboot is required to complete.", RestartMode::AtEnd, 1);
        case SetupResult::RestartToContinue:
            // Tested before removing, so an implicit uninstallation keeps its result 2 even when
            // both flags are set.
            if (implicitUninstallation)
                return Line("Implicit uninstallation succeeded, but a reboot is required to continue.", RestartMode::None, 2);
            // An uninstallation has nothing to continue after the reboot, so completion 2 is
            // reported as 1, with the restart at the end instead of at once.
            if (removing)
                return ErrorLine("Reboot is required to continue. This is unexpected for uninstallation. Therefore we assume "
                                 "it is required to complete.",
                                 brenwick::BWSTATUS_FAILED, RestartMode::AtEnd, 1);
            return Line("Setup was successful up to a certain point. However, a system reboot is required to continue.",
                        RestartMode::Now, 2);
        default:
            return Ignored(completion);
    }
}

ExitOutcome ErrorOutcome(uint32_t completion)
{
    switch (completion)
    {
        case SetupResult::Success:
            // The result is 0 although the installation failed; the text itself leaves this case
            // to a later step.
            return Line("The installation failed, but the completion result is still success. This case is later handled.",
                        RestartMode::None, 0);
        case SetupResult::RestartToComplete:
            // A restart request does not fit a failed installation, so it carries an error code.
            // The restart still takes place as after a success: 1 gives AtEnd and 2 gives Now.
            return ErrorLine("Unexpected result: Setup succeeded for all packages but reboot is required to complete.",
                             kInvalidFunctionHResult, RestartMode::AtEnd, 1);
        case SetupResult::RestartToContinue:
            return ErrorLine("Unexpected result: Setup was successful up to a certain point. However, a system reboot is "
                             "required to continue.",
                             kInvalidFunctionHResult, RestartMode::Now, 2);
        default:
            return Ignored(completion);
    }
}

ExitOutcome SuspendOutcome(uint32_t completion)
{
    switch (completion)
    {
        case SetupResult::Success:
            return Line("Setup succeeded for all packages before suspension.", RestartMode::None, 0);
        case SetupResult::RestartToComplete:
            return Line("Setup succeeded for all packages before suspension but reboot is required to complete.",
                        RestartMode::AtEnd, 1);
        case SetupResult::RestartToContinue:
            // A pending restart is an expected state at suspension, so this is a plain line, while
            // ErrorOutcome attaches an error code to the same completion.
            return Line("Setup was successful up to a certain point. However, a system reboot is required to continue.",
                        RestartMode::Now, 2);
        default:
            return Ignored(completion);
    }
}
} // namespace bwica
