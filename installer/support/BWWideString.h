#pragma once

#include <string>

namespace brenwick
{

// UTF-16 code unit of the installer files. On Windows it is wchar_t, so texts go to the W
// functions unchanged; elsewhere char16_t keeps the same code-unit semantics.
#ifdef _WIN32
using BWWChar = wchar_t;
#define BW_WIDE(text) L##text
#else
using BWWChar = char16_t;
#define BW_WIDE(text) u##text
#endif

using BWWString = std::basic_string<BWWChar>;

} // namespace brenwick
