#pragma once

#include <string>
#include <vector>

namespace kelva::dice
{

/** Identity of the driver and the device. The class id is the driver interface's COM class
    id (braces included); it names the library under CLSID\{id}\InprocServer32. */
inline constexpr const char* kDriverClassId = "{7C3E5A91-2B4F-4D86-A1E0-93F5C2D7B64A}";
inline constexpr int kVendorId = 0x3A7D;
inline constexpr int kProductIdFull = 0x0010;
inline constexpr int kProductIdMini = 0x0011;
/** The maker's manufacturer id, as the device reports it in its system information (byte 48). */
inline constexpr unsigned kManufacturerId = 0x00005256;

/** What the bus needs to find the driver; only the class id is used by the transport. */
struct BusConfig
{
    std::string driverClassId;
    int vendorId = 0;
    std::vector<int> productIds; // full-size model first, then the Mini
};

/** The one configuration built from the identity constants. */
const BusConfig& defaultBusConfig();

} // namespace kelva::dice
