#pragma once
// Result codes of the custom actions: the setup's running result, the Windows Installer
// results the exports return, and the HRESULT form in which Windows errors are logged.
#include "installer/support/BWStatus.h"

#include <cstdint>

namespace bwica
{
// The result of a step and of the setup so far, kept in BWICA_PROP_STATUS_CODE.
namespace SetupResult
{
constexpr uint32_t Success = 0;
constexpr uint32_t RestartToComplete = 1;
constexpr uint32_t RestartToContinue = 2;
constexpr uint32_t Error = 3;
constexpr uint32_t PlatformNotSupported = 4;
constexpr uint32_t PropertyTypeMismatch = 1000;
constexpr uint32_t Cancelled = 1001;
constexpr uint32_t NoAccessToTemp = 1002;
constexpr uint32_t FurtherInstallations = 1003;
} // namespace SetupResult

// What an export hands back to the Windows Installer.
namespace InstallerResult
{
constexpr uint32_t Success = 0;
constexpr uint32_t SkipRemainingActions = 259; // ERROR_NO_MORE_ITEMS
constexpr uint32_t UserExit = 1602;
constexpr uint32_t Failure = 1603;
} // namespace InstallerResult

// Windows codes the frame names.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorMoreData = 234;
constexpr brenwick::BWSTATUS kInvalidFunctionHResult{0x80070001};
constexpr brenwick::BWSTATUS kInvalidArgHResult{0x80070057}; // E_INVALIDARG
constexpr brenwick::BWSTATUS kUnexpectedHResult{0x8000FFFF}; // E_UNEXPECTED

// Combines the stored running result with a step's result; the first error stays.
uint32_t MergeResultCode(uint32_t stored, uint32_t code);

// A Windows or Windows Installer error in HRESULT form: itself when, read as signed, it is 0
// or negative, else 0x80070000 | (code & 0xFFFF).
brenwick::BWSTATUS HResultForm(uint32_t code);
} // namespace bwica
