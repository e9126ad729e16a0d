/*
 * Decodes accepted vendor writes into one store for each kind of setting and answers queries on
 * those stores by item and index. apply picks the store from the category and overwrites what it
 * held, either single map entries or a whole payload block. read looks the same stores up without
 * changing them, and gives nothing for an absent key or an index past a block's end.
 */
#include "VendorCommandState.h"

#include "RavixSimDeviceState.h"
#include "SimBytes.h"

namespace ravix::sim
{

namespace
{
// Keeps an absent key apart from a stored zero; find adds no entry, as operator[] would.
template <typename Map>
std::optional<int32_t> find (const Map& map, uint32_t key)
{
    const auto found = map.find (key);
    if (found == map.end())
        return std::nullopt;
    // An unsigned 32-bit value above 0x7FFFFFFF comes out negative with the same bits; narrower
    // types keep their value.
    return static_cast<int32_t> (found->second);
}

// Yields 0 to 255. A block that was never written is empty, so no index matches.
std::optional<int32_t> byteAt (const std::vector<uint8_t>& block, uint32_t index)
{
    if (index >= block.size())
        return std::nullopt;
    return block[index];
}
} // namespace

void VendorCommandState::apply (uint32_t category, uint32_t opcode, const std::vector<uint8_t>& payload)
{
    // Can be null for an empty payload, so the cases that read through p rely on the length having
    // been checked before the call.
    const uint8_t* p = payload.data();
    switch (category)
    {
        case 0x801:
            // Each 8-byte group is a key followed by its value, so one write can set several
            // parameters. A 20-byte payload gives two pairs and its last 4 bytes are ignored; a
            // repeated key keeps the last value.
            for (size_t i = 0; i + 8 <= payload.size(); i += 8)
                effectParameters[le32 (p + i)] = static_cast<int32_t> (le32 (p + i + 4));
            break;
        case 0x802:
            scribbleBitmaps[opcode] = payload;
            break;
        case 0x803:
            colours = payload;
            break;
        case 0x804:
            // opcode is the row, and one write replaces all its 13 cells, which takes 26 bytes.
            // Column 3 of row 2 comes from byte 6 and is stored under 2 * 13 + 3 = 29.
            for (uint32_t column = 0; column < kColumns; ++column)
                routing[opcode * kColumns + column] = le16 (p + 2 * column);
            break;
        case 0x805:
            faderChannels[opcode] = le32 (p);
            break;
        case 0x806:
            levels[opcode] = p[0];
            break;
        case 0x808:
            lights = payload;
            break;
        case 0x809:
            mutes[opcode] = p[0];
            break;
        case 0x80A:
            // The byte is signed: 0xFF is kept as -1.
            encoderPositions[opcode] = static_cast<int8_t> (p[0]);
            break;
        case 0x80B:
            for (size_t i = 0; i + 8 <= payload.size(); i += 8)
                miniParameters[le32 (p + i)] = le32 (p + i + 4);
            break;
        case 0x811:
            encoderConfigurations[opcode] = le16 (p);
            break;
        case 0x814:
            faderDisplays[opcode] = le16 (p);
            break;
        case 0x816:
            animation = payload;
            break;
        case 0x817:
            mixAssignment = payload;
            break;
        case 0x818:
            monitoredMix = p[0];
            break;
        default:
            break;
    }
}

std::optional<int32_t> VendorCommandState::read (int item, uint32_t index) const
{
    switch (item)
    {
        case RavixSimStateEffectParameter:
            return find (effectParameters, index);
        case RavixSimStateMiniParameter:
            return find (miniParameters, index);
        case RavixSimStateLevel:
            return find (levels, index);
        case RavixSimStateMute:
            return find (mutes, index);
        case RavixSimStateRoutingCell:
            return find (routing, index);
        case RavixSimStateColour:
            // Four bytes make one colour. Dividing the size keeps a large index from overflowing
            // and leaves out a partial colour at the end: 10 bytes hold colours 0 and 1.
            if (index >= colours.size() / 4)
                return std::nullopt;
            return static_cast<int32_t> (le32 (colours.data() + 4 * index));
        case RavixSimStateLight:
            return byteAt (lights, index);
        case RavixSimStateFaderChannel:
            return find (faderChannels, index);
        case RavixSimStateFaderDisplay:
            return find (faderDisplays, index);
        case RavixSimStateEncoderPosition:
            return find (encoderPositions, index);
        case RavixSimStateEncoderConfiguration:
            return find (encoderConfigurations, index);
        case RavixSimStateAnimation:
            return byteAt (animation, index);
        case RavixSimStateMixAssignment:
            return byteAt (mixAssignment, index);
        case RavixSimStateMonitoredMix:
            if (! monitoredMix.has_value() || index != 0)
                return std::nullopt;
            return *monitoredMix;
        // The index packs the strip above bit 16, then one byte each for row and column:
        // 0x00020A10 is strip 2, row 10, column 16.
        case RavixSimStateScribblePixel:
        {
            // 8 bands of 8 rows, top first; one byte per column 14..141, bit i = row 8 x band + i.
            const uint32_t strip = index >> 16, row = (index >> 8) & 0xFF, column = index & 0xFF;
            const auto found = scribbleBitmaps.find (strip);
            if (found == scribbleBitmaps.end() || row >= 64 || column < 14 || column > 141)
                return std::nullopt;
            // Each band takes 128 bytes. Row 10, column 16 is byte 1 * 128 + 2 = 130, bit 2.
            const size_t byte = (row / 8) * 128 + (column - 14);
            // A bitmap shorter than the full 1024 bytes has no pixel here.
            if (byte >= found->second.size())
                return std::nullopt;
            return (found->second[byte] >> (row % 8)) & 1;
        }
        default:
            return std::nullopt;
    }
}

} // namespace ravix::sim
