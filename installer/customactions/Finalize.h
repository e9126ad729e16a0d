#pragma once
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"

#include <cstdint>

namespace bwica
{
constexpr const char* kStatusCodeProperty = "BWICA_PROP_STATUS_CODE";
constexpr const char* kSkipMarkerFileName = "SkipRemainingSetup.dat";

// The one exit of every custom action: merges statusCode into BWICA_PROP_STATUS_CODE
// (immediate only), leaves the skip marker in tmpInstDir when asked, and turns the code into
// the Windows Installer result: 0 for 0, 1 and 2; 1602 for 1001; 1603 otherwise and for any
// failure here; 259 after a successful skip; 1602 whenever a cancel was answered meanwhile.
uint32_t Finalize(MsiHandle install, bool deferred, uint32_t statusCode, bool skipRemainingActions = false,
                  const brenwick::BWWString& tmpInstDir = {});
} // namespace bwica
