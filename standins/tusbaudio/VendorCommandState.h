#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ravix::sim
{

/** What the device keeps from the vendor commands it accepted: effect and Mini parameters,
    routing matrix, levels, mutes, colours, lights, fader and encoder settings, animation,
    mix assignment and the scribble strips' bitmaps. */
class VendorCommandState
{
public:
    /** A write the device accepted (payload length and opcode already checked). */
    void apply (uint32_t category, uint32_t opcode, const std::vector<uint8_t>& payload);

    /** One item (RavixSimStateItem); nothing when it was never set or does not exist. */
    std::optional<int32_t> read (int item, uint32_t index) const;

private:
    static constexpr uint32_t kRows = 18, kColumns = 13;

    std::map<uint32_t, int32_t> effectParameters;
    std::map<uint32_t, uint32_t> miniParameters;
    std::map<uint32_t, uint8_t> levels;
    std::map<uint32_t, uint8_t> mutes;
    std::map<uint32_t, uint16_t> routing; // row * 13 + column
    std::vector<uint8_t> colours, lights, animation, mixAssignment;
    std::map<uint32_t, uint32_t> faderChannels;
    std::map<uint32_t, uint16_t> faderDisplays;
    std::map<uint32_t, int8_t> encoderPositions;
    std::map<uint32_t, uint16_t> encoderConfigurations;
    std::optional<uint8_t> monitoredMix;
    std::map<uint32_t, std::vector<uint8_t>> scribbleBitmaps;
};

} // namespace ravix::sim
