/*
 * Translates two platform codes into names, publishes them as installer properties and decides
 * whether the setup may go on. CheckPlatform resolves both names before it writes anything, and
 * judges the pair after both properties are set, so they are available even when the platform is
 * refused. An unknown code or a failed write ends as a general error, an unsupported pair with its
 * own result.
 */
#include "PlatformCheck.h"

#include "InstallerLog.h"
#include "Properties.h"
#include "ResultCodes.h"

namespace bwica
{
namespace
{
// These codes are also positions in the name table of PlatformName, so the two must stay in step.
constexpr uint32_t kX86 = 1;
constexpr uint32_t kX64 = 2;
constexpr uint32_t kArm64 = 5;

bool SetPlatformProperty(CustomAction& action, const char* property, const char* value)
{
    const uint32_t result = SetProperty(action.Install(), property, MsiText(value));
    if (result != 0)
    {
        LogError(HResultForm(result), "MsiSetProperty({}) failed with {}.", property, brenwick::BWSTATUS(result));
        return false;
    }
    return true;
}
} // namespace

const char* PlatformName(uint32_t platform)
{
    // The table has six entries: code 5 gives "ARM64", while 6 fails the size check and gives null
    // instead of reading past the end.
    static const char* const names[] = {"Unknown", "x86", "x64", "IA64", "ARM", "ARM64"};
    return platform < sizeof names / sizeof names[0] ? names[platform] : nullptr;
}

bool IsSupportedPlatform(uint32_t nativePlatform, uint32_t processPlatform)
{
    const bool supportedMachine = nativePlatform == kX86 || nativePlatform == kX64 || nativePlatform == kArm64;
    // An x86 process on an x64 machine (native 2, process 1) is refused, although each code is
    // supported on its own.
    return supportedMachine && processPlatform == nativePlatform;
}

ActionOutcome CheckPlatform(CustomAction& action, uint32_t nativePlatform, uint32_t processPlatform)
{
    const char* nativeName = PlatformName(nativePlatform);
    if (nativeName == nullptr)
    {
        LogError(brenwick::BWSTATUS_FAILED, "Unexpected native platform {}.", nativePlatform);
        return Finish(SetupResult::Error);
    }
    const char* processName = PlatformName(processPlatform);
    if (processName == nullptr)
    {
        LogError(brenwick::BWSTATUS_FAILED, "Unexpected process platform {}.", processPlatform);
        return Finish(SetupResult::Error);
    }
    if (!SetPlatformProperty(action, "BWICA_PROP_NATIVE_PLATFORM", nativeName) || !SetPlatformProperty(action, "BWICA_PROP_PROCESS_PLATFORM", processName))
        return Finish(SetupResult::Error);
    Log("Property {} = {} set.", "BWICA_PROP_NATIVE_PLATFORM", nativeName);
    Log("Property {} = {} set.", "BWICA_PROP_PROCESS_PLATFORM", processName);

    if (!IsSupportedPlatform(nativePlatform, processPlatform))
    {
        LogError(brenwick::BWSTATUS_FAILED, "Platform not supported by the setup.");
        return Finish(SetupResult::PlatformNotSupported);
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace bwica
