#pragma once
// Installer properties and the run mode of the running action.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"

#include <string>

namespace bwica
{
// True when the action runs deferred, in rollback or in commit.
bool IsDeferred(MsiHandle install);

// Reads one property into value (empty on every failure); logs the steps and the value, the
// value hidden when the package lists the property in MsiHiddenProperties. Status: 0, the
// HRESULT form of an installer error, E_UNEXPECTED or BWSTATUS_NO_MEMORY.
brenwick::BWSTATUS GetProperty(MsiHandle install, const std::string& name, brenwick::BWWString& value);

// MsiSetPropertyW; its result unchanged.
uint32_t SetProperty(MsiHandle install, const std::string& name, const brenwick::BWWString& value);

// True when MsiHiddenProperties names the property (names separated by ";").
bool IsHiddenProperty(MsiHandle install, const std::string& name);
} // namespace bwica
