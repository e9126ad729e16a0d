#pragma once
// Temporary folders named by a fresh GUID: under the user's temporary folder (secured) or
// under the Windows folder's "Installer" folder; their removal now, and at the next restart.
// Each function logs its own failures.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

namespace bwica
{
brenwick::BWSTATUS CreateTmpStandarUserDir(brenwick::BWWString& path);
brenwick::BWSTATUS CreateTmpAdminDir(brenwick::BWWString& path);
// Gives the folder a protected access list: full access for the local system, the
// administrators and the current user, nothing inherited.
brenwick::BWSTATUS SecureTmpDir(const brenwick::BWWString& path);

// Removes a tree now; a missing one is success. Waits up to 5 s for pending deletions.
brenwick::BWSTATUS RemoveDirTreeIfExists(const brenwick::BWWString& path);
brenwick::BWSTATUS RemoveFileOnRebootIfExists(const brenwick::BWWString& path);
void RemoveDirTreeOnReboot(const brenwick::BWWString& path);

// True when path is a folder these functions create: a GUID-named folder directly inside the
// user's temporary folder or the Windows "Installer" folder (or the system's temporary
// folder, where a deferred action runs as the local system).
bool IsTemporaryInstallerFolder(const brenwick::BWWString& path);
} // namespace bwica
