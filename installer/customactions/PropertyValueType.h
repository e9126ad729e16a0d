#pragma once
// The value types of initialised properties ("STRING", "INTEGER", "BYTES"): which registry
// values each accepts, how a registry value becomes the property's text, and which values given
// in advance pass.
#include "installer/support/BWWideString.h"

#include <cstdint>
#include <vector>

namespace bwica
{
// True when a property of the type may hold the value given in advance. "INTEGER" takes any
// number that fits 32 bits, signed or unsigned (a DWORD of 2^31 or more comes back as unsigned
// text after a restart); "BYTES" takes hexadecimal digits only; unknown types take anything.
bool IsValueOfPropertyType(const brenwick::BWWString& type, const brenwick::BWWString& value);

// True when the property type takes registry values of the registry type.
bool AcceptsRegistryType(const brenwick::BWWString& type, uint32_t registryType);

// Two upper-case hexadecimal digits per byte, high nibble first.
brenwick::BWWString BytesAsHexText(const std::vector<uint8_t>& bytes);

// Decimal digits of the unsigned number.
brenwick::BWWString DwordAsText(uint32_t value);
} // namespace bwica
