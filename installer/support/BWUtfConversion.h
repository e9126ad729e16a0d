#pragma once

#include "BWStatus.h"
#include "BWWideString.h"

#include <string>

namespace brenwick
{

// UTF-16 to UTF-8; a surrogate pair becomes one four-byte sequence. An unpaired surrogate
// gives BWSTATUS_CONVERSION_FAILED and leaves utf8 empty.
BWSTATUS BWUtf16ToUtf8(const BWWString& utf16, std::string& utf8);
// UTF-8 to UTF-16; a malformed sequence gives BWSTATUS_CONVERSION_FAILED and leaves utf16 empty.
BWSTATUS BWUtf8ToUtf16(const std::string& utf8, BWWString& utf16);

} // namespace brenwick
