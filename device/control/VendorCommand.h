#pragma once

#include <cstdint>

// The device's vendor commands: the DCP category of each message the application sends.
// All multi-byte payload values are little-endian.
enum class VendorCommand : int32_t
{
    stateBlock = 0x800, // read: button bits, encoder and fader positions (12 bytes)
    effectParameters = 0x801, // n x {u32 device parameter index, i32 value}
    scribbleBitmap = 0x802, // opcode strip 0..3: 1024-byte monochrome bitmap
    colours = 0x803, // 130 x u32 0x00RRGGBB
    routingRow = 0x804, // opcode row 0..17: 13 x u16 cells
    faderAssignment = 0x805, // opcode fader 0..3: u32 mixer channel
    level = 0x806, // opcode channel | mix << 4: u8 level
    lightStates = 0x808, // 24 light-state bytes
    muteRouting = 0x809, // opcode channel: u8 muted
    encoderPosition = 0x80A, // opcode encoder 0..3: i8 position
    miniParameters = 0x80B, // n x {u32 id, u32 value}, ascending id
    micMeter = 0x80C, // read: u16 meter level
    versions = 0x80F, // read: opcode 0 versions (24 bytes), 1 serial number (48 bytes)
    updateProgress = 0x810, // read: update steps and progress
    encoderConfiguration = 0x811, // opcode encoder 0..3: 2 bytes
    faderDisplay = 0x814, // opcode fader 0..3: u16 display code
    animation = 0x816, // 5 bytes: enabled, mode, mod1..3
    mixAssignment = 0x817, // 8 bytes: outputs fed by mix A, then by mix B
    monitoredMix = 0x818, // 1 byte: 0 mix A, 1 mix B
};
