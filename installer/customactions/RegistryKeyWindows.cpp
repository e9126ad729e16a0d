// The registry keys of the custom actions over the support library's registry key.
#include "installer/support/BWWinRegKey.h"
#include "RegistryKey.h"

#include <windows.h>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// These are predefined handles of Windows, which need no opening. The null after the switch is
// reached only for a value outside the enumerators.
HKEY RootHandle(RegistryRoot root)
{
    switch (root)
    {
        case RegistryRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegistryRoot::CurrentUser:
            return HKEY_CURRENT_USER;
        case RegistryRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegistryRoot::Users:
            return HKEY_USERS;
    }
    return nullptr;
}

// An empty value name is passed as no name: the key's default value.
const wchar_t* ValueName(const BWWString& name)
{
    return name.empty() ? nullptr : name.c_str();
}

// Passes each operation on to the support library's key and adapts the arguments: enumerators
// become root handles, and empty value names become null. DWORD is a type of its own beside
// uint32_t, so results that come back by reference go through a local DWORD first.
class WindowsRegistryKey final : public RegistryKey
{
public:
    BWSTATUS OpenKey(RegistryRoot root, const BWWString& path, uint32_t access) override
    {
        // An empty path is handed down as null, meaning the root itself.
        return key.OpenKey(RootHandle(root), path.empty() ? nullptr : path.c_str(), access);
    }
    BWSTATUS Create(RegistryRoot root, const BWWString& path) override { return key.Create(RootHandle(root), path.c_str()); }
    void Close() override { key.Close(); }

    BWSTATUS QueryValueType(const BWWString& name, uint32_t& type) const override
    {
        DWORD found = REG_NONE;
        const BWSTATUS status = key.QueryValueType(ValueName(name), found);
        // Copied on success only, so the caller's variable keeps its value after an error, as with
        // the in-memory key.
        if (status == 0)
            type = found;
        return status;
    }
    BWSTATUS QueryString(const BWWString& name, BWWString& value) const override
    {
        return key.QueryString(ValueName(name), value);
    }
    BWSTATUS QueryDword(const BWWString& name, uint32_t& value) const override
    {
        DWORD found = 0;
        const BWSTATUS status = key.QueryDword(ValueName(name), found);
        if (status == 0)
            value = found;
        return status;
    }
    BWSTATUS QueryBinaryData(const BWWString& name, std::vector<uint8_t>& data) const override
    {
        brenwick::BWByteBuffer buffer;
        DWORD size = 0;
        const BWSTATUS status = key.QueryBinaryData(ValueName(name), buffer, size);
        // Only the reported number of bytes is taken, not the whole buffer, whose size need not be
        // that of the value. The caller's vector is replaced on success only.
        if (status == 0)
            data.assign(buffer.data(), buffer.data() + size);
        return status;
    }
    BWSTATUS QueryMultiString(const BWWString& name, std::vector<BWWString>& values) const override
    {
        return key.QueryMultiString(ValueName(name), values);
    }

    BWSTATUS SetString(const BWWString& name, const BWWString& text, uint32_t type) override
    {
        return key.SetString(ValueName(name), text, type);
    }
    BWSTATUS SetDword(const BWWString& name, uint32_t value) override { return key.SetDword(ValueName(name), value); }
    // Calls the Windows function directly on the key's handle, so it has to test for an open key
    // itself. A closed key gives ERROR_INVALID_HANDLE, the same number 6 as the in-memory registry
    // returns.
    BWSTATUS SetBinaryData(const BWWString& name, const std::vector<uint8_t>& data) override
    {
        if (!key.IsOpen())
            return ERROR_INVALID_HANDLE;
        // data() of an empty vector may be null. A valid pointer with size 0 is passed instead,
        // which stores a binary value without bytes.
        static const BYTE none = 0;
        return static_cast<uint32_t>(RegSetValueExW(key.Handle(), ValueName(name), 0, REG_BINARY,
                                                    data.empty() ? &none : data.data(), static_cast<DWORD>(data.size())));
    }
    BWSTATUS SetMultiString(const BWWString& name, const std::vector<BWWString>& values) override
    {
        return key.SetMultiString(ValueName(name), values);
    }

    BWSTATUS EnumValue(uint32_t index, BWWString& name) const override { return key.EnumValue(index, name); }
    BWSTATUS EnumSubKey(uint32_t index, BWWString& name) const override { return key.EnumSubKey(index, name); }

    BWSTATUS DeleteValue(const BWWString& name) override { return key.DeleteValue(ValueName(name)); }
    BWSTATUS DeleteSubKey(const BWWString& subKey) override { return key.DeleteSubKey(subKey.c_str()); }
    BWSTATUS DeleteTree(const BWWString& subKey) override { return key.DeleteTree(subKey.c_str()); }

private:
    // Held by value, so the library's key lives exactly as long as this object.
    brenwick::BWWinRegKey key;
};
} // namespace

// RegistryKeyPosix.cpp defines the same function, so a build can link only one of the two files.
// The choice of registry is made there, and callers use the interface alone.
std::unique_ptr<RegistryKey> RegistryKey::New()
{
    return std::make_unique<WindowsRegistryKey>();
}
} // namespace bwica
