#pragma once

#include <cstdint>

namespace ravix::sim
{

// Little-endian words as the device's messages carry them.
inline uint32_t le32 (const uint8_t* p)
{
    return static_cast<uint32_t> (p[0]) | static_cast<uint32_t> (p[1]) << 8 | static_cast<uint32_t> (p[2]) << 16
           | static_cast<uint32_t> (p[3]) << 24;
}

inline uint16_t le16 (const uint8_t* p)
{
    return static_cast<uint16_t> (p[0] | p[1] << 8);
}

} // namespace ravix::sim
