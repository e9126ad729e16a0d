/*
 * Builds one shared configuration on first use and returns it by reference.
 */
#include "BusConfig.h"

namespace kelva::dice
{

const BusConfig& defaultBusConfig()
{
    static const BusConfig config { kDriverClassId, kVendorId, { kProductIdFull, kProductIdMini } };
    return config;
}

} // namespace kelva::dice
