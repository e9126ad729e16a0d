/*
 * Blocks in poll on two descriptors at once, inotify for the folder and an eventfd for the stop
 * request. A reported change leaves its events unread, so rearm has to drain them before the next
 * wait, or poll would return at once for the same change.
 */
#include "FolderChangeNotification.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

struct FolderChangeNotification::Handles
{
    // -1 marks what could not be opened; the validity check and the destructor rely on it.
    int inotifyFd = -1;
    int watchDescriptor = -1;
    int stopFd = -1;
};

FolderChangeNotification::FolderChangeNotification (const juce::File& folder) : handles (std::make_unique<Handles>())
{
    // Non-blocking, so that the draining loop in rearm ends when the queue is empty instead of
    // hanging.
    handles->inotifyFd = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    handles->stopFd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

    // IN_ONLYDIR makes this fail for anything but a folder; the descriptor is then negative and
    // the wait reports failed.
    if (handles->inotifyFd >= 0)
        handles->watchDescriptor = inotify_add_watch (handles->inotifyFd, folder.getFullPathName().toRawUTF8(),
                                                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY
                                                          | IN_ATTRIB | IN_ONLYDIR);
}

FolderChangeNotification::~FolderChangeNotification()
{
    if (handles->inotifyFd >= 0)
        close (handles->inotifyFd); // also removes the watch

    if (handles->stopFd >= 0)
        close (handles->stopFd);
}

bool FolderChangeNotification::isValid() const noexcept
{
    return handles->watchDescriptor >= 0 && handles->stopFd >= 0;
}

FolderChangeNotification::WaitResult FolderChangeNotification::waitForChange()
{
    if (! isValid())
        return WaitResult::failed;

    for (;;)
    {
        pollfd fds[2] = { { handles->inotifyFd, POLLIN, 0 }, { handles->stopFd, POLLIN, 0 } };

        if (poll (fds, 2, -1) < 0)
        {
            // A signal handler interrupted the wait, which is no failure.
            if (errno == EINTR)
                continue;

            return WaitResult::failed;
        }

        // Looked at first, so a stop wins when a change is ready too.
        if ((fds[1].revents & POLLIN) != 0)
        {
            eventfd_t ignored;
            eventfd_read (handles->stopFd, &ignored); // automatic reset, as on Windows
            return WaitResult::stopped;
        }

        if ((fds[0].revents & POLLIN) != 0)
            return WaitResult::changed;

        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return WaitResult::failed;
    }
}

void FolderChangeNotification::rearm()
{
    // Drain what was reported; the next wait sees only later changes.
    alignas (inotify_event) char buffer[4096];

    while (read (handles->inotifyFd, buffer, sizeof (buffer)) > 0)
    {}
}

void FolderChangeNotification::signalStop()
{
    // The counter stays set until it is read, so a stop signalled before the wait begins still
    // ends it.
    if (handles->stopFd >= 0)
        eventfd_write (handles->stopFd, 1);
}
