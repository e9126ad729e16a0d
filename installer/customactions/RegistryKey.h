#pragma once
// One open registry key as the custom actions use it. On Windows it is the support library's
// registry key; elsewhere an in-memory registry of the process stands in, so the actions that
// read and write the registry run, and are tested, in both builds. Every operation returns 0 or
// the Windows error as the registry gives it (2 for a missing key or value, 259 past the last
// entry) or a BWSTATUS code; the key is closed on destruction and before every open or create.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bwica
{
enum class RegistryRoot
{
    LocalMachine,
    CurrentUser,
    ClassesRoot,
    Users
};

namespace RegistryAccess
{
constexpr uint32_t Read = 0x20019; // KEY_READ
constexpr uint32_t ReadWrite = 0x2001F; // KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE
constexpr uint32_t All = 0xF003F; // KEY_ALL_ACCESS
} // namespace RegistryAccess

namespace RegistryType
{
constexpr uint32_t String = 1;
constexpr uint32_t ExpandString = 2;
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4;
constexpr uint32_t MultiString = 7;
} // namespace RegistryType

constexpr uint32_t kErrorNoMoreItems = 259;

// A key or value that is not there (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND).
inline bool IsNotFound(brenwick::BWSTATUS status)
{
    return status == 2 || status == 3;
}

class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    // An empty path opens the root itself.
    virtual brenwick::BWSTATUS OpenKey(RegistryRoot root, const brenwick::BWWString& path, uint32_t access) = 0;
    // Creates the key with its missing parents, or opens it, for reading, writing and adding subkeys.
    virtual brenwick::BWSTATUS Create(RegistryRoot root, const brenwick::BWWString& path) = 0;
    virtual void Close() = 0;

    // An empty value name stands for the key's default value throughout.
    virtual brenwick::BWSTATUS QueryValueType(const brenwick::BWWString& name, uint32_t& type) const = 0;
    // REG_SZ or REG_EXPAND_SZ as stored; other types give BWSTATUS_INVALID_TYPE.
    virtual brenwick::BWSTATUS QueryString(const brenwick::BWWString& name, brenwick::BWWString& value) const = 0;
    virtual brenwick::BWSTATUS QueryDword(const brenwick::BWWString& name, uint32_t& value) const = 0;
    // The raw bytes of a value of any type.
    virtual brenwick::BWSTATUS QueryBinaryData(const brenwick::BWWString& name, std::vector<uint8_t>& data) const = 0;
    virtual brenwick::BWSTATUS QueryMultiString(const brenwick::BWWString& name, std::vector<brenwick::BWWString>& values) const = 0;

    virtual brenwick::BWSTATUS SetString(const brenwick::BWWString& name, const brenwick::BWWString& text, uint32_t type) = 0;
    virtual brenwick::BWSTATUS SetDword(const brenwick::BWWString& name, uint32_t value) = 0;
    virtual brenwick::BWSTATUS SetBinaryData(const brenwick::BWWString& name, const std::vector<uint8_t>& data) = 0;
    virtual brenwick::BWSTATUS SetMultiString(const brenwick::BWWString& name, const std::vector<brenwick::BWWString>& values) = 0;

    virtual brenwick::BWSTATUS EnumValue(uint32_t index, brenwick::BWWString& name) const = 0;
    virtual brenwick::BWSTATUS EnumSubKey(uint32_t index, brenwick::BWWString& name) const = 0;

    virtual brenwick::BWSTATUS DeleteValue(const brenwick::BWWString& name) = 0;
    // The subkey must have no subkeys of its own.
    virtual brenwick::BWSTATUS DeleteSubKey(const brenwick::BWWString& subKey) = 0;
    // The subkey with everything below it.
    virtual brenwick::BWSTATUS DeleteTree(const brenwick::BWWString& subKey) = 0;

    // A closed key of the platform's registry.
    static std::unique_ptr<RegistryKey> New();
};
} // namespace bwica
