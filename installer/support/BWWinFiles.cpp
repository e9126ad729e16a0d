/*
 * Wraps Windows file calls so that failures come back as status values carrying the Windows error
 * code, and builds directory listing and tree removal on top of them. Both removal functions first
 * collect a directory's entries, then handle the children and try the directory itself last,
 * because Windows removes only empty ones. Each recursive call gets its own counters, from which
 * the parent builds its totals. After a failed entry they go on with its siblings and report the
 * first error noted; the tree removal has a separate status for pending deletions.
 */
#include "BWWinFiles.h"

#include "BWTextHelpers.h"

#include <cwchar>
#include <filesystem>
#include <string>

namespace brenwick
{

namespace
{

// Accepts statuses too, because they keep the Windows code unchanged. Both codes are needed:
// either the last component is absent or a directory before it.
bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Adds a separator only where one is needed. An empty directory gets none, since a leading
// backslash would turn a relative name into one at the root.
std::wstring joinPath(const std::wstring& directory, const wchar_t* name)
{
    std::wstring path = directory;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    return path + name;
}

// Directory listings contain these two names; following them would recurse into the same directory
// or climb to its parent.
bool isDotEntry(const WIN32_FIND_DATAW& entry)
{
    return std::wcscmp(entry.cFileName, L".") == 0 || std::wcscmp(entry.cFileName, L"..") == 0;
}

// A junction or a symbolic link to a directory: removing it must not touch what it points to.
bool isDirectoryLink(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void addTo(DWORD* total, DWORD part)
{
    if (total != nullptr)
        *total += part;
}

// Deletes one file of a tree; 0 or the entry's error. pendingFiles counts a deletion still pending.
BWSTATUS deleteTreeFile(const std::wstring& path, DWORD* pendingFiles)
{
    DWORD attributes = 0;
    const BWSTATUS read = BWWinGetFileOrDirAttributes(path.c_str(), attributes);
    if (read != BWSTATUS_SUCCESS)
        return isMissing(read) ? BWSTATUS_NOT_FOUND : read;
    // DeleteFileW refuses a read-only file with access denied.
    if (attributes & FILE_ATTRIBUTE_READONLY)
    {
        if (!SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
            return static_cast<uint32_t>(GetLastError());
    }
    if (!DeleteFileW(path.c_str()))
        return static_cast<uint32_t>(GetLastError());
    if (pendingFiles == nullptr)
        return BWSTATUS_SUCCESS;
    // DeleteFileW can succeed while another handle keeps the file alive, and its name then blocks
    // the removal of the directory. Opening the path again tells this apart from a finished
    // deletion.
    BWScopedFileHandle check(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (check.IsSet())
        return BWSTATUS_FAILED; // still there
    const DWORD error = GetLastError();
    // A file whose deletion is pending refuses to open: access denied on Windows, a sharing
    // violation under some compatibility layers.
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        ++*pendingFiles;
    // Other errors, usually file not found, count as deleted.
    return BWSTATUS_SUCCESS;
}

} // namespace

BWSTATUS BWWinGetFileOrDirAttributes(const wchar_t* path, DWORD& attributes)
{
    const DWORD found = GetFileAttributesW(path);
    if (found == INVALID_FILE_ATTRIBUTES)
    {
        attributes = 0;
        return static_cast<uint32_t>(GetLastError());
    }
    attributes = found;
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinSetFileOrDirAttributes(const wchar_t* path)
{
    return SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL) ? BWSTATUS_SUCCESS
                                                           : BWSTATUS(static_cast<uint32_t>(GetLastError()));
}

BWSTATUS BWWinCopyFile(const wchar_t* source, const wchar_t* target)
{
    DWORD attributes = 0;
    // A missing target is the normal case of a fresh copy. Another error ends the call before
    // anything is changed.
    const BWSTATUS read = BWWinGetFileOrDirAttributes(target, attributes);
    if (read != BWSTATUS_SUCCESS && !isMissing(read))
        return read;
    // CopyFileExW fails with access denied on a hidden or read-only target. The attributes stay
    // cleared even if the copy then fails.
    if (read == BWSTATUS_SUCCESS && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)))
    {
        const BWSTATUS reset = BWWinSetFileOrDirAttributes(target);
        if (reset != BWSTATUS_SUCCESS)
            return reset;
    }
    if (!CopyFileExW(source, target, nullptr, nullptr, nullptr, COPY_FILE_COPY_SYMLINK))
        return static_cast<uint32_t>(GetLastError());
    return BWSTATUS_SUCCESS;
}

// Recurses up to the nearest existing ancestor and creates directories on the way back: with only
// C:\a present, C:\a\b\c creates b before c. A trailing separator costs one more level, because
// the path without it counts as the parent.
BWSTATUS BWWinCreateDirectory(const wchar_t* path)
{
    const std::filesystem::path full(path);
    const std::wstring parent = full.parent_path().wstring();
    // A root is its own parent; only a shorter parent is worth creating.
    if (!parent.empty() && parent.size() < full.native().size())
    {
        DWORD attributes = 0;
        const BWSTATUS read = BWWinGetFileOrDirAttributes(parent.c_str(), attributes);
        if (isMissing(read))
        {
            const BWSTATUS created = BWWinCreateDirectory(parent.c_str());
            if (created != BWSTATUS_SUCCESS)
                return created;
        }
        else if (read != BWSTATUS_SUCCESS)
        {
            return read;
        }
    }
    if (!CreateDirectoryW(path, nullptr))
    {
        // The path itself was not tested beforehand, so a directory that is already there shows up
        // only here.
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return static_cast<uint32_t>(error);
    }
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinFindFirstFile(BWScopedFindHandle& holder, const wchar_t* pattern, WIN32_FIND_DATAW& data)
{
    // Both outputs are reset before the checks, so a failed call does not leave the previous
    // search or entry in place.
    data = WIN32_FIND_DATAW{};
    holder.Release();
    if (pattern == nullptr)
        return BWSTATUS_INVALID_PARAMETER;
    const std::wstring trimmed = Trim(pattern);
    if (trimmed.empty())
        return BWSTATUS_INVALID_PARAMETER;
    const HANDLE found = FindFirstFileW(trimmed.c_str(), &data);
    if (found == INVALID_HANDLE_VALUE)
    {
        const DWORD error = GetLastError();
        data = WIN32_FIND_DATAW{};
        // ERROR_PATH_NOT_FOUND stays an error, which tells a missing directory apart from one
        // without a match.
        return error == ERROR_FILE_NOT_FOUND ? BWSTATUS_NO_MORE_ITEMS : BWSTATUS(static_cast<uint32_t>(error));
    }
    holder.Reset(found);
    return BWSTATUS_SUCCESS;
}

// The search handle is local and ends with the call, so callers can delete what was listed without
// an open search holding on to the directory.
BWSTATUS BWWinEnumerateDirectory(const wchar_t* pattern, std::vector<WIN32_FIND_DATAW>& entries)
{
    entries.clear();
    BWScopedFindHandle find;
    WIN32_FIND_DATAW data;
    const BWSTATUS first = BWWinFindFirstFile(find, pattern, data);
    if (first == BWSTATUS_NO_MORE_ITEMS)
        return BWSTATUS_SUCCESS;
    if (first != BWSTATUS_SUCCESS)
        return first;
    do
    {
        entries.push_back(data);
    } while (FindNextFileW(find.Get(), &data));
    // FindNextFileW returns false at the end and on failure alike; only the error code tells
    // which. After a real failure the entries read so far remain in the vector.
    const DWORD error = GetLastError();
    return error == ERROR_NO_MORE_FILES ? BWSTATUS_SUCCESS : BWSTATUS(static_cast<uint32_t>(error));
}

BWSTATUS BWWinRemoveDirectoryTreeIfExists(const wchar_t* directory, DWORD* pendingFiles, DWORD* failedEntries,
                                          DWORD* directoriesNotRemoved)
{
    for (DWORD* counter : {pendingFiles, failedEntries, directoriesNotRemoved})
    {
        if (counter != nullptr)
            *counter = 0;
    }
    // Stays true while nothing but pending deletions is known to hold the tree. Without a counter
    // they are not looked for, so the special status is ruled out from the start.
    bool onlyPending = pendingFiles != nullptr;
    BWSTATUS result = BWSTATUS_SUCCESS;
    auto noteError = [&](BWSTATUS error) {
        if (result == BWSTATUS_SUCCESS)
            result = error;
    };

    const std::wstring root = directory;
    std::vector<WIN32_FIND_DATAW> entries;
    const BWSTATUS listed = BWWinEnumerateDirectory(joinPath(root, L"*").c_str(), entries);
    if (listed != BWSTATUS_SUCCESS)
        return listed;

    for (const WIN32_FIND_DATAW& entry : entries)
    {
        if (isDotEntry(entry))
            continue;
        const std::wstring path = joinPath(root, entry.cFileName);
        // Tested before the link and directory cases, so a system directory is not entered. It
        // sets the result but is not counted in failedEntries.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM)
        {
            noteError(BWSTATUS_SYSTEM_IS_OWNER);
            onlyPending = false;
            continue;
        }
        BWSTATUS entryError = BWSTATUS_SUCCESS;
        if (isDirectoryLink(entry))
        {
            // Removes the link itself; DeleteFileW does not work on links to directories.
            if (!RemoveDirectoryW(path.c_str()))
                entryError = static_cast<uint32_t>(GetLastError());
        }
        else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Counters the caller left out stay null in the recursion, so pending deletions are
            // treated alike at every depth.
            DWORD pending = 0, failed = 0, notRemoved = 0;
            const BWSTATUS sub = BWWinRemoveDirectoryTreeIfExists(path.c_str(), pendingFiles ? &pending : nullptr,
                                                                  failedEntries ? &failed : nullptr,
                                                                  directoriesNotRemoved ? &notRemoved : nullptr);
            if (sub != BWSTATUS_SUCCESS)
            {
                addTo(pendingFiles, pending);
                addTo(failedEntries, failed);
                addTo(directoriesNotRemoved, notRemoved);
                // A subtree held only by pending deletions is not noted as an error: this
                // directory then fails as not empty below and takes over the same status.
                if (sub != BWSTATUS_PENDING_FILE_DELETION)
                {
                    noteError(sub);
                    onlyPending = false;
                }
            }
            // Skips the counting below, since the recursive call has already counted its own
            // failed entries.
            continue;
        }
        else
        {
            entryError = deleteTreeFile(path, pendingFiles);
        }
        if (entryError != BWSTATUS_SUCCESS)
        {
            noteError(entryError);
            onlyPending = false;
            addTo(failedEntries, 1);
        }
    }

    // Tried even after failures, because the call cannot remove a directory that still has
    // entries.
    if (!RemoveDirectoryW(root.c_str()))
    {
        const DWORD error = GetLastError();
        if (error != 0)
        {
            // Not being empty is what pending files are expected to cause; another code is a
            // problem of its own.
            if (error != ERROR_DIR_NOT_EMPTY)
                onlyPending = false;
            noteError(static_cast<uint32_t>(error));
            addTo(directoriesNotRemoved, 1);
            // With one file still open elsewhere, the deletion counts as pending, the directory
            // fails as not empty, and that error is replaced here. Had another entry failed as
            // well, its error would have been noted first and kept.
            if (onlyPending)
                result = BWSTATUS_PENDING_FILE_DELETION;
        }
    }
    return result;
}

BWSTATUS BWWinRemoveEmptyDirectories(const wchar_t* directory, DWORD* remaining)
{
    if (remaining != nullptr)
        *remaining = 0;
    DWORD attributes = 0;
    // Other read errors are not reported here; the listing below runs into its own.
    if (isMissing(BWWinGetFileOrDirAttributes(directory, attributes)))
        return BWSTATUS_SUCCESS;

    const std::wstring root = directory;
    std::vector<WIN32_FIND_DATAW> entries;
    const BWSTATUS listed = BWWinEnumerateDirectory(joinPath(root, L"*").c_str(), entries);
    if (listed != BWSTATUS_SUCCESS)
        return listed;

    BWSTATUS result = BWSTATUS_SUCCESS;
    auto noteError = [&](BWSTATUS error) {
        if (result == BWSTATUS_SUCCESS)
            result = error;
    };
    // Cleared by whatever has to stay, so RemoveDirectoryW is tried only when the listed contents
    // are gone.
    bool removable = true;
    for (const WIN32_FIND_DATAW& entry : entries)
    {
        if (isDotEntry(entry))
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM)
        {
            noteError(BWSTATUS_SYSTEM_IS_OWNER);
            removable = false;
        }
        else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !isDirectoryLink(entry))
        {
            // A local counter is needed even if the caller passed null, since this level must know
            // whether the child stayed. For a\b\file.txt, b reports 1 and a adds itself, giving 2.
            DWORD left = 0;
            const BWSTATUS sub = BWWinRemoveEmptyDirectories(joinPath(root, entry.cFileName).c_str(), &left);
            addTo(remaining, left);
            if (left > 0)
                removable = false;
            if (sub != BWSTATUS_SUCCESS)
            {
                noteError(sub);
                removable = false;
            }
        }
        else
        {
            removable = false; // files and links stay
        }
    }

    if (!removable)
    {
        addTo(remaining, 1);
    }
    else if (!RemoveDirectoryW(root.c_str()))
    {
        const DWORD error = GetLastError();
        if (error != 0)
            noteError(static_cast<uint32_t>(error));
        addTo(remaining, 1);
    }
    return result;
}

} // namespace brenwick
