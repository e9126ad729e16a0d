#pragma once

#include "BWWideString.h"

#include <cstdint>

namespace brenwick
{

// The parsed format of one replacement field; all zero when a field starts.
struct BWFormatSpec
{
    enum Flags : uint16_t
    {
        kHex = 0x01,
        kUpperCase = 0x02,
        kFullWidth = 0x04, // hexadecimal zero-extended to two digits per byte
        kAlternate = 0x10, // hexadecimal gets "0x"
        kCharacter = 0x20,
        kTypeString = 0x40,
        kPrecisionGiven = 0x80,
    };

    uint16_t flags = 0;
    uint16_t width = 0;
    uint16_t precision = 0;
    uint8_t fill = 0;
    uint8_t alignment = 0;
    uint8_t sign = 0;
    uint8_t grouping = 0;
};

// An integer argument, already sign- or zero-extended to 64 bits.
struct BWFormatInteger
{
    uint64_t value = 0;
    uint32_t size = 4; // bytes of the argument's type: 1, 2, 4 or 8
    bool isSigned = false;
};

// The output side of the formatter; argument converters write through it, so one converter
// serves narrow and wide output alike.
class BWFormatterBase
{
public:
    virtual ~BWFormatterBase() = default;

    // Texts are filled to the width; a null text writes "<<nullptr>>".
    virtual void FormatWideString(const BWWChar* text, const BWFormatSpec& fieldSpec) = 0;
    virtual void FormatString(const char* text, const BWFormatSpec& fieldSpec) = 0;
    // Copies a text without any field format; a null text writes nothing.
    virtual void PutString(const char* text) = 0;
    virtual void PutChar(char c) = 0;
    virtual void FormatInteger(const BWFormatInteger& value, const BWFormatSpec& fieldSpec) = 0;
    virtual void FormatDouble(double value, const BWFormatSpec& fieldSpec) = 0;
    virtual void FormatFloat(float value, const BWFormatSpec& fieldSpec) = 0;
};

struct BWFormatContext
{
    BWFormatterBase* formatter = nullptr;
    BWFormatSpec* fieldSpec = nullptr;
};

// Converts one argument; called with a null value it only adds the kind's default flags to the
// field format. Returns 0 on success.
using BWFormatArgConverter = int (*)(BWFormatContext& context, const void* value);

struct BWFormatArg
{
    const void* value = nullptr;
    BWFormatArgConverter converter = nullptr;
};

} // namespace brenwick
