#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelva::dice::win32
{

constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;

/** A registry key opened for reading under the machine-wide class registrations
    (HKEY_LOCAL_MACHINE\SOFTWARE\Classes). On POSIX the registry is a small text file of
    our own in the .reg style (see RegistryKeyPosix.cpp), so the lookup runs the same steps. */
class RegistryKey
{
public:
    RegistryKey();
    ~RegistryKey();

    RegistryKey (const RegistryKey&) = delete;
    RegistryKey& operator= (const RegistryKey&) = delete;

    /** RegOpenKeyExW (KEY_READ) of a subkey of the class registrations; 0 or the registry's error. */
    uint32_t openClasses (const std::u16string& subKey);

    /** RegOpenKeyExW (KEY_READ) of a subkey of an open key. */
    uint32_t open (const RegistryKey& parent, const std::u16string& subKey);

    /** RegQueryValueExW: the value's type and bytes; size is the buffer size on entry and the
        value's size on return. An empty name is the default value. */
    uint32_t queryValue (const std::u16string& name, uint32_t& type, uint8_t* data, uint32_t& size) const;

    void close();
    bool isOpen() const noexcept;

    /** Creates the key path below the class registrations and writes a string value of type
        kRegSz or kRegExpandSz; used to register a driver interface library. */
    static uint32_t writeClassesString (const std::u16string& keyPath, const std::u16string& name,
                                        const std::u16string& value, uint32_t type);

private:
    struct Handle; // a Windows registry key; on POSIX the key's full path in the stand-in file
    std::unique_ptr<Handle> handle; // only while open
};

/** ExpandEnvironmentStringsW: %NAME% becomes the variable's value; unknown names stay. */
std::u16string expandEnvironmentStrings (const std::u16string& text);

} // namespace kelva::dice::win32
