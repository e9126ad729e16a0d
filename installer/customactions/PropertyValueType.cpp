/*
 * Checks values given in advance against the three type names, matches registry types to them, and
 * turns registry bytes and numbers into property text. The functions share the type names and keep
 * no state, so they can be called in any order.
 */
#include "PropertyValueType.h"

#include "installer/support/BWTextHelpers.h"
#include "RegistryKey.h"

#include <algorithm>

using brenwick::BWWString;

namespace bwica
{
namespace
{
const BWWString kString = BW_WIDE("STRING");
const BWWString kInteger = BW_WIDE("INTEGER");
const BWWString kBytes = BW_WIDE("BYTES");
} // namespace

bool IsValueOfPropertyType(const BWWString& type, const BWWString& value)
{
    if (type == kInteger)
    {
        int32_t asSigned = 0;
        uint32_t asUnsigned = 0;
        // Signed is tried first and unsigned second, so both -1 and 4294967295 pass.
        return brenwick::BWConvertStringToNumeric(value.c_str(), asSigned) == 0 || brenwick::BWConvertStringToNumeric(value.c_str(), asUnsigned) == 0;
    }
    if (type == kBytes)
        return std::all_of(value.begin(), value.end(), [](brenwick::BWWChar c) { return brenwick::IsHexDigit(c); });
    return true;
}

bool AcceptsRegistryType(const BWWString& type, uint32_t registryType)
{
    switch (registryType)
    {
        case RegistryType::String:
        case RegistryType::ExpandString:
            return type == kString;
        case RegistryType::Binary:
            return type == kBytes;
        case RegistryType::Dword:
            return type == kInteger;
        default:
            return false;
    }
}

BWWString BytesAsHexText(const std::vector<uint8_t>& bytes)
{
    BWWString text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
    {
        text += brenwick::NibbleToHexChar(byte >> 4);
        text += brenwick::NibbleToHexChar(byte);
    }
    return text;
}

BWWString DwordAsText(uint32_t value)
{
    BWWString text;
    // Digits come out lowest first, so each goes in front: 407 grows as 7, 07, 407. The test
    // stands at the end so that 0 still gives one digit.
    do
    {
        text.insert(text.begin(), static_cast<brenwick::BWWChar>('0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}
} // namespace bwica
