/*
 * Formats a GUID through COM; 40 units hold its 38 characters and NUL.
 */
#include "BWWinGuid.h"

#include <objbase.h>

namespace brenwick
{

std::wstring StringFromGuid(const GUID& guid)
{
    wchar_t text[40] = {};
    if (StringFromGUID2(guid, text, 40) == 0)
        return std::wstring();
    return text;
}

} // namespace brenwick
