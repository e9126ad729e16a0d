/*
 * Runs the body of a custom action inside a common frame. Run builds the action, Execute
 * initialises logging, checks the run mode and loads the parameter groups before it calls the
 * body, and Finalize turns the outcome into the value returned to Windows Installer. Exceptions
 * thrown on the way are logged and end as an error.
 */
#include "CustomAction.h"

#include "Finalize.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "standins/wcautil/WcaUtil.h"

#include <stdexcept>
#include <string>

namespace bwica
{
namespace
{
// Logging must not throw out of the boundary it reports from.
void ReportException(const char* pattern, const char* what) noexcept
{
    try
    {
        LogError(brenwick::BWSTATUS_FAILED, pattern, what);
    }
    catch (...)
    {
    }
}
} // namespace

CustomAction::CustomAction(MsiHandle installHandle, const CustomActionTraits& actionTraits)
    : install(installHandle), traits(actionTraits)
{
}

ActionOutcome CustomAction::Execute(const Body& body)
{
    const int32_t initialized = WcaInitialize(install, traits.name);
    if (initialized < 0)
    {
        LogError(static_cast<uint32_t>(initialized), "Failed to initialize");
        return Finish(SetupResult::Error);
    }
    if (traits.initializedLine == InitializedLine::WithHandle)
        Log("Initialized. hInstall = {}.", install);
    else
        Log("Initialized.");

    const bool runsDeferred = bwica::IsDeferred(install);
    if (traits.modes == RunModes::ImmediateOnly && runsDeferred)
    {
        // Stored before the early return because Run passes the mode to Finalize, which has to
        // know it for refused calls too.
        deferred = true;
        LogError(traits.wrongModeStatus, "{} cannot run deferred.", traits.name);
        return Finish(SetupResult::Error);
    }
    if (traits.modes == RunModes::DeferredOnly && !runsDeferred)
    {
        LogError(kInvalidFunctionHResult, "{} can only run deferred.", traits.name);
        return Finish(SetupResult::Error);
    }
    deferred = runsDeferred;

    // A deferred action cannot read ordinary session properties, so its parameters arrive through
    // CustomActionData. An immediate action without a parameter property starts with no groups
    // loaded from here.
    const char* source = deferred ? "CustomActionData" : traits.parameterProperty;
    if (source != nullptr)
    {
        const brenwick::BWSTATUS status = GetParams(install, source, groups);
        // Only negative values, which are failure HRESULTs, stop the action; a positive status
        // lets the body run.
        if (static_cast<int32_t>(status.value) < 0)
        {
            LogError(status, "GetParams failed with {}.", status);
            return Finish(SetupResult::Error);
        }
    }
    return body(*this);
}

// Called from the catch blocks of Run, where a second exception would escape, so it swallows
// whatever the clean-up throws.
void CustomAction::CleanUpAfterException()
{
    if (!exceptionCleanup)
        return;
    try
    {
        exceptionCleanup();
    }
    catch (...)
    {
        // The action already failed; the clean-up's own failure changes nothing.
    }
}

uint32_t CustomAction::Run(MsiHandle install, const CustomActionTraits& traits, const Body& body)
{
    CustomAction action(install, traits);
    // Preset to an error. If Execute throws, the assignment never happens and this value is what
    // reaches Finalize.
    ActionOutcome outcome = Finish(SetupResult::Error);
    try
    {
        outcome = action.Execute(body);
    }
    catch (const std::runtime_error& error)
    {
        // std::runtime_error derives from std::exception, so its handler has to come first or it
        // would never be chosen.
        ReportException("Exception (std::runtime_error) occurred.\n{}", error.what());
        action.CleanUpAfterException();
    }
    catch (const std::exception& error)
    {
        ReportException("Exception (std::exception) occurred.\n{}", error.what());
        action.CleanUpAfterException();
    }
    catch (...)
    {
        ReportException("Exception (unknown) occurred.\n{}", "");
        action.CleanUpAfterException();
    }
    // Reached by normal results, refused modes and caught exceptions alike, so the actions end
    // through one place.
    return Finalize(install, action.deferred, outcome.code, outcome.skipRemainingActions, outcome.tmpInstDir);
}
} // namespace bwica
