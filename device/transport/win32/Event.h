#pragma once

#include <cstddef>
#include <cstdint>

namespace kelva::dice::win32
{

/** One unnamed kernel event. The raw handle is what the driver receives to signal it:
    a Windows event handle, or on POSIX an eventfd number carried in the pointer. */
class Event
{
public:
    /** Throws WindowsError ("cannot create event", last error) when the event cannot be made. */
    explicit Event (bool manualReset);
    virtual ~Event();

    Event (const Event&) = delete;
    Event& operator= (const Event&) = delete;

    void* handle() const noexcept { return nativeHandle; }
    bool isManualReset() const noexcept { return manual; }
    void set();
    void reset();

private:
    void* nativeHandle = nullptr;
    bool manual = false;
};

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

/** Outcome of waiting for one or several events. */
struct WaitResult
{
    enum Kind
    {
        signalled,
        timedOut,
        failed,
        other
    };
    Kind kind = failed;
    size_t index = 0; // the signalled event, the first in the given order when several are
};

/** WaitForMultipleObjects (any of them) / WaitForSingleObject. An auto-reset event that
    ends the wait is reset, the others are left as they are. */
WaitResult waitForAny (Event* const* events, size_t count, uint32_t timeoutMs);

inline WaitResult waitFor (Event& event, uint32_t timeoutMs)
{
    Event* const events[] = { &event };
    return waitForAny (events, 1, timeoutMs);
}

} // namespace kelva::dice::win32
