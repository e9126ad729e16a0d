/*
 * Builds Windows-style events on eventfd counters, with poll as the wait. set() raises the
 * counter, which makes the descriptor readable, and reading it brings the counter back to 0. A
 * manual-reset event is reported without a read and so stays signalled; an auto-reset event is
 * reported only to the waiter whose read succeeds.
 */
#include "Event.h"

#include "device/transport/Error.h"
#include "SystemText.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace kelva::dice::win32
{

namespace
{
int fdOf (const Event& event)
{
    return static_cast<int> (reinterpret_cast<intptr_t> (event.handle()));
}

/** Takes the signal of an auto-reset event; false when another waiter took it first. */
bool consume (int fd)
{
    uint64_t count = 0;
    return read (fd, &count, sizeof (count)) == static_cast<ssize_t> (sizeof (count));
}
} // namespace

Event::Event (bool manualReset) : manual (manualReset)
{
    // Non-blocking, so that consume() fails instead of hanging when the counter is 0, be it in
    // reset() on an unsignalled event or after another waiter's read.
    const int fd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0)
        throw WindowsError ("cannot create event", kErrorNotEnoughMemory);
    nativeHandle = reinterpret_cast<void*> (static_cast<intptr_t> (fd));
}

Event::~Event()
{
    close (fdOf (*this));
}

void Event::set()
{
    const uint64_t one = 1;
    // Repeated calls only raise the counter, and one read takes it all, so two calls before a wait
    // release one waiter of an auto-reset event, not two.
    [[maybe_unused]] const auto written = write (fdOf (*this), &one, sizeof (one));
}

void Event::reset()
{
    consume (fdOf (*this));
}

WaitResult waitForAny (Event* const* events, size_t count, uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A fixed deadline keeps the whole wait within timeoutMs although poll may be started several
    // times. It goes unused for kWaitForever.
    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);

    std::vector<pollfd> fds (count);
    for (;;)
    {
        for (size_t i = 0; i < count; ++i)
            fds[i] = { fdOf (*events[i]), POLLIN, 0 };

        int waitMs = -1;
        if (timeoutMs != kWaitForever)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now());
            waitMs = static_cast<int> (left.count() < 0 ? 0 : left.count());
        }

        const int ready = poll (fds.data(), static_cast<nfds_t> (count), waitMs);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            setLastError (kErrorInvalidParameter);
            return { WaitResult::failed, 0 };
        }
        if (ready == 0)
            return { WaitResult::timedOut, 0 };

        // The first signalled event in the given order wins, and later ones are not read. When
        // other waiters took every signal first, the outer loop polls again for the time left.
        for (size_t i = 0; i < count; ++i)
        {
            if ((fds[i].revents & POLLIN) == 0)
                continue;
            if (events[i]->isManualReset() || consume (fds[i].fd))
                return { WaitResult::signalled, i };
        }
    }
}

} // namespace kelva::dice::win32
