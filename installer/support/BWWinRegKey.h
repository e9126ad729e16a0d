#pragma once

#include "BWByteBuffer.h"
#include "BWStatus.h"
#include "BWWinScopedHandles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace brenwick
{

// One open registry key. Every operation returns 0, the registry function's Windows error as it
// came (2 for a missing key or value, 259 past the last entry, ...), or a BWSTATUS code. The key
// is closed on destruction and before every open or create; any view flag is the caller's.
class BWWinRegKey
{
public:
    BWWinRegKey() = default;
    BWWinRegKey(const BWWinRegKey&) = delete;
    BWWinRegKey& operator=(const BWWinRegKey&) = delete;

    BWSTATUS OpenKey(HKEY root, const wchar_t* subKey, REGSAM access);
    // Creates the key, or opens it when it exists, for reading, writing values and adding subkeys.
    BWSTATUS Create(HKEY root, const wchar_t* subKey);
    void Close();
    bool IsOpen() const { return key_.IsSet(); }
    HKEY Handle() const { return key_.Get(); }

    BWSTATUS QueryValueType(const wchar_t* name, DWORD& type) const;
    BWSTATUS QueryDword(const wchar_t* name, DWORD& value) const;
    BWSTATUS SetDword(const wchar_t* name, DWORD value);
    // REG_SZ or REG_EXPAND_SZ as stored (references are not expanded).
    BWSTATUS QueryString(const wchar_t* name, std::wstring& value) const;
    BWSTATUS SetString(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ);
    // The strings up to the first empty one; the vector is emptied first in every case.
    BWSTATUS QueryMultiString(const wchar_t* name, std::vector<std::wstring>& values) const;
    BWSTATUS SetMultiString(const wchar_t* name, const std::vector<std::wstring>& values);
    // Any type; size receives the value's size in bytes.
    BWSTATUS QueryBinaryData(const wchar_t* name, BWByteBuffer& buffer, DWORD& size) const;
    // Reads a value into buffer with spare zero bytes behind it; size is 0 unless it succeeds.
    BWSTATUS QueryData(const wchar_t* name, BWByteBuffer& buffer, DWORD& size, DWORD* type, DWORD spare) const;

    BWSTATUS EnumValue(DWORD index, std::wstring& name) const;
    BWSTATUS EnumSubKey(DWORD index, std::wstring& name) const;

    BWSTATUS DeleteValue(const wchar_t* name);
    // The subkey must have no subkeys of its own. An empty name is refused with
    // BWSTATUS_INVALID_PARAMETER (it would name the open key itself), as in DeleteTree.
    BWSTATUS DeleteSubKey(const wchar_t* subKey);
    // The subkey with everything below it.
    BWSTATUS DeleteTree(const wchar_t* subKey);

private:
    BWSTATUS queryGrowing(const wchar_t* name, BWByteBuffer& buffer, DWORD initialCapacity, DWORD spare,
                          DWORD& type, DWORD& size) const;

    BWScopedRegKey key_;
};

} // namespace brenwick
