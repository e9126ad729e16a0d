#pragma once
// The frame every export runs in: initialisation, the run-mode check, the parameters, the
// one exit through Finalize and the boundary that turns any exception into an error result.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"
#include "ParameterGroup.h"

#include <functional>
#include <vector>

namespace bwica
{
enum class RunModes
{
    ImmediateOnly,
    DeferredOnly,
    Either
};

// The line logged right after initialisation.
enum class InitializedLine
{
    WithHandle, // "Initialized. hInstall = <handle>."
    Plain // "Initialized."
};

struct CustomActionTraits
{
    const char* name; // the export's name, also its log name
    RunModes modes;
    InitializedLine initializedLine;
    uint32_t wrongModeStatus; // logged when an immediate-only action runs deferred
    // Property holding the parameters when running immediate; deferred actions read
    // "CustomActionData". Null for an immediate action without parameters.
    const char* parameterProperty;
};

// How an action's own work ended; Finalize turns it into the installer's result.
struct ActionOutcome
{
    uint32_t code = 3;
    bool skipRemainingActions = false;
    brenwick::BWWString tmpInstDir;
};

class CustomAction
{
public:
    using Body = std::function<ActionOutcome(CustomAction&)>;

    // Runs one export: every path ends in exactly one Finalize.
    static uint32_t Run(MsiHandle install, const CustomActionTraits& traits, const Body& body);

    MsiHandle Install() const { return install; }
    bool IsDeferred() const { return deferred; }
    const char* Name() const { return traits.name; }
    const std::vector<ParameterGroup>& Groups() const { return groups; }

    // Runs when an exception ends the action, before Finalize (an action removes its
    // temporary folder there).
    void SetExceptionCleanup(std::function<void()> cleanup) { exceptionCleanup = std::move(cleanup); }

private:
    CustomAction(MsiHandle install, const CustomActionTraits& traits);
    ActionOutcome Execute(const Body& body);
    void CleanUpAfterException();

    MsiHandle install;
    const CustomActionTraits& traits;
    bool deferred = false;
    std::vector<ParameterGroup> groups;
    std::function<void()> exceptionCleanup;
};

// Outcomes of the common steps, for brevity in the actions.
inline ActionOutcome Finish(uint32_t code)
{
    return ActionOutcome{code, false, {}};
}
inline ActionOutcome FinishAndSkip(uint32_t code, const brenwick::BWWString& tmpInstDir)
{
    return ActionOutcome{code, true, tmpInstDir};
}
} // namespace bwica
