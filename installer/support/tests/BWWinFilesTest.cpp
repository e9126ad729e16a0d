/*
 * Exercises the Windows file helpers on real directories: copying, creating a chain of folders,
 * searching, and removing trees. Each test works in a fresh directory of its own and checks both
 * the returned status and what is left on disk. Two helpers set up the harder situations, a
 * directory link and a file held open during removal. Where the file system cannot produce such a
 * situation, the test skips itself, since the expected statuses would not apply.
 */
#include "installer/support/BWWinFiles.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace brenwick;
namespace fs = std::filesystem;

namespace
{

std::wstring text(const fs::path& path)
{
    return path.wstring();
}

std::vector<std::wstring> names(const std::vector<WIN32_FIND_DATAW>& entries)
{
    std::vector<std::wstring> result;
    for (const auto& entry : entries)
        result.push_back(entry.cFileName);
    return result;
}

// A junction where the system has them; under Wine, whose file system has none, a Unix symbolic
// link, which Wine shows as a directory reparse point.
bool makeDirectoryLink(const fs::path& link, const fs::path& target)
{
    // A reparse point can only be set on an existing directory, so an empty one is made first.
    CreateDirectoryW(text(link).c_str(), nullptr);
    // Backup semantics are required to open a directory at all, and the reparse flag opens the
    // directory itself and not what it may point to.
    HANDLE handle = CreateFileW(text(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
    {
        const std::wstring substitute = L"\\??\\" + text(target);
        // Eight bytes hold the tag, data length and a reserved word, eight more hold the four name
        // offsets and lengths, and the path follows. The two extra characters are the terminators
        // of the substitute name and of the empty print name.
        std::vector<BYTE> data(8 + 8 + (substitute.size() + 2) * sizeof(wchar_t), 0);
        auto* words = reinterpret_cast<WORD*>(data.data());
        *reinterpret_cast<DWORD*>(data.data()) = IO_REPARSE_TAG_MOUNT_POINT;
        // The length excludes the first eight bytes. For a substitute of 8 characters the buffer
        // has 8 + 8 + 20 = 36 bytes, so 28 is stored here, the name length is 16 and the print
        // name starts at offset 18.
        words[2] = static_cast<WORD>(data.size() - 8); // data length
        words[4] = 0; // substitute offset
        words[5] = static_cast<WORD>(substitute.size() * sizeof(wchar_t)); // substitute length
        words[6] = static_cast<WORD>(words[5] + sizeof(wchar_t)); // print name offset
        words[7] = 0; // print name length
        // Only the characters are copied; the terminators are already there from the zero-filled
        // vector.
        std::memcpy(data.data() + 16, substitute.c_str(), words[5]);
        DWORD returned = 0;
        const BOOL made = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()),
                                          nullptr, 0, &returned, nullptr);
        CloseHandle(handle);
        if (made)
            return true;
    }
    // No junction could be made, so the placeholder directory has to go: the link created below
    // needs its name.
    RemoveDirectoryW(text(link).c_str());

    using UnixName = char*(CDECL*)(const wchar_t*);
    // Only Wine's kernel32 exports this function, so on Windows the lookup gives null and the
    // helper reports that it cannot make a link.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr)
        return false;
    char* linkName = unixName(text(link).c_str());
    char* targetName = unixName(text(target).c_str());
    std::string command = std::string("/bin/ln -sn \"") + targetName + "\" \"" + linkName + "\"";
    // Wine allocates these strings on the process heap, so they are released there, and only after
    // the command has copied them.
    HeapFree(GetProcessHeap(), 0, linkName);
    HeapFree(GetProcessHeap(), 0, targetName);
    std::wstring wideCommand(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, which is why it gets the string's own buffer
    // and not a constant pointer.
    if (!CreateProcessW(L"Z:\\bin\\ln", &wideCommand[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Wine's handle of a Unix process may end before the process does: wait for the link itself.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW(text(link).c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE)
        {
            FindClose(find);
            // FindFirstFileW describes the link's own entry, so the attribute tells a real link
            // from a plain directory.
            return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        }
        // A hundred attempts 50 ms apart give the link about five seconds to appear.
        Sleep(50);
    }
    return false;
}

} // namespace

TEST(BWWinFiles, CopyReplacesProtectedTargets)
{
    const fs::path folder = test::FreshDirectory("files-copy");
    test::WriteFile(folder / "source.txt", "new");
    test::WriteFile(folder / "target.txt", "old");
    // A plain CopyFileW onto a read-only file fails with access denied, so a status of 0 shows
    // that the helper deals with the attribute first.
    SetFileAttributesW(text(folder / "target.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0u, BWWinCopyFile(text(folder / "source.txt").c_str(), text(folder / "target.txt").c_str()));
    EXPECT_EQ("new", test::ReadFile(folder / "target.txt"));
    EXPECT_EQ(0u, BWWinCopyFile(text(folder / "source.txt").c_str(), text(folder / "fresh.txt").c_str()));
    // Copying does not create a missing parent folder; the system error comes back unchanged.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_PATH_NOT_FOUND),
              BWWinCopyFile(text(folder / "source.txt").c_str(), text(folder / "missing" / "x.txt").c_str()));

    // A nonzero start value shows that a failed query sets the output to 0, so callers must look
    // at the status and not at the attributes.
    DWORD attributes = 7;
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND),
              BWWinGetFileOrDirAttributes(text(folder / "nothing").c_str(), attributes));
    EXPECT_EQ(0u, attributes);
}

TEST(BWWinFiles, CreateDirectoryMakesTheWholeChain)
{
    const fs::path folder = test::FreshDirectory("files-create");
    const fs::path deep = folder / "x" / "y" / "z";
    EXPECT_EQ(0u, BWWinCreateDirectory(text(deep).c_str()));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(0u, BWWinCreateDirectory(text(deep).c_str())); // existing
    test::WriteFile(folder / "file", "");
    // A file stands where a folder is needed, so the chain cannot continue below it.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_PATH_NOT_FOUND), BWWinCreateDirectory(text(folder / "file" / "sub").c_str()));
    // A drive that does not exist ends instead of recursing forever.
    EXPECT_NE(0u, BWWinCreateDirectory(L"Q:\\ravix\\nowhere"));
}

TEST(BWWinFiles, FindAndEnumerate)
{
    const fs::path folder = test::FreshDirectory("files-find");
    BWScopedFindHandle find;
    WIN32_FIND_DATAW data;
    EXPECT_EQ(BWSTATUS_INVALID_PARAMETER, BWWinFindFirstFile(find, L"  \t ", data));
    EXPECT_EQ(BWSTATUS_INVALID_PARAMETER, BWWinFindFirstFile(find, nullptr, data));
    // A valid pattern without a match gives its own status and leaves the handle empty, so there
    // is nothing to close.
    EXPECT_EQ(BWSTATUS_NO_MORE_ITEMS, BWWinFindFirstFile(find, text(folder / "*.none").c_str(), data));
    EXPECT_FALSE(find.IsSet());

    std::vector<WIN32_FIND_DATAW> entries;
    EXPECT_EQ(0u, BWWinEnumerateDirectory(text(folder / "*").c_str(), entries));
    // The "." and ".." entries are not filtered out; a caller that walks down the tree must skip
    // them itself.
    EXPECT_EQ((std::vector<std::wstring>{L".", L".."}), names(entries));
    test::WriteFile(folder / "a.txt", "");
    // Blanks around the pattern are ignored. The list still held two entries from the previous
    // call, so finding just a.txt shows that each call starts it afresh.
    EXPECT_EQ(0u, BWWinEnumerateDirectory((L" " + text(folder / "*.txt") + L" ").c_str(), entries));
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), names(entries));
    // Unlike the single search above, enumeration treats "no match" as success with an empty list.
    EXPECT_EQ(0u, BWWinEnumerateDirectory(text(folder / "*.none").c_str(), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(BWWinFiles, RemoveTreeDeletesReadOnlyFilesAndSubdirectories)
{
    const fs::path folder = test::FreshDirectory("files-tree");
    const fs::path tree = folder / "tree";
    fs::create_directories(tree / "a" / "b");
    test::WriteFile(tree / "a" / "b" / "locked.txt", "x");
    test::WriteFile(tree / "top.txt", "x");
    SetFileAttributesW(text(tree / "a" / "b" / "locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // The counters start at 9 so that a sum of 0 proves the call wrote all three.
    DWORD pending = 9, failed = 9, notRemoved = 9;
    EXPECT_EQ(0u, BWWinRemoveDirectoryTreeIfExists(text(tree).c_str(), &pending, &failed, &notRemoved));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(0u, pending + failed + notRemoved);
    EXPECT_EQ(static_cast<uint32_t>(ERROR_PATH_NOT_FOUND),
              BWWinRemoveDirectoryTreeIfExists(text(tree).c_str())); // callers check existence first
}

TEST(BWWinFiles, RemoveTreeLeavesSystemFiles)
{
    const fs::path tree = test::FreshDirectory("files-system") / "tree";
    fs::create_directories(tree / "sub");
    test::WriteFile(tree / "sub" / "system.dat", "x");
    test::WriteFile(tree / "other.txt", "x");
    SetFileAttributesW(text(tree / "sub" / "system.dat").c_str(), FILE_ATTRIBUTE_SYSTEM);
    if (!(GetFileAttributesW(text(tree / "sub" / "system.dat").c_str()) & FILE_ATTRIBUTE_SYSTEM))
        GTEST_SKIP() << "this file system does not keep the system attribute";
    // One system file does not stop the removal: it stays, with the folders leading to it, while
    // other.txt is still deleted and the status reports why the tree remains.
    EXPECT_EQ(BWSTATUS_SYSTEM_IS_OWNER, BWWinRemoveDirectoryTreeIfExists(text(tree).c_str()));
    EXPECT_TRUE(fs::exists(tree / "sub" / "system.dat"));
    EXPECT_FALSE(fs::exists(tree / "other.txt"));
}

namespace
{
// A tree whose file stays open for reading and writing, with delete sharing, while the tree is
// removed: its deletion stays pending until the holder closes it.
struct HeldTree
{
    explicit HeldTree(const std::string& name)
        : tree(test::FreshDirectory(name) / "tree")
    {
        fs::create_directories(tree / "held");
        test::WriteFile(tree / "held" / "open.txt", "x");
        // Delete sharing lets the deletion be accepted while this handle is open; without it, the
        // attempt would fail with a sharing violation and nothing would be pending.
        holder = CreateFileW(text(tree / "held" / "open.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~HeldTree() { close(); }
    // May be called more than once: resetting the handle keeps the destructor from closing it
    // again after a test has closed it early.
    void close()
    {
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
        holder = INVALID_HANDLE_VALUE;
    }
    fs::path tree;
    HANDLE holder = INVALID_HANDLE_VALUE;
};
} // namespace

TEST(BWWinFiles, RemoveTreeWithAFileHeldOpenReportsPendingDeletion)
{
    HeldTree held("files-pending");
    ASSERT_NE(INVALID_HANDLE_VALUE, held.holder);
    DWORD pending = 0, failed = 0, notRemoved = 0;
    const BWSTATUS status = BWWinRemoveDirectoryTreeIfExists(text(held.tree).c_str(), &pending, &failed, &notRemoved);
    if (status == BWSTATUS_SUCCESS)
        GTEST_SKIP() << "this file system deletes open files at once";
    EXPECT_EQ(BWSTATUS_PENDING_FILE_DELETION, status);
    EXPECT_EQ(1u, pending);
    EXPECT_EQ(0u, failed);
    EXPECT_EQ(2u, notRemoved); // the file's folder and the tree itself

    DWORD remaining = 9;
    // Folders that cannot be removed are not an error here. The status stays 0 and only the count
    // tells the caller that something is left.
    EXPECT_EQ(0u, BWWinRemoveEmptyDirectories(text(held.tree).c_str(), &remaining));
    EXPECT_EQ(2u, remaining); // still held
    // Closing the last handle completes the pending deletion, which empties the "held" folder. The
    // next call can then remove it and afterwards its parent.
    held.close();
    EXPECT_EQ(0u, BWWinRemoveEmptyDirectories(text(held.tree).c_str(), &remaining));
    EXPECT_EQ(0u, remaining);
    EXPECT_FALSE(fs::exists(held.tree));
}

TEST(BWWinFiles, RemoveTreeWithoutPendingCounterReportsTheFolderNotEmpty)
{
    HeldTree held("files-pending-uncounted");
    ASSERT_NE(INVALID_HANDLE_VALUE, held.holder);
    DWORD failed = 0, notRemoved = 0;
    // The null pointer is the point of this test: without a place to count pending deletions, the
    // same situation comes back as ERROR_DIR_NOT_EMPTY and not as BWSTATUS_PENDING_FILE_DELETION.
    const BWSTATUS status = BWWinRemoveDirectoryTreeIfExists(text(held.tree).c_str(), nullptr, &failed, &notRemoved);
    if (status == BWSTATUS_SUCCESS)
        GTEST_SKIP() << "this file system deletes open files at once";
    EXPECT_EQ(static_cast<uint32_t>(ERROR_DIR_NOT_EMPTY), status);
    EXPECT_EQ(0u, failed);
    EXPECT_EQ(2u, notRemoved);
}

TEST(BWWinFiles, RemoveTreeRemovesADirectoryLinkWithoutFollowingIt)
{
    const fs::path folder = test::FreshDirectory("files-link");
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    test::WriteFile(outside / "keep.txt", "precious");
    const fs::path tree = folder / "tree";
    fs::create_directories(tree);
    if (!makeDirectoryLink(tree / "link", outside))
        GTEST_SKIP() << "no way to make a directory link here";

    DWORD remaining = 9;
    // This must run before the full removal, which may take the link away. The link is neither
    // followed nor treated as an empty directory.
    EXPECT_EQ(0u, BWWinRemoveEmptyDirectories(text(tree).c_str(), &remaining));
    EXPECT_EQ(1u, remaining); // the link stays, so the tree does too

    const BWSTATUS status = BWWinRemoveDirectoryTreeIfExists(text(tree).c_str());
    // The essential check, valid on every system: the file behind the link still has its content.
    EXPECT_EQ("precious", test::ReadFile(outside / "keep.txt"));
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW(text(tree / "link").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE)
    {
        // Wine reports success for RemoveDirectoryW on a Unix link yet keeps it; Windows removes a
        // junction itself. Either way nothing behind the link was touched.
        FindClose(find);
        EXPECT_EQ(static_cast<uint32_t>(ERROR_DIR_NOT_EMPTY), status);
    }
    else
    {
        EXPECT_EQ(0u, status);
        // Invalid attributes mean that the path no longer exists, so the tree went together with
        // its link.
        EXPECT_EQ(static_cast<DWORD>(INVALID_FILE_ATTRIBUTES), GetFileAttributesW(text(tree).c_str()));
    }
}

TEST(BWWinFiles, RemoveEmptyDirectoriesKeepsThePathToAFile)
{
    const fs::path folder = test::FreshDirectory("files-empty");
    DWORD remaining = 9;
    // A missing directory counts as success with nothing remaining, whereas the full tree removal
    // reports ERROR_PATH_NOT_FOUND for it.
    EXPECT_EQ(0u, BWWinRemoveEmptyDirectories(text(folder / "missing").c_str(), &remaining));
    EXPECT_EQ(0u, remaining);

    const fs::path tree = folder / "tree";
    fs::create_directories(tree / "a" / "b");
    fs::create_directories(tree / "empty" / "deeper");
    test::WriteFile(tree / "a" / "b" / "file.txt", "x");
    // Removal works from the bottom up: "deeper" goes first, which makes "empty" removable. The
    // file keeps b, and b in turn keeps a and the tree.
    EXPECT_EQ(0u, BWWinRemoveEmptyDirectories(text(tree).c_str(), &remaining));
    EXPECT_EQ(3u, remaining); // tree, a and b
    EXPECT_FALSE(fs::exists(tree / "empty"));
    EXPECT_TRUE(fs::exists(tree / "a" / "b" / "file.txt"));
}
