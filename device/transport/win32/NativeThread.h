#pragma once

#include <cstddef>
#include <cstdint>

namespace kelva::dice::win32
{

/** A kernel thread running a plain function, joined without time limit. */
class NativeThread
{
public:
    using Body = uint32_t (*) (void* argument);

    NativeThread() = default;
    ~NativeThread() { join(); }

    NativeThread (const NativeThread&) = delete;
    NativeThread& operator= (const NativeThread&) = delete;

    /** CreateThread: 0 when running, otherwise the system's error. A stack size of 0 takes the default. */
    uint32_t start (Body body, void* argument, size_t stackSize);

    /** Waits for the thread to end and closes it; nothing when none runs. */
    void join();

    bool isRunning() const noexcept { return started; }

private:
    void* nativeHandle = nullptr;
    bool started = false;
};

} // namespace kelva::dice::win32
