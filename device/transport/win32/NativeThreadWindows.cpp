/*
 * Runs a plain function on a Windows thread that join() waits for and closes.
 */
#include "NativeThread.h"

#include <windows.h>

namespace kelva::dice::win32
{

namespace
{
struct Start
{
    NativeThread::Body body;
    void* argument;
};

DWORD WINAPI run (LPVOID parameter)
{
    const Start start = *static_cast<Start*> (parameter);
    delete static_cast<Start*> (parameter);
    return start.body (start.argument);
}
} // namespace

uint32_t NativeThread::start (Body body, void* argument, size_t stackSize)
{
    // On the heap, since start() may return before the new thread reads it. run() copies and frees
    // it.
    auto* parameter = new Start { body, argument };
    HANDLE handle = CreateThread (nullptr, stackSize, run, parameter, 0, nullptr);
    if (handle == nullptr)
    {
        const DWORD error = GetLastError();
        // No thread exists to free the block, and the error was saved first because later calls
        // may overwrite it.
        delete parameter;
        return error;
    }
    nativeHandle = handle;
    started = true;
    return 0;
}

void NativeThread::join()
{
    if (! started)
        return;
    WaitForSingleObject (nativeHandle, INFINITE);
    CloseHandle (nativeHandle);
    nativeHandle = nullptr;
    started = false;
}

} // namespace kelva::dice::win32
