/*
 * Wraps a kernel event object and waits for one or several. Events start unsignalled, and the
 * reset mode given at creation lets Windows itself reset an auto-reset event that ends a wait. The
 * timeout is handed on unchanged, as kWaitForever has the value of INFINITE.
 */
#include "Event.h"

#include "device/transport/Error.h"
#include "SystemText.h"

#include <vector>
#include <windows.h>

namespace kelva::dice::win32
{

Event::Event (bool manualReset) : manual (manualReset)
{
    nativeHandle = CreateEventW (nullptr, manualReset ? TRUE : FALSE, FALSE, nullptr);
    if (nativeHandle == nullptr)
        throw WindowsError ("cannot create event", GetLastError());
}

Event::~Event()
{
    CloseHandle (nativeHandle);
}

void Event::set()
{
    SetEvent (nativeHandle);
}

void Event::reset()
{
    ResetEvent (nativeHandle);
}

WaitResult waitForAny (Event* const* events, size_t count, uint32_t timeoutMs)
{
    std::vector<HANDLE> handles;
    for (size_t i = 0; i < count; ++i)
        handles.push_back (events[i]->handle());

    const DWORD result = count == 1
                             ? WaitForSingleObject (handles[0], timeoutMs)
                             : WaitForMultipleObjects (static_cast<DWORD> (count), handles.data(), FALSE, timeoutMs);
    WaitResult outcome;
    // WAIT_OBJECT_0 is 0 and the handle's index is added to it: with three events, a result of 1
    // means the second, while 3 or more is no plain signal.
    if (result < WAIT_OBJECT_0 + count)
    {
        outcome.kind = WaitResult::signalled;
        outcome.index = result - WAIT_OBJECT_0;
    }
    else if (result == WAIT_TIMEOUT)
        outcome.kind = WaitResult::timedOut;
    else if (result == WAIT_FAILED)
        outcome.kind = WaitResult::failed;
    else
        outcome.kind = WaitResult::other;
    return outcome;
}

} // namespace kelva::dice::win32
