#pragma once

#include "BWStatus.h"
#include "BWWinScopedHandles.h"

#include <windows.h>

#include <vector>

namespace brenwick
{

// Copies over an existing target, read-only and hidden ones included; a symbolic link is copied
// as a link. 0 or the Windows error.
BWSTATUS BWWinCopyFile(const wchar_t* source, const wchar_t* target);
// 0 and the attributes, or the Windows error with attributes 0.
BWSTATUS BWWinGetFileOrDirAttributes(const wchar_t* path, DWORD& attributes);
// Sets FILE_ATTRIBUTE_NORMAL.
BWSTATUS BWWinSetFileOrDirAttributes(const wchar_t* path);
// Creates the directory and its missing parents; an existing directory is success.
BWSTATUS BWWinCreateDirectory(const wchar_t* path);
// BWSTATUS_INVALID_PARAMETER for a blank pattern, BWSTATUS_NO_MORE_ITEMS when nothing matches.
BWSTATUS BWWinFindFirstFile(BWScopedFindHandle& holder, const wchar_t* pattern, WIN32_FIND_DATAW& data);
// All entries matching the pattern ("." and ".." included), in the system's order.
BWSTATUS BWWinEnumerateDirectory(const wchar_t* pattern, std::vector<WIN32_FIND_DATAW>& entries);
// Deletes the directory with everything in it and reports the first error. Links to directories
// (junctions, symbolic links) inside the tree are removed as links, never followed. With a
// pending counter, files whose deletion is still pending are counted, and a tree left only by
// them gives BWSTATUS_PENDING_FILE_DELETION. System entries are left alone.
BWSTATUS BWWinRemoveDirectoryTreeIfExists(const wchar_t* directory, DWORD* pendingFiles = nullptr,
                                          DWORD* failedEntries = nullptr, DWORD* directoriesNotRemoved = nullptr);
// Removes the empty directories of a tree (files are never deleted; links are not followed);
// remaining counts the directories left. A missing directory is success.
BWSTATUS BWWinRemoveEmptyDirectories(const wchar_t* directory, DWORD* remaining = nullptr);

} // namespace brenwick
