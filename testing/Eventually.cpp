/*
 * Lets tests wait for a condition or a span of time, both through one replaceable wait function,
 * with a plain sleep while none is set.
 */
#include "Eventually.h"

#include <thread>
#include <utility>

namespace
{
constexpr std::chrono::milliseconds checkInterval { 5 };

std::function<void (std::chrono::milliseconds)>& currentWait()
{
    static std::function<void (std::chrono::milliseconds)> wait;
    return wait;
}

void passTime (std::chrono::milliseconds time)
{
    if (const auto& wait = currentWait())
        wait (time);
    else
        std::this_thread::sleep_for (time);
}
} // namespace

void setEventuallyWait (std::function<void (std::chrono::milliseconds)> wait)
{
    currentWait() = std::move (wait);
}

void settle (int milliseconds)
{
    passTime (std::chrono::milliseconds (milliseconds));
}

bool eventually (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (! condition())
    {
        // The deadline is looked at only after a failed check, so the condition is tried at least
        // once, even with a timeout of zero.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        passTime (checkInterval);
    }
    return true;
}
