#pragma once
// The store of setup results under HKEY_CURRENT_USER\SOFTWARE\<installer ID>\<subkey>, value
// "Result" (REG_DWORD). Windows errors come back in HRESULT form; each operation logs.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <cstdint>

namespace bwica
{
constexpr const wchar_t* kImplicitUninstSubKey = L"ImplicitUninst";
constexpr const wchar_t* kInstOrExplicitUninstSubKey = L"InstOrExplicitUninst";

brenwick::BWSTATUS SaveResult(const brenwick::BWWString& installerId, const brenwick::BWWString& subKeyName, uint32_t result);
brenwick::BWSTATUS ReadResult(const brenwick::BWWString& installerId, const brenwick::BWWString& subKeyName, bool& found, uint32_t& result);
// Deletes the installer ID's key with both subkeys; refuses an ID that is not one key name.
brenwick::BWSTATUS DeleteResult(const brenwick::BWWString& installerId);
} // namespace bwica
