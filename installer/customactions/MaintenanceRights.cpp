/*
 * Decides whether maintenance may go on and answers, for other code too, whether the installation
 * has administrator rights. The action reads its parameters, asks CheckAdminPrivileges and
 * finishes either normally or through FinishAndSkip. Rights that cannot be determined end the
 * action with an error instead of counting as "no admin".
 */
#include "MaintenanceRights.h"

#include "installer/support/BWTextHelpers.h"
#include "CustomAction.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "ResultCodes.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Negative as a signed number, so callers that test only the sign, such as ExtractBinaries, also
// see a failure.
constexpr BWSTATUS kPathNotFoundHResult{0x80070003};

ActionOutcome PrepareSecureMaintenance(CustomAction& action)
{
    BWWString commonTmpInstDir;
    BWWString noMaintenance;
    bool haveCommonTmpInstDir = false;
    ParameterReader()
        .Key("K_CITD", "commonTmpInstDir", commonTmpInstDir, &haveCommonTmpInstDir)
        .Key("K_NOMAIN", "noMaintenance", noMaintenance)
        .Read(action.Groups());
    if (!haveCommonTmpInstDir)
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing common temporary installer directory.");
        return Finish(SetupResult::Error);
    }

    bool isAdmin = false;
    const BWSTATUS checked = CheckAdminPrivileges(action.Install(), isAdmin);
    if (checked != 0)
    {
        LogError(checked, "CheckAdminPrivileges failed with {}.", checked);
        return Finish(SetupResult::Error);
    }
    // Two cases reach the skip at the end: no administrator rights, or rights together with
    // noMaintenance equal to "1". An empty noMaintenance or "0" keeps maintenance available to an
    // administrator.
    if (!isAdmin)
        Log("For security reasons, maintenance cannot be carried out if the installer was started without admin rights. ");
    else if (noMaintenance != MsiText("1"))
    {
        Log("Maintenance is supported.");
        return Finish(SetupResult::Success);
    }
    Log("Maintenance is skipped.");
    return FinishAndSkip(SetupResult::Success, commonTmpInstDir);
}
} // namespace

BWSTATUS CheckAdminPrivileges(MsiHandle install, bool& isAdmin)
{
    // Cleared first, so each error return leaves the caller with "no admin".
    isAdmin = false;
    if (IsDeferred(install))
    {
        Log("Custom action is deferred, so it has administrator privileges.");
        isAdmin = true;
        return 0;
    }
    BWWString realAdminDetection;
    const BWSTATUS detection = GetProperty(install, "MSIUSEREALADMINDETECTION", realAdminDetection);
    if (detection != 0)
    {
        LogError(detection, "GetProperty( MSIUSEREALADMINDETECTION ) failed with {}.", detection);
        return detection;
    }
    // Windows Installer lets AdminUser tell real administrator rights only with this setting, so
    // any other value is an error and AdminUser is not even read.
    if (!brenwick::EqualsNoCase(realAdminDetection, MsiText("1").c_str()))
    {
        LogError(kPathNotFoundHResult, "Unexpected value '{}' of MSIUSEREALADMINDETECTION. Maybe it was changed on command line.", realAdminDetection);
        return kPathNotFoundHResult;
    }
    BWWString adminUser;
    const BWSTATUS admin = GetProperty(install, "AdminUser", adminUser);
    if (admin != 0)
    {
        LogError(admin, "GetProperty( AdminUser ) failed with {}.", admin);
        return admin;
    }
    // Any value other than "1", an empty one included, means no administrator.
    isAdmin = adminUser == MsiText("1");
    Log("{} privileges detected", isAdmin ? "Admin" : "No admin");
    return 0;
}
} // namespace bwica

BWICA_EXPORT CaPrepareSecureMaintenance(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaPrepareSecureMaintenance, bwica::PrepareSecureMaintenance);
}
