#pragma once
#include "installer/support/BWStatus.h"
#include "standins/wcautil/MsiApi.h"

namespace bwica
{
// Whether the installation runs with administrator rights: a deferred action always has them;
// an immediate one trusts "AdminUser" only when "MSIUSEREALADMINDETECTION" is "1".
brenwick::BWSTATUS CheckAdminPrivileges(MsiHandle install, bool& isAdmin);
} // namespace bwica
