#pragma once

#include <cstdint>

namespace ravix::sim
{

/** The stand-in driver's own status codes (any nonzero value is a failure to the host). */
namespace SimStatus
{
constexpr uint32_t ok = 0;
constexpr uint32_t invalidHandle = 0xE0001001u;
constexpr uint32_t deviceRemoved = 0xE0001002u;
constexpr uint32_t invalidParameter = 0xE0001003u;
constexpr uint32_t notSupported = 0xE0001004u;
constexpr uint32_t requestStalled = 0xE0001005u;
constexpr uint32_t noMoreItems = 0xE0001006u;
constexpr uint32_t bufferTooSmall = 0xE0001007u;
constexpr uint32_t entryPointNotBound = 0xEE000030u;
constexpr uint32_t versionMismatch = 0xEE000060u;
} // namespace SimStatus

constexpr uint32_t kSimVendorId = 0x3A7D;
constexpr uint32_t kSimProductIdFull = 0x0010;
constexpr uint32_t kSimProductIdMini = 0x0011;
constexpr uint32_t kSimManufacturerId = 0x00005256;

} // namespace ravix::sim
