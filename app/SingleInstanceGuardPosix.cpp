#include "SingleInstanceGuard.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The framework's lock here is one file for the whole machine and it cannot reach
// the running instance. Ours: an flock on a file in the user's application-data
// folder (released by the kernel even after a crash) and a FIFO beside it through
// which a second start wakes the first.
struct SingleInstanceGuard::Impl : private juce::Timer
{
    Impl (const juce::File& dir, std::function<void()> callback) : folder (dir), onSecondStart (std::move (callback)) {}

    ~Impl() override
    {
        stopTimer();
        closeIfOpen (fifoKeepAlive);
        closeIfOpen (fifoReader);
        if (lockFd >= 0)
        {
            ::unlink (fifoPath().toRawUTF8());
            closeIfOpen (lockFd);
        }
    }

    bool acquire()
    {
        folder.createDirectory();
        lockFd = ::open (folder.getChildFile ("instance.lock").getFullPathName().toRawUTF8(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return true; // no lock possible: starting is better than refusing to

        if (::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
        {
            const bool heldByOther = errno == EWOULDBLOCK;
            closeIfOpen (lockFd);
            if (! heldByOther)
                return true;
            wakeRunningInstance();
            return false;
        }
        listen();
        return true;
    }

private:
    juce::String fifoPath() const { return folder.getChildFile ("instance.fifo").getFullPathName(); }

    static void closeIfOpen (int& fd)
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }

    void listen()
    {
        const auto path = fifoPath();
        ::unlink (path.toRawUTF8());
        if (::mkfifo (path.toRawUTF8(), 0600) != 0)
            return;
        fifoReader = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Our own writer keeps the FIFO from reporting end-of-file between second starts.
        fifoKeepAlive = ::open (path.toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifoReader >= 0)
            startTimer (200);
    }

    void wakeRunningInstance()
    {
        const int fd = ::open (fifoPath().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        [[maybe_unused]] const auto written = ::write (fd, "\n", 1);
        ::close (fd);
    }

    void timerCallback() override
    {
        char buffer[64];
        bool woken = false;
        while (::read (fifoReader, buffer, sizeof (buffer)) > 0)
            woken = true;
        if (woken && onSecondStart != nullptr)
            onSecondStart();
    }

    juce::File folder;
    std::function<void()> onSecondStart;
    int lockFd = -1;
    int fifoReader = -1;
    int fifoKeepAlive = -1;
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
