/*
 * Holds the fixed settings under which each export runs, one CustomActionTraits object per entry
 * point. An export passes its object to CustomAction::Run, which takes from it the name, the
 * accepted run modes, the wording of the first log line, the status for a wrong mode and the
 * property that holds the parameters. The action keeps a reference to the object instead of a
 * copy, so these objects must outlive every run, which their static storage ensures. AllExports
 * gathers their addresses for code that needs to walk through the whole set.
 */
#include "Exports.h"

namespace bwica
{
// Immediate actions without parameters, and deferred-only actions (which read
// "CustomActionData"), name no parameter property.
const CustomActionTraits kCaCheckPlatform{"CaCheckPlatform", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
// Null property: this action runs without parameters, so its groups stay empty.
const CustomActionTraits kCaCreateCommonInstTmpDir{"CaCreateCommonInstTmpDir", RunModes::ImmediateOnly, InitializedLine::Plain, 0x80070001, nullptr};
// Accepts both modes, so no wrong-mode status applies and the field is 0. The property named here
// serves an immediate run; a deferred run reads "CustomActionData" instead.
const CustomActionTraits kCaCleanupOnExit{"CaCleanupOnExit", RunModes::Either, InitializedLine::Plain, 0, "BWICA_PROP_CLEANUP_ON_EXIT"};
// The wrong-mode status is set per action and is not uniform: this one uses 0xEE000034 where many
// others use 0x80070001. Copying a neighbouring entry can therefore change what is logged.
const CustomActionTraits kCaPrepareSecureMaintenance{"CaPrepareSecureMaintenance", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_PREPARE_MAINTENANCE"};
// Like CaCleanupOnExit it runs in both modes, but it logs the installation handle after
// initialisation.
const CustomActionTraits kCaExecuteTask{"CaExecuteTask", RunModes::Either, InitializedLine::WithHandle, 0, "BWICA_PROP_EXECUTE_TASK"};
const CustomActionTraits kCaPrepareProgressOutput{"CaPrepareProgressOutput", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_PREPARE_PROGRESS_OUTPUT"};
const CustomActionTraits kCaSelectPackagesToInstall{"CaSelectPackagesToInstall", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_SELECT_PACKAGES_TO_INSTALL"};
const CustomActionTraits kCaValidateInstallPath{"CaValidateInstallPath", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_VALIDATE_INSTALL_PATH"};
const CustomActionTraits kCaReviseProductsToRemove{"CaReviseProductsToRemove", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_REVISE_PRODUCTS_TO_REMOVE"};
const CustomActionTraits kCaInitProperties{"CaInitProperties", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaPreparePropertiesToCache{"CaPreparePropertiesToCache", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_PREPARE_PROPERTIES_TO_CACHE"};
// The deferred-only entries share one shape: handle logged, 0x80070001, no property. Naming a
// property here would have no effect, since a deferred action gets its parameters from
// "CustomActionData".
const CustomActionTraits kCaSetRegistryElement{"CaSetRegistryElement", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaRemoveRegistryElement{"CaRemoveRegistryElement", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaReadExistingSetupInfo{"CaReadExistingSetupInfo", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_READ_EXISTING_SETUP_INFO"};
const CustomActionTraits kCaInstallSetupInfo{"CaInstallSetupInfo", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaRemoveSetupInfo{"CaRemoveSetupInfo", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaSaveSetupCompletedInfo{"CaSaveSetupCompletedInfo", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaRemoveSetupCompletedInfo{"CaRemoveSetupCompletedInfo", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
// The property name shortens the action's name, so it cannot be derived from it; the installer
// package must set exactly this spelling.
const CustomActionTraits kCaExamineImplicitUninstallation{"CaExamineImplicitUninstallation", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_EXAMINE_IMPLICIT_UNINST"};
const CustomActionTraits kCaPrepareContinueAfterRestart{"CaPrepareContinueAfterRestart", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaCleanupContinueAfterRestart{"CaCleanupContinueAfterRestart", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaContinueAfterRestart{"CaContinueAfterRestart", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_CONTINUE_AFTER_RESTART"};
const CustomActionTraits kCaHandleMissingRestart{"CaHandleMissingRestart", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, "BWICA_PROP_HANDLE_MISSING_RESTART"};
const CustomActionTraits kCaPrepareRemoveContinuedSetup{"CaPrepareRemoveContinuedSetup", RunModes::ImmediateOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
// The four exit actions differ only in name and property, so each ending can be given its own
// parameters, such as the directory to remove or the installer ID.
const CustomActionTraits kCaCompleteOnExitSuccess{"CaCompleteOnExitSuccess", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_COMPLETE_ON_EXIT_SUCCESS"};
const CustomActionTraits kCaCompleteOnExitCancel{"CaCompleteOnExitCancel", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_COMPLETE_ON_EXIT_CANCEL"};
const CustomActionTraits kCaCompleteOnExitError{"CaCompleteOnExitError", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_COMPLETE_ON_EXIT_ERROR"};
const CustomActionTraits kCaCompleteOnExitSuspend{"CaCompleteOnExitSuspend", RunModes::ImmediateOnly, InitializedLine::Plain, 0xEE000034, "BWICA_PROP_COMPLETE_ON_EXIT_SUSPEND"};
// Unlike the exit actions it logs 0x80070001 for a wrong mode. Its property may yield no groups:
// the action then skips collecting results and goes straight to the dialog.
const CustomActionTraits kCaFinishWithError{"CaFinishWithError", RunModes::ImmediateOnly, InitializedLine::Plain, 0x80070001, "BWICA_PROP_FINISH_WITH_ERROR"};
const CustomActionTraits kCaApplyFix4SecuredTransforms{"CaApplyFix4SecuredTransforms", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};
const CustomActionTraits kCaDisableFix4SecuredTransforms{"CaDisableFix4SecuredTransforms", RunModes::DeferredOnly, InitializedLine::WithHandle, 0x80070001, nullptr};

// Returns the same vector on each call, so callers may keep the reference and the pointers in it.
const std::vector<const CustomActionTraits*>& AllExports()
{
    // Built on the first call, which C++ makes thread-safe, and it holds addresses only. The list
    // is maintained by hand: a new traits object is missing from it until it is added here, and
    // nothing at build time reports the gap.
    static const std::vector<const CustomActionTraits*> all{
        &kCaCheckPlatform,
        &kCaCreateCommonInstTmpDir,
        &kCaCleanupOnExit,
        &kCaPrepareSecureMaintenance,
        &kCaExecuteTask,
        &kCaPrepareProgressOutput,
        &kCaSelectPackagesToInstall,
        &kCaValidateInstallPath,
        &kCaReviseProductsToRemove,
        &kCaInitProperties,
        &kCaPreparePropertiesToCache,
        &kCaSetRegistryElement,
        &kCaRemoveRegistryElement,
        &kCaReadExistingSetupInfo,
        &kCaInstallSetupInfo,
        &kCaRemoveSetupInfo,
        &kCaSaveSetupCompletedInfo,
        &kCaRemoveSetupCompletedInfo,
        &kCaExamineImplicitUninstallation,
        &kCaPrepareContinueAfterRestart,
        &kCaCleanupContinueAfterRestart,
        &kCaContinueAfterRestart,
        &kCaHandleMissingRestart,
        &kCaPrepareRemoveContinuedSetup,
        &kCaCompleteOnExitSuccess,
        &kCaCompleteOnExitCancel,
        &kCaCompleteOnExitError,
        &kCaCompleteOnExitSuspend,
        &kCaFinishWithError,
        &kCaApplyFix4SecuredTransforms,
        &kCaDisableFix4SecuredTransforms};
    return all;
}
} // namespace bwica
