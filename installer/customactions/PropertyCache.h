#pragma once
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "CustomAction.h"
#include "standins/wcautil/MsiApi.h"

#include <vector>

namespace bwica
{
// Appends the group "K_PROP_NAME=<name><delimiter>K_PROP_VAL=<value>" of the described property
// to cacheText when its package is enabled; a hidden property is never cached. 0 when appended
// or skipped.
brenwick::BWSTATUS AppendPropertyToCache(MsiHandle install, const brenwick::BWWString& descriptorName,
                                         const std::vector<brenwick::BWWString>& enabledPackages, brenwick::BWWString& cacheText);

// The work of CaPreparePropertiesToCache: publishes BWICA_PROP_PROPERTIES_TO_CACHE.
ActionOutcome PreparePropertiesToCache(CustomAction& action);
} // namespace bwica
