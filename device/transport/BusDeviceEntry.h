#pragma once

#include <cstdint>
#include <string>

namespace kelva::dice
{

/** One device of the latest enumeration, from its instance id and properties record. */
struct BusDeviceEntry
{
    std::u16string instanceId;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t revision = 0;
    std::u16string text1; // properties record, offset 268
    std::u16string text2; // offset 524
    std::u16string text3; // offset 12
    uint32_t value = 0;
    uint32_t audioControlInterface = 0xFFFFFFFFu;
};

} // namespace kelva::dice
