#include "NamedMutex.h"

#include "device/transport/TextConversion.h"
#include "SystemText.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

struct NamedMutex::Handle
{
    int fd;
    std::string lockPath;
};

NamedMutex::NamedMutex() = default;

NamedMutex::~NamedMutex()
{
    close();
}

uint32_t NamedMutex::create (const std::u16string& name)
{
    close();
    const std::string path = lockFilePath (name);
    for (;;)
    {
        const int fd = open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == EACCES ? kErrorAccessDenied : kErrorPathNotFound;
        if (flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close (fd);
            return kErrorAlreadyExists;
        }
        // The holder before us removes the file as it lets go: a lock on a removed file holds nothing.
        struct stat opened
        {
        }, named {};
        if (fstat (fd, &opened) == 0 && stat (path.c_str(), &named) == 0 && opened.st_ino == named.st_ino
            && opened.st_dev == named.st_dev)
        {
            handle = std::make_unique<Handle> (Handle { fd, path });
            return 0;
        }
        ::close (fd);
    }
}

void NamedMutex::close()
{
    if (handle == nullptr)
        return;
    unlink (handle->lockPath.c_str());
    ::close (handle->fd);
    handle.reset();
}

} // namespace kelva::dice::win32
