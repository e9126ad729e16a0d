#pragma once
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "CustomAction.h"
#include "standins/wcautil/MsiApi.h"

namespace bwica
{
// Initialises the property that the descriptor describes, when its package is enabled: from the
// value it already has, else a registry value, else the default. 0 when set or skipped.
brenwick::BWSTATUS InitProperty(MsiHandle install, const brenwick::BWWString& descriptorName);

// The work of CaInitProperties over the descriptors named in BWICA_PROP_INIT_PROPERTIES.
ActionOutcome InitProperties(CustomAction& action);
} // namespace bwica
