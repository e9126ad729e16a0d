#include "NamedMutex.h"

#include "../TextConversion.h"
#include "SystemText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelva::dice::win32
{

namespace
{
/** One lock file per name in the user's runtime folder; a lock held through another open
    file (this process or another) makes the name taken, as with a Windows mutex. */
std::string lockFilePath (const std::u16string& name)
{
    std::string fileName = "ravix-mutex-" + toUtf8 (name);
    for (auto& c : fileName)
        if (c == '\\' || c == '/')
            c = '_';
    const char* runtimeDir = std::getenv ("XDG_RUNTIME_DIR");
    return std::string (runtimeDir != nullptr && *runtimeDir != 0 ? runtimeDir : "/tmp") + "/" + fileName;
}
} // namespace

uint32_t NamedMutex::create (const std::u16string& name)
{
    close();
    const int fd = open (lockFilePath (name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
    if (flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (fd);
        return kErrorAlreadyExists;
    }
    nativeHandle = reinterpret_cast<void*> (static_cast<intptr_t> (fd));
    held = true;
    return 0;
}

void NamedMutex::close()
{
    if (! held)
        return;
    ::close (static_cast<int> (reinterpret_cast<intptr_t> (nativeHandle)));
    nativeHandle = nullptr;
    held = false;
}

} // namespace kelva::dice::win32
