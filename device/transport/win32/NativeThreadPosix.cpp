#include "NativeThread.h"

#include "SystemText.h"

#include <pthread.h>

namespace kelva::dice::win32
{

namespace
{
struct Start
{
    NativeThread::Body body;
    void* argument;
};

void* run (void* parameter)
{
    const Start start = *static_cast<Start*> (parameter);
    delete static_cast<Start*> (parameter);
    start.body (start.argument);
    return nullptr;
}
} // namespace

uint32_t NativeThread::start (Body body, void* argument, size_t /*stackSize*/)
{
    // Windows commits the requested size and reserves the program's default stack behind it;
    // a POSIX thread of the default size gives the same headroom.
    auto* parameter = new Start { body, argument };
    auto* thread = new pthread_t;
    if (pthread_create (thread, nullptr, run, parameter) != 0)
    {
        delete parameter;
        delete thread;
        return kErrorNotEnoughMemory;
    }
    nativeHandle = thread;
    started = true;
    return 0;
}

void NativeThread::join()
{
    if (! started)
        return;
    auto* thread = static_cast<pthread_t*> (nativeHandle);
    pthread_join (*thread, nullptr);
    delete thread;
    nativeHandle = nullptr;
    started = false;
}

} // namespace kelva::dice::win32
