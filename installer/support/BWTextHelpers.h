#pragma once

#include "BWStatus.h"
#include "BWWideString.h"

#include <cstdint>
#include <vector>

namespace brenwick
{

// Pieces of the text between the delimiters; empty pieces are kept. At one position the longest
// delimiter wins, among equally long ones the first in the list. Delimiters must not be empty.
std::vector<BWWString> Split(const BWWString& text, const std::vector<BWWString>& delimiters);
std::vector<BWWString> Split(const BWWChar* text, const std::vector<BWWString>& delimiters);

// The text without leading and trailing space, tab, LF and CR.
BWWString Trim(const BWWString& text);
// The text after the leading run of c.
BWWString TrimLeadingChar(const BWWString& text, BWWChar c);
// The text between double quotes (nothing inside is escaped).
BWWString Quote(const BWWString& text);

// Equal up to the first NUL of each, with a-z and A-Z compared without case (nothing else folded).
bool EqualsNoCase(const BWWString& a, const BWWChar* b);
// Equal code unit by code unit, up to and including the terminating NUL.
bool StringEquals(const BWWChar* a, const BWWChar* b);

bool IsHexDigit(BWWChar c);
// The low 4 bits as "0"-"9" or "A"-"F".
BWWChar NibbleToHexChar(uint32_t value);
// 0 to 15 for a hexadecimal digit of either case, -1 otherwise.
int HexDigitValue(BWWChar c);

// Decimal, or hexadecimal after "0x"/"0X"; leading white space and a sign are accepted, the number
// must be followed by the end or white space. The output is written only on success.
BWSTATUS BWConvertStringToNumeric(const BWWChar* text, int32_t& value);
BWSTATUS BWConvertStringToNumeric(const BWWChar* text, uint32_t& value);

} // namespace brenwick
