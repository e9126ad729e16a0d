#pragma once

#include "BusConfig.h"
#include "BusDeviceEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelva::dice
{

/** All devices one driver serves. */
class Bus
{
public:
    explicit Bus (const BusConfig& config)
        : driverClassId (config.driverClassId), vendorId (config.vendorId), productIds (config.productIds)
    {}
    virtual ~Bus() = default;

    Bus (const Bus&) = delete;
    Bus& operator= (const Bus&) = delete;

    virtual uint32_t enumerate() = 0;
    virtual uint32_t getDeviceCount() = 0;
    virtual BusDeviceEntry getDeviceInfo (uint32_t index) = 0;

    /** Called on the bus thread: kind 0 a device arrived, kind 1 one was removed. */
    virtual void onBusEvent (int32_t /*kind*/) {}

protected:
    std::string driverClassId;
    int vendorId;
    std::vector<int> productIds;
};

class BaseUsbBus : public Bus
{
public:
    using Bus::Bus;
};

} // namespace kelva::dice
