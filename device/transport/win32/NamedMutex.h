#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelva::dice::win32
{

/** A system-wide named mutex, created initially owned, so that one process at a time
    holds a name. Closing (or destroying) gives the name free again. */
class NamedMutex
{
public:
    NamedMutex();
    ~NamedMutex();

    NamedMutex (const NamedMutex&) = delete;
    NamedMutex& operator= (const NamedMutex&) = delete;

    /** CreateMutexW: 0 when this object now holds the name, kErrorAlreadyExists when
        another holder has it (nothing is kept then), otherwise the system's error. */
    uint32_t create (const std::u16string& name);
    void close();
    bool isHeld() const noexcept { return handle != nullptr; }

private:
    struct Handle; // a Windows mutex; on POSIX a locked file
    std::unique_ptr<Handle> handle; // only while the name is held
};

} // namespace kelva::dice::win32
