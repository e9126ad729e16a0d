/*
 * Checks that the scoped holders close what they own once, on Release or at the end of their
 * scope, and then hold the empty value of their kind: null, INVALID_HANDLE_VALUE or 0. The tests
 * create real objects, keep the raw handle aside and ask Windows about it after the holder has let
 * go.
 */
#include "installer/support/BWWinScopedHandles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <msiquery.h>

#include <string>

using namespace brenwick;

namespace
{
// The query succeeds only for a handle that is open in this process. Windows may reuse a closed
// value for a new object, so ask before anything else is opened.
bool isOpenHandle(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}
} // namespace

TEST(BWWinScopedHandles, KernelHandleIsClosedOnce)
{
    BWScopedKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE raw = event.Get();
    ASSERT_TRUE(isOpenHandle(raw));
    EXPECT_TRUE(event.Release());
    EXPECT_FALSE(isOpenHandle(raw));
    EXPECT_FALSE(event.Release()); // nothing held: no second CloseHandle
    EXPECT_EQ(nullptr, event.Get());

    BWScopedKernelHandle moved;
    {
        BWScopedKernelHandle inner(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // inner must give up the handle here. Otherwise its destructor at the end of the block
        // would close the event that moved now holds.
        moved = std::move(inner);
    }
    EXPECT_TRUE(isOpenHandle(moved.Get()));
}

TEST(BWWinScopedHandles, FileAndFindHoldersUseInvalidHandleValue)
{
    wchar_t folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, folder));
    const std::wstring path = std::wstring(folder) + L"ravix-scoped-handle.txt";
    HANDLE raw = INVALID_HANDLE_VALUE;
    {
        // Share mode 0 keeps every other open out while this handle lives, so the open further
        // down also proves that it was closed.
        BWScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file.IsSet());
        raw = file.Get();
        // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so IsSet has to
        // count that value as empty.
        BWScopedFileHandle failed(CreateFileW(L"Q:\\missing\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(failed.IsSet());
    }
    EXPECT_FALSE(isOpenHandle(raw));
    // The file was closed, so it can be opened without sharing again.
    BWScopedFileHandle again(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(again.IsSet());
    // Released first, because the file was opened without delete sharing and DeleteFileW would
    // fail.
    again.Release();
    DeleteFileW(path.c_str());

    BWScopedFindHandle find;
    WIN32_FIND_DATAW data;
    *find.Receive() = FindFirstFileW((std::wstring(folder) + L"*").c_str(), &data);
    EXPECT_TRUE(find.IsSet());
    find.Release();
    EXPECT_EQ(INVALID_HANDLE_VALUE, find.Get());
}

TEST(BWWinScopedHandles, ModuleMemoryMsiAndProcessHolders)
{
    {
        BWScopedModule module(LoadLibraryW(L"version.dll"));
        EXPECT_TRUE(module.IsSet());
        BWScopedLocalMemory memory(LocalAlloc(LPTR, 64));
        EXPECT_TRUE(memory.IsSet());
        BWScopedMsiHandle record(MsiCreateRecord(2));
        EXPECT_TRUE(record.IsSet());
        EXPECT_EQ(static_cast<UINT>(ERROR_SUCCESS), record.Release());
        EXPECT_EQ(0u, record.Get());
    }

    wchar_t self[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
    // The test program starts itself. With the list option the copy prints and exits without
    // running tests, so it starts no further copies.
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests --gtest_filter=None";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    BWScopedProcessInformation process;
    // CreateProcessW may write into the command line, hence the modifiable buffer.
    ASSERT_TRUE(CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, process.Receive()));
    WaitForSingleObject(process.Get().hProcess, 30000);
    // Both handles are copied first, because Release clears the structure they are in.
    const HANDLE processHandle = process.Get().hProcess;
    const HANDLE threadHandle = process.Get().hThread;
    process.Release();
    EXPECT_FALSE(isOpenHandle(processHandle));
    EXPECT_FALSE(isOpenHandle(threadHandle));
    EXPECT_EQ(nullptr, process.Get().hProcess);
    EXPECT_EQ(0u, process.Get().dwProcessId);
    process.Release(); // nothing left: no second close
}
