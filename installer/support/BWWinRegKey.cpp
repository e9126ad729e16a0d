/*
 * Wraps one registry key handle and reads, writes, lists and deletes what lies under it. OpenKey
 * or Create has to succeed first; without an open key the value and subkey operations do not reach
 * the registry. Windows errors pass through as status values, while data of the wrong type gets a
 * status of its own. Stored text need not end in NUL, so the string readers keep zeroed spare
 * bytes behind the data and limit their scans to the buffer.
 */
#include "BWWinRegKey.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace brenwick
{

namespace
{

// Registry access needs an open key; a closed one answers as the registry does for a null key.
constexpr BWSTATUS kClosed = ERROR_INVALID_HANDLE;

// EnumValue tries 256, 512 and so on up to 65280 characters, well above the 16383 Windows allows
// in a value name.
constexpr DWORD kEnumValueStep = 256;
constexpr DWORD kEnumValueLimit = 65536;
// Windows limits key names to 255 characters, so one fixed buffer is enough.
constexpr DWORD kSubKeyNameBuffer = 260;

// Stops at the limit when there is no NUL, so unterminated text is not read past its buffer.
std::size_t textLength(const wchar_t* text, std::size_t limit)
{
    std::size_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

} // namespace

BWSTATUS BWWinRegKey::OpenKey(HKEY root, const wchar_t* subKey, REGSAM access)
{
    // The previous key is given up first, so a failed open leaves no key open rather than the old
    // one.
    Close();
    return static_cast<uint32_t>(RegOpenKeyExW(root, subKey, 0, access, key_.Receive()));
}

// Opens the key if it exists and otherwise creates it with its missing parents. The rights cover
// reading, adding subkeys and setting or deleting values.
BWSTATUS BWWinRegKey::Create(HKEY root, const wchar_t* subKey)
{
    Close();
    return static_cast<uint32_t>(RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr,
                                                 key_.Receive(), nullptr));
}

void BWWinRegKey::Close()
{
    key_.Release();
}

BWSTATUS BWWinRegKey::QueryValueType(const wchar_t* name, DWORD& type) const
{
    if (!IsOpen())
        return kClosed;
    DWORD found = REG_NONE;
    // Without a data buffer the call reports just the type, whatever the size of the value.
    const LSTATUS result = RegQueryValueExW(key_.Get(), name, nullptr, &found, nullptr, nullptr);
    if (result == ERROR_SUCCESS)
        type = found;
    return static_cast<uint32_t>(result);
}

BWSTATUS BWWinRegKey::QueryDword(const wchar_t* name, DWORD& value) const
{
    if (!IsOpen())
        return kClosed;
    DWORD data = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof(data);
    // A value longer than four bytes ends here with ERROR_MORE_DATA, before its type is looked at.
    const LSTATUS result = RegQueryValueExW(key_.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    // A REG_DWORD can be stored with fewer bytes, which would fill only part of data.
    if (type != REG_DWORD || size != sizeof(data))
        return BWSTATUS_INVALID_TYPE;
    value = data;
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinRegKey::SetDword(const wchar_t* name, DWORD value)
{
    if (!IsOpen())
        return kClosed;
    return static_cast<uint32_t>(
        RegSetValueExW(key_.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)));
}

// Reads a value of whatever type and leaves the type check to the caller; size ends up as the
// stored bytes without the spare. It loops because another process may enlarge the value between
// two calls, making even the size just reported too small.
BWSTATUS BWWinRegKey::queryGrowing(const wchar_t* name, BWByteBuffer& buffer, DWORD initialCapacity, DWORD spare,
                                   DWORD& type, DWORD& size) const
{
    if (!IsOpen())
        return kClosed;
    if (!buffer.Allocate(initialCapacity))
        return BWSTATUS_NO_MEMORY;
    for (;;)
    {
        std::fill(buffer.data(), buffer.data() + buffer.capacity(), uint8_t{0});
        // The spare bytes stay zero, so a text stored without its NUL still ends inside the buffer.
        size = static_cast<DWORD>(buffer.capacity()) - spare;
        const LSTATUS result = RegQueryValueExW(key_.Get(), name, nullptr, &type, buffer.data(), &size);
        if (result != ERROR_MORE_DATA)
            return static_cast<uint32_t>(result);
        if (!buffer.Allocate(static_cast<std::size_t>(size) + spare))
            return BWSTATUS_NO_MEMORY;
    }
}

BWSTATUS BWWinRegKey::QueryString(const wchar_t* name, std::wstring& value) const
{
    BWByteBuffer buffer;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // One character is spare for the missing NUL. A value of 600 bytes does not fit the first 512,
    // so the second round asks for 602.
    const BWSTATUS status = queryGrowing(name, buffer, 512, sizeof(wchar_t), type, size);
    if (status != BWSTATUS_SUCCESS)
        return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return BWSTATUS_INVALID_TYPE;
    const auto* text = reinterpret_cast<const wchar_t*>(buffer.data());
    // Ends at the first NUL, so text stored with one, several or none reads the same.
    value.assign(text, textLength(text, buffer.capacity() / sizeof(wchar_t)));
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinRegKey::SetString(const wchar_t* name, const std::wstring& text, DWORD type)
{
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return BWSTATUS_INVALID_TYPE;
    if (!IsOpen())
        return kClosed;
    // Counts bytes and includes the NUL: abc takes (3 + 1) * 2 = 8.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return static_cast<uint32_t>(
        RegSetValueExW(key_.Get(), name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()), bytes));
}

BWSTATUS BWWinRegKey::QueryMultiString(const wchar_t* name, std::vector<std::wstring>& values) const
{
    values.clear();
    BWByteBuffer buffer;
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Two spare characters, because a list needs one NUL for its last string and another to close
    // it.
    const BWSTATUS status = queryGrowing(name, buffer, 1024, 2 * sizeof(wchar_t), type, size);
    if (status != BWSTATUS_SUCCESS)
        return status;
    if (type != REG_MULTI_SZ)
        return BWSTATUS_INVALID_TYPE;
    const auto* text = reinterpret_cast<const wchar_t*>(buffer.data());
    const std::size_t units = buffer.capacity() / sizeof(wchar_t);
    // An empty string closes the list. In a, NUL, b, c, NUL, NUL the scan takes "a" at 0 and "bc"
    // at 2, then stops at 5.
    for (std::size_t at = 0; at < units && text[at] != 0;)
    {
        const std::size_t length = textLength(text + at, units - at);
        values.emplace_back(text + at, length);
        at += length + 1;
    }
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinRegKey::SetMultiString(const wchar_t* name, const std::vector<std::wstring>& values)
{
    // The strings "a" and "bc" become a, NUL, b, c, NUL, NUL: six units, 12 bytes.
    std::wstring data;
    try
    {
        for (const std::wstring& value : values)
        {
            data.append(value.c_str()); // up to the string's first NUL
            data.push_back(L'\0');
        }
        data.push_back(L'\0');
        // An empty list has no string to supply the first of the two closing NULs.
        if (values.empty())
            data.push_back(L'\0');
    }
    catch (const std::bad_alloc&)
    {
        return BWSTATUS_NO_MEMORY;
    }
    if (!IsOpen())
        return kClosed;
    return static_cast<uint32_t>(RegSetValueExW(key_.Get(), name, 0, REG_MULTI_SZ,
                                                reinterpret_cast<const BYTE*>(data.data()),
                                                static_cast<DWORD>(data.size() * sizeof(wchar_t))));
}

// Reads raw data without checking its type; a caller that treats it as text asks for spare bytes,
// which stay zero. The buffer is the caller's and is reused when large enough, so reading many
// values in a row needs few allocations. size stays 0 unless the read succeeds.
BWSTATUS BWWinRegKey::QueryData(const wchar_t* name, BWByteBuffer& buffer, DWORD& size, DWORD* type,
                                DWORD spare) const
{
    size = 0;
    if (!IsOpen())
        return kClosed;
    // The capacity is never below this during a read, so subtracting spare from it cannot wrap
    // around.
    std::size_t need = sizeof(DWORD) + spare;
    for (;;)
    {
        if (need > buffer.capacity())
        {
            if (!buffer.Allocate(need))
                return BWSTATUS_NO_MEMORY;
        }
        std::fill(buffer.data(), buffer.data() + buffer.capacity(), uint8_t{0});
        buffer.setSize(0);
        DWORD valueSize = static_cast<DWORD>(buffer.capacity() - spare);
        const LSTATUS result = RegQueryValueExW(key_.Get(), name, nullptr, type, buffer.data(), &valueSize);
        if (result == ERROR_MORE_DATA)
        {
            // Exceeds the current capacity, because the value did not fit in capacity minus spare;
            // the next round therefore allocates.
            need = static_cast<std::size_t>(valueSize) + spare;
            continue;
        }
        if (result == ERROR_SUCCESS)
            size = valueSize;
        return static_cast<uint32_t>(result);
    }
}

BWSTATUS BWWinRegKey::QueryBinaryData(const wchar_t* name, BWByteBuffer& buffer, DWORD& size) const
{
    return QueryData(name, buffer, size, nullptr, 0);
}

// Callers count index up from 0 until ERROR_NO_MORE_ITEMS, which is passed through. The name is
// written only on success.
BWSTATUS BWWinRegKey::EnumValue(DWORD index, std::wstring& name) const
{
    if (!IsOpen())
        return kClosed;
    for (DWORD length = kEnumValueStep; length < kEnumValueLimit; length += kEnumValueStep)
    {
        std::wstring buffer;
        try
        {
            buffer.assign(length, L'\0');
        }
        catch (const std::bad_alloc&)
        {
            return BWSTATUS_NO_MEMORY;
        }
        // Keeps the last character out of the registry's reach, so the buffer ends in NUL whatever
        // is written.
        DWORD passed = length - 1;
        const LSTATUS result =
            RegEnumValueW(key_.Get(), index, &buffer[0], &passed, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS)
            return static_cast<uint32_t>(result);
        name.assign(buffer.c_str(), textLength(buffer.c_str(), length));
        return BWSTATUS_SUCCESS;
    }
    return BWSTATUS_INVALID_LENGTH;
}

// Deleting a subkey moves the later ones to other indexes, so a loop that deletes must not simply
// count up.
BWSTATUS BWWinRegKey::EnumSubKey(DWORD index, std::wstring& name) const
{
    if (!IsOpen())
        return kClosed;
    wchar_t buffer[kSubKeyNameBuffer] = {};
    DWORD length = kSubKeyNameBuffer - 1;
    const LSTATUS result = RegEnumKeyExW(key_.Get(), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        return static_cast<uint32_t>(result);
    name.assign(buffer, textLength(buffer, kSubKeyNameBuffer));
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinRegKey::DeleteValue(const wchar_t* name)
{
    if (!IsOpen())
        return kClosed;
    return static_cast<uint32_t>(RegDeleteValueW(key_.Get(), name));
}

BWSTATUS BWWinRegKey::DeleteSubKey(const wchar_t* subKey)
{
    // An empty name would delete the open key itself.
    if (subKey == nullptr || *subKey == 0)
        return BWSTATUS_INVALID_PARAMETER;
    if (!IsOpen())
        return kClosed;
    // RegDeleteKeyW refuses a key that still has subkeys; DeleteTree handles those.
    return static_cast<uint32_t>(RegDeleteKeyW(key_.Get(), subKey));
}

BWSTATUS BWWinRegKey::DeleteTree(const wchar_t* subKey)
{
    // An empty name would empty the open key itself of every value and subkey.
    if (subKey == nullptr || *subKey == 0)
        return BWSTATUS_INVALID_PARAMETER;
    if (!IsOpen())
        return kClosed;
    // With a name given, the subkey itself goes along with everything below it, and the open key
    // stays.
    return static_cast<uint32_t>(RegDeleteTreeW(key_.Get(), subKey));
}

} // namespace brenwick
