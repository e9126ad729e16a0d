#pragma once

#include <windows.h>

#include <string>

namespace brenwick
{

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty when the conversion fails.
std::wstring StringFromGuid(const GUID& guid);

} // namespace brenwick
