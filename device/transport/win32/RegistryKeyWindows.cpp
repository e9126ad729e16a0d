/*
 * Opens, reads and writes Windows registry keys and expands environment references in text. A
 * Handle exists just as long as its key is open, so a null pointer stands for a closed key. Both
 * open methods close the previous key first, and the Win32 status goes back to the caller
 * unchanged, with 0 for success.
 */
#include "RegistryKey.h"

#include <vector>
#include <windows.h>

namespace kelva::dice::win32
{

namespace
{
// wchar_t has 16 bits on Windows, so only the pointer type changes. The result borrows the text's
// buffer and is valid no longer than the text itself.
const wchar_t* wide (const std::u16string& text)
{
    return reinterpret_cast<const wchar_t*> (text.c_str());
}

// The machine-wide part only: a per-user registration cannot redirect the application.
const std::u16string classesRoot = u"SOFTWARE\\Classes";
} // namespace

// Destroying a Handle does not close its key; close() has to call RegCloseKey before it resets the
// pointer.
struct RegistryKey::Handle
{
    HKEY key;

    // A closed key passes no key, so the system answers with its own error.
    static HKEY of (const std::unique_ptr<Handle>& handle) { return handle != nullptr ? handle->key : nullptr; }
};

RegistryKey::RegistryKey() = default;

RegistryKey::~RegistryKey()
{
    close();
}

uint32_t RegistryKey::openClasses (const std::u16string& subKey)
{
    close();
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW (HKEY_LOCAL_MACHINE, wide (classesRoot + u"\\" + subKey), 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS)
        handle = std::make_unique<Handle> (Handle { key });
    return static_cast<uint32_t> (status);
}

uint32_t RegistryKey::open (const RegistryKey& parent, const std::u16string& subKey)
{
    close();
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW (Handle::of (parent.handle), wide (subKey), 0, KEY_READ, &key);
    // After a failure the object stays closed, because the old key is already gone.
    if (status == ERROR_SUCCESS)
        handle = std::make_unique<Handle> (Handle { key });
    return static_cast<uint32_t> (status);
}

uint32_t RegistryKey::queryValue (const std::u16string& name, uint32_t& type, uint8_t* data, uint32_t& size) const
{
    DWORD valueType = 0;
    DWORD valueSize = size;
    // The size counts bytes: the buffer's capacity going in, the value's size coming out. With
    // null data the call only reports type and size. An empty name reads the key's default value.
    const LONG status = RegQueryValueExW (Handle::of (handle), name.empty() ? nullptr : wide (name), nullptr,
                                          &valueType, data, &valueSize);
    type = valueType;
    size = valueSize;
    return static_cast<uint32_t> (status);
}

void RegistryKey::close()
{
    if (handle != nullptr)
        RegCloseKey (handle->key);
    handle.reset();
}

bool RegistryKey::isOpen() const noexcept
{
    return handle != nullptr;
}

uint32_t RegistryKey::writeClassesString (const std::u16string& keyPath, const std::u16string& name,
                                          const std::u16string& value, uint32_t type)
{
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW (HKEY_LOCAL_MACHINE, wide (classesRoot + u"\\" + keyPath), 0, nullptr, 0, KEY_WRITE,
                                   nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return static_cast<uint32_t> (status);
    // The size is in bytes and includes the terminator: three characters give (3 + 1) * 2 = 8.
    status = RegSetValueExW (key, name.empty() ? nullptr : wide (name), 0, type,
                             reinterpret_cast<const BYTE*> (value.c_str()),
                             static_cast<DWORD> ((value.size() + 1) * sizeof (char16_t)));
    RegCloseKey (key);
    return static_cast<uint32_t> (status);
}

std::u16string expandEnvironmentStrings (const std::u16string& text)
{
    // With no buffer the call returns the required length in characters, terminator included. If
    // either call fails, the caller gets the text back unexpanded.
    const DWORD needed = ExpandEnvironmentStringsW (wide (text), nullptr, 0);
    if (needed == 0)
        return text;
    std::vector<wchar_t> buffer (needed);
    if (ExpandEnvironmentStringsW (wide (text), buffer.data(), needed) == 0)
        return text;
    return std::u16string (reinterpret_cast<const char16_t*> (buffer.data()));
}

} // namespace kelva::dice::win32
