/*
 * Gives an action's source file what it needs to define an entry point: the BWICA_EXPORT prefix
 * and the traits object to hand to CustomAction::Run along with the installation handle and a
 * body. The traits are only declared here and defined once in Exports.cpp, so the entry points and
 * AllExports refer to the same objects.
 */
#pragma once
// The 31 exports of bwinstallerca: how each runs in the frame (mode, line after
// initialisation, wrong-mode status, parameter property).
#include "CustomAction.h"
#include "standins/wcautil/MsiApi.h"

#include <vector>

// Entry points as the Windows Installer calls them.
#ifdef _WIN32
#define BWICA_EXPORT extern "C" uint32_t __stdcall
#else
// extern "C" keeps C++ name mangling off the entry point, so it can be found by its plain name;
// __stdcall is needed only on Windows.
#define BWICA_EXPORT extern "C" uint32_t
#endif

namespace bwica
{
// extern is essential: a const object at namespace scope otherwise has internal linkage, and the
// definitions in Exports.cpp would be invisible to other source files. They include this header
// for the same reason.
extern const CustomActionTraits kCaCheckPlatform;
extern const CustomActionTraits kCaCreateCommonInstTmpDir;
extern const CustomActionTraits kCaCleanupOnExit;
extern const CustomActionTraits kCaPrepareSecureMaintenance;
extern const CustomActionTraits kCaExecuteTask;
extern const CustomActionTraits kCaPrepareProgressOutput;
extern const CustomActionTraits kCaSelectPackagesToInstall;
extern const CustomActionTraits kCaValidateInstallPath;
extern const CustomActionTraits kCaReviseProductsToRemove;
extern const CustomActionTraits kCaInitProperties;
extern const CustomActionTraits kCaPreparePropertiesToCache;
extern const CustomActionTraits kCaSetRegistryElement;
extern const CustomActionTraits kCaRemoveRegistryElement;
extern const CustomActionTraits kCaReadExistingSetupInfo;
extern const CustomActionTraits kCaInstallSetupInfo;
extern const CustomActionTraits kCaRemoveSetupInfo;
extern const CustomActionTraits kCaSaveSetupCompletedInfo;
extern const CustomActionTraits kCaRemoveSetupCompletedInfo;
extern const CustomActionTraits kCaExamineImplicitUninstallation;
extern const CustomActionTraits kCaPrepareContinueAfterRestart;
extern const CustomActionTraits kCaCleanupContinueAfterRestart;
extern const CustomActionTraits kCaContinueAfterRestart;
extern const CustomActionTraits kCaHandleMissingRestart;
extern const CustomActionTraits kCaPrepareRemoveContinuedSetup;
extern const CustomActionTraits kCaCompleteOnExitSuccess;
extern const CustomActionTraits kCaCompleteOnExitCancel;
extern const CustomActionTraits kCaCompleteOnExitError;
extern const CustomActionTraits kCaCompleteOnExitSuspend;
extern const CustomActionTraits kCaFinishWithError;
extern const CustomActionTraits kCaApplyFix4SecuredTransforms;
extern const CustomActionTraits kCaDisableFix4SecuredTransforms;

// All of them, in the order of the table above.
const std::vector<const CustomActionTraits*>& AllExports();
} // namespace bwica
