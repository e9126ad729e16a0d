#include "SingleInstanceGuard.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstdlib>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The framework's lock here is one file for the whole machine and it cannot reach
// the running instance. Ours: an flock on a file in the user's application-data
// folder (released by the kernel even after a crash) and a FIFO beside it through
// which a second start wakes the first. The same lock is also taken in the user's runtime
// folder, so that an instance that cannot open the first is still refused while another runs,
// whichever of the two places each of them could use. The message loop watches the FIFOs, so
// that waiting for a second start costs nothing.
struct SingleInstanceGuard::Impl
{
    Impl (const juce::File& dir, std::function<void()> callback) : onSecondStart (std::move (callback))
    {
        places.push_back ({ dir.getChildFile ("instance.lock"), dir.getChildFile ("instance.fifo") });
        // Named after the usual folder: instances of one user share it, separate homes do not.
        const auto name = "ravix-instance-" + juce::String::toHexString (dir.getFullPathName().hashCode64());
        const auto runtime = runtimeFolder();
        places.push_back ({ runtime.getChildFile (name + ".lock"), runtime.getChildFile (name + ".fifo") });
    }

    ~Impl()
    {
        for (auto& place : places)
        {
            if (place.fifoReader >= 0)
                juce::LinuxEventLoop::unregisterFdCallback (place.fifoReader);
            closeIfOpen (place.fifoKeepAlive);
            closeIfOpen (place.fifoReader);
            if (place.lockFd >= 0)
            {
                ::unlink (place.fifo.getFullPathName().toRawUTF8());
                closeIfOpen (place.lockFd);
            }
        }
    }

    bool acquire()
    {
        bool anyLock = false;
        for (auto& place : places)
        {
            place.lock.getParentDirectory().createDirectory();
            place.lockFd = openLock (place.lock);
            if (place.lockFd < 0)
                continue;
            if (::flock (place.lockFd, LOCK_EX | LOCK_NB) != 0)
            {
                const bool heldByOther = errno == EWOULDBLOCK;
                closeIfOpen (place.lockFd);
                if (! heldByOther)
                    continue;
                wakeRunningInstance (place.fifo);
                releaseAll();
                return false;
            }
            anyLock = true;
        }
        if (! anyLock)
            juce::Logger::writeToLog ("No single-instance lock could be taken; starting unguarded");
        for (auto& place : places)
            if (place.lockFd >= 0)
                listen (place);
        for (auto& place : places)
            if (place.fifoReader >= 0)
                juce::LinuxEventLoop::registerFdCallback (place.fifoReader, [this] (int) { readWakes(); });
        return true;
    }

private:
    struct Place
    {
        juce::File lock, fifo;
        int lockFd = -1;
        int fifoReader = -1;
        int fifoKeepAlive = -1;
    };

    // XDG_RUNTIME_DIR is the user's own; without it, a folder of ours in the temporary folder.
    static juce::File runtimeFolder()
    {
        if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
            return juce::File (runtime);
        return juce::File ("/tmp").getChildFile ("ravix-" + juce::String ((int) ::getuid()));
    }

    // The lock file, made when missing. Where it cannot be written (a home on a file system
    // mounted read-only) the file an earlier run left is locked all the same, opened for reading;
    // where there is none and none can be made, the folder itself: flock takes any of them.
    static int openLock (const juce::File& lock)
    {
        const auto path = lock.getFullPathName();
        int fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 && errno != ENOENT && errno != ENOTDIR)
        {
            fd = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT)
                fd = ::open (lock.getParentDirectory().getFullPathName().toRawUTF8(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        return fd;
    }

    static void closeIfOpen (int& fd)
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }

    void releaseAll()
    {
        for (auto& place : places)
            closeIfOpen (place.lockFd);
    }

    static void listen (Place& place)
    {
        const auto path = place.fifo.getFullPathName();
        ::unlink (path.toRawUTF8());
        if (::mkfifo (path.toRawUTF8(), 0600) != 0)
            return;
        place.fifoReader = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Our own writer keeps the FIFO from reporting end-of-file between second starts.
        place.fifoKeepAlive = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }

    static void wakeRunningInstance (const juce::File& fifo)
    {
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        [[maybe_unused]] const auto written = ::write (fd, "\n", 1);
        ::close (fd);
    }

    void readWakes()
    {
        char buffer[64];
        bool woken = false;
        for (auto& place : places)
            while (place.fifoReader >= 0 && ::read (place.fifoReader, buffer, sizeof (buffer)) > 0)
                woken = true;
        if (woken && onSecondStart != nullptr)
            onSecondStart();
    }

    std::function<void()> onSecondStart;
    std::vector<Place> places;
};

SingleInstanceGuard::SingleInstanceGuard (const juce::File& folder, std::function<void()> onSecondStart)
    : impl (std::make_unique<Impl> (folder, std::move (onSecondStart)))
{}

SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::acquire()
{
    return impl->acquire();
}

bool SingleInstanceGuard::frameworkHandlesSecondStarts()
{
    return false;
}
