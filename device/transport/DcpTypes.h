#pragma once

#include <cstdint>
#include <cstring>

namespace kelva::dice
{

constexpr uint32_t kDcpMagic1 = 0x04061973u;
constexpr uint32_t kDcpMagic2 = 0x18101966u;
constexpr uint32_t kDcpHeaderSize = 16;
constexpr uint32_t kDcpGlobalDataSize = 24;
constexpr uint32_t kSystemInfoSize = 112;
/** Largest maximum payload a device may report; anything above is treated as corrupt data. */
constexpr uint32_t kDcpMaxPayloadLimit = 65536;

/** Vendor request codes that carry the DCP exchange. */
namespace DcpRequest
{
constexpr uint8_t globalData = 0;
constexpr uint8_t flush = 1;
constexpr uint8_t command = 2;
constexpr uint8_t response = 3;
} // namespace DcpRequest

/** DCP categories of the device's own services. */
namespace DcpCategory
{
constexpr uint16_t system = 0;
constexpr uint16_t peaks = 1;
constexpr uint16_t mixer = 2;
constexpr uint16_t router = 3;
constexpr uint16_t nvm = 4;
} // namespace DcpCategory

namespace NvmOpcode
{
constexpr uint16_t capabilities = 0;
constexpr uint16_t segment = 1;
constexpr uint16_t erase = 2;
constexpr uint16_t eraseProgress = 3;
constexpr uint16_t program = 4;
constexpr uint16_t crc = 6;
} // namespace NvmOpcode

/** Bits of a DCP notification: bit 0 means the pending response is ready; 21..31 are the
    device's events (bit 31: the state block changed). */
constexpr uint32_t kNotifyResponseReady = 1u << 0;
constexpr uint32_t kNotifyEventMask = 0xFFE00000u;
constexpr uint32_t kNotifyStateChanged = 1u << 31;

/** Read on open with vendor request 0: six little-endian words. */
struct DcpGlobalData
{
    uint32_t magic1 = 0;
    uint32_t magic2 = 0;
    uint32_t protocolVersion = 0;
    uint32_t unused1 = 0;
    uint32_t maxPayload = 0;
    uint32_t unused2 = 0;
};
static_assert (sizeof (DcpGlobalData) == kDcpGlobalDataSize);

/** One NVM segment as the device reports it (24 bytes). */
struct NvmSegment
{
    uint32_t size = 0;
    uint32_t unused = 0;
    char name[16] = {};
};
static_assert (sizeof (NvmSegment) == 24);

inline uint32_t readLE32 (const uint8_t* p)
{
    return static_cast<uint32_t> (p[0]) | static_cast<uint32_t> (p[1]) << 8 | static_cast<uint32_t> (p[2]) << 16
           | static_cast<uint32_t> (p[3]) << 24;
}

inline uint16_t readLE16 (const uint8_t* p)
{
    return static_cast<uint16_t> (p[0] | p[1] << 8);
}

inline void writeLE32 (uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t> (value);
    p[1] = static_cast<uint8_t> (value >> 8);
    p[2] = static_cast<uint8_t> (value >> 16);
    p[3] = static_cast<uint8_t> (value >> 24);
}

} // namespace kelva::dice
