/*
 * Watches one folder, without its subfolders, through a Win32 change handle paired with a stop
 * event. waitForChange blocks on both, and signalStop releases it from another thread. After a
 * changed result, rearm has to run before the next wait, because the change handle stays signalled
 * until then. The wait must have returned before the object is destroyed, as the destructor closes
 * both handles.
 */
#include "FolderChangeNotification.h"

#include <windows.h>

#include <vector>

struct FolderChangeNotification::Handles
{
    // Each handle starts at the value its own Win32 call returns on failure, so one test covers
    // both unopened and failed.
    HANDLE change = INVALID_HANDLE_VALUE;
    HANDLE stopEvent = nullptr;
};

FolderChangeNotification::FolderChangeNotification (const juce::File& folder) : handles (std::make_unique<Handles>())
{
    // A zeroed buffer of MAX_PATH characters; a longer path is cut to fit.
    std::vector<wchar_t> path (MAX_PATH, L'\0');
    const auto limited = limitToWindowsPathLength (folder.getFullPathName());
    const wchar_t* utf16 = limited.toWideCharPointer();

    // Copies at most MAX_PATH - 1 characters, so the last element stays zero and terminates the
    // path.
    for (size_t i = 0; i < MAX_PATH - 1 && utf16[i] != L'\0'; ++i)
        path[i] = utf16[i];

    handles->change = FindFirstChangeNotificationW (path.data(), FALSE,
                                                    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME
                                                        | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    // Auto-reset and initially unset: a stop signalled before the wait begins is kept, and it ends
    // one wait only.
    handles->stopEvent = CreateEventW (nullptr, FALSE, FALSE, nullptr);
}

FolderChangeNotification::~FolderChangeNotification()
{
    if (handles->stopEvent != nullptr)
        CloseHandle (handles->stopEvent);

    if (handles->change != INVALID_HANDLE_VALUE)
        FindCloseChangeNotification (handles->change);
}

bool FolderChangeNotification::isValid() const noexcept
{
    return handles->change != INVALID_HANDLE_VALUE && handles->stopEvent != nullptr;
}

FolderChangeNotification::WaitResult FolderChangeNotification::waitForChange()
{
    if (! isValid())
        return WaitResult::failed;

    // The order sets the priority: when both are signalled the lower index wins, so the change is
    // reported first and the stop remains set for the next wait.
    const HANDLE waitHandles[2] = { handles->change, handles->stopEvent };

    for (;;)
    {
        switch (WaitForMultipleObjects (2, waitHandles, FALSE, INFINITE))
        {
            case WAIT_OBJECT_0:
                return WaitResult::changed;
            case WAIT_OBJECT_0 + 1:
                return WaitResult::stopped;
            case WAIT_FAILED:
                return WaitResult::failed;
            default:
                break; // abandoned or timed out: wait again
        }
    }
}

void FolderChangeNotification::rearm()
{
    FindNextChangeNotification (handles->change);
}

void FolderChangeNotification::signalStop()
{
    if (handles->stopEvent != nullptr)
        SetEvent (handles->stopEvent);
}
