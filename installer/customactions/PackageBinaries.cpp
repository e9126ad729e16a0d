/*
 * Copies rows of an installer database's Binary table into files. ExtractBinaries finds out the
 * rights, creates the matching folder and sends each entry through one of two wrappers, which open
 * the running database or an .msi file. Both pass the open database to ExtractBinary, which looks
 * the row up, reads its stream into memory and writes the file. Each level logs a failure and
 * returns its status, and ExtractBinaries removes the folder when an entry fails.
 */
#include "PackageBinaries.h"

#include "installer/support/BWFileStream.h"
#include "installer/support/BWWinFiles.h"
#include "InstallerLog.h"
#include "MaintenanceRights.h"
#include "Paths.h"
#include "Properties.h"
#include "ResultCodes.h"
#include "TemporaryFolders.h"

#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Closes an installer handle on every way out.
class ScopedMsiHandle
{
public:
    // Zero stands for "holds nothing" and is not closed.
    explicit ScopedMsiHandle(MSIHANDLE value = 0)
        : handle(value) {}
    ~ScopedMsiHandle()
    {
        if (handle != 0)
            ::MsiCloseHandle(handle);
    }
    // A copy would close the same handle twice.
    ScopedMsiHandle(const ScopedMsiHandle&) = delete;
    ScopedMsiHandle& operator=(const ScopedMsiHandle&) = delete;
    // For installer calls that return a handle through a pointer. Use it only while the object is
    // empty, because a handle that gets overwritten here is no longer closed.
    MSIHANDLE* Out() { return &handle; }
    MSIHANDLE Get() const { return handle; }

private:
    MSIHANDLE handle;
};

// Used as the deleter of a unique_ptr, which calls it only for a non-null file, so fclose never
// gets null.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Absolute, with "." and ".." resolved.
BWSTATUS MakeCanonicalPath(const BWWString& path, BWWString& canonical)
{
    // With no buffer the call returns the size needed including the terminating zero, while the
    // second call returns the length without it. "C:\a" needs 5 and then writes 4, so a second
    // result of 5 or more means that the buffer was too small after all.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
    {
        const DWORD error = ::GetLastError();
        // An error code of 0 is replaced, as the caller would take 0 for success.
        return error != 0 ? BWSTATUS(error) : brenwick::BWSTATUS_INTERNAL_ERROR;
    }
    std::vector<wchar_t> buffer(needed);
    const DWORD written = ::GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (written == 0 || written >= needed)
    {
        const DWORD error = ::GetLastError();
        return error != 0 ? BWSTATUS(error) : brenwick::BWSTATUS_INTERNAL_ERROR;
    }
    canonical.assign(buffer.data(), written);
    return 0;
}

// "C:\x\a.exe" gives "C:\x". Both kinds of slash count, and a path without one gives an empty
// text.
BWWString ParentFolder(const BWWString& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == BWWString::npos ? BWWString{} : path.substr(0, separator);
}

// Logs an installer or Windows error in HRESULT form and returns that form.
BWSTATUS Failed(uint32_t error, const char* pattern)
{
    const BWSTATUS form = HResultForm(error);
    LogError(form, pattern, form);
    return form;
}
} // namespace

// The stream is read completely before the folder and file are created, so a missing row or a
// failed read leaves nothing new on disk. The destination is made absolute first, which also
// ensures that ParentFolder finds a separator.
BWSTATUS ExtractBinary(MsiHandle database, const BWWString& binaryId, const BWWString& destinationPassed)
{
    if (binaryId.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing binary ID.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    if (destinationPassed.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing destination path and name for file.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    BWWString destination;
    if (const BWSTATUS canonical = MakeCanonicalPath(destinationPassed, destination); canonical != 0)
    {
        const BWSTATUS form = HResultForm(canonical);
        LogError(form, "MakeCanonicalPath of '{}' failed with {}.", destinationPassed, form);
        return form;
    }

    // The ID goes to the query as a parameter, never into its text.
    ScopedMsiHandle view;
    if (const UINT opened = ::MsiDatabaseOpenViewW(database, L"SELECT `Data` FROM `Binary` WHERE `Name` = ?", view.Out());
        opened != ERROR_SUCCESS)
        return Failed(opened, "MsiDatabaseOpenView failed with {}.");
    // Record fields count from 1, and field 1 fills the single "?" of the query. An ID with a
    // quote in it therefore cannot change the statement.
    const ScopedMsiHandle parameters(::MsiCreateRecord(1));
    ::MsiRecordSetStringW(parameters.Get(), 1, binaryId.c_str());
    if (const UINT executed = ::MsiViewExecute(view.Get(), parameters.Get()); executed != ERROR_SUCCESS)
        return Failed(executed, "MsiViewExecute failed with {}.");
    ScopedMsiHandle record;
    if (const UINT fetched = ::MsiViewFetch(view.Get(), record.Out()); fetched != ERROR_SUCCESS)
        return Failed(fetched, "MsiViewFetch failed with {}.");
    if (record.Get() == 0)
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Binary with ID = '{}' not found in database.", binaryId);
        return brenwick::BWSTATUS_INVALID_PARAMETER;
    }

    DWORD size = 0;
    // Without a buffer this call only reports the stream's size, and the data is still there for
    // the second call.
    if (const UINT sized = ::MsiRecordReadStream(record.Get(), 1, nullptr, &size); sized != ERROR_SUCCESS)
        return Failed(sized, "MsiRecordReadStream failed with {} to get required buffer size.");
    std::unique_ptr<char[]> data;
    // An empty stream needs no buffer: data stays null, the write below is skipped, and an empty
    // file is created.
    if (size > 0)
    {
        // The nothrow form turns a lack of memory into a status, in line with the other failures
        // here.
        data.reset(new (std::nothrow) char[size]);
        if (!data)
        {
            LogError(brenwick::BWSTATUS_NO_MEMORY, "AllocateBuffer failed with {}.", brenwick::BWSTATUS_NO_MEMORY);
            return brenwick::BWSTATUS_NO_MEMORY;
        }
        // The call sets size to the number of bytes it delivered, and the write below is measured
        // against that number.
        if (const UINT read = ::MsiRecordReadStream(record.Get(), 1, data.get(), &size); read != ERROR_SUCCESS)
            return Failed(read, "MsiRecordReadStream failed with {}.");
    }

    // The relative destination may name subfolders, so the file's own parent is created, not just
    // the extraction folder.
    if (const BWSTATUS created = brenwick::BWWinCreateDirectory(ParentFolder(destination).c_str()); created != 0)
        return Failed(created, "BWWinCreateDirectory failed with {}.");
    const std::unique_ptr<std::FILE, FileCloser> file(
        brenwick::BWOpenFileStream(destination.c_str(), "wb", brenwick::BWShareMode::DenyWrite));
    if (!file)
    {
        const BWSTATUS status = brenwick::BWStatusFromErrno(errno);
        LogError(status, "OpenFile '{}' failed with {}.", destination, status);
        return status;
    }
    const size_t written = size > 0 ? std::fwrite(data.get(), 1, size, file.get()) : 0;
    if (written != size)
    {
        LogError(brenwick::BWSTATUS_WRITE_FILE_FAILED, "Failed to write all data. Required size = {}, written = {}",
                 static_cast<uint32_t>(size), written);
        return brenwick::BWSTATUS_WRITE_FILE_FAILED;
    }
    Log("File '{}' extracted successfully.", destination);
    return 0;
}

BWSTATUS ExtractBinaryFromActiveMsi(MsiHandle install, const BWWString& binaryId, const BWWString& destination)
{
    const ScopedMsiHandle database(::MsiGetActiveDatabase(install));
    if (database.Get() == 0)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiGetActiveDatabase failed.");
        return brenwick::BWSTATUS_FAILED;
    }
    const BWSTATUS extracted = ExtractBinary(database.Get(), binaryId, destination);
    // Only the sign is tested. ExtractBinary returns installer errors in HRESULT form, so error 5
    // arrives as 0x80070005, which is negative.
    if (static_cast<int32_t>(extracted.value) < 0)
    {
        LogError(extracted, "ExtractBinary failed with {}.", extracted);
        return extracted;
    }
    return 0;
}

// For callers that cannot reach the running database. The .msi file is opened read-only, and its
// handle is closed on return.
BWSTATUS ExtractBinaryFromMsiFile(const BWWString& msiPath, const BWWString& binaryId, const BWWString& destination)
{
    if (msiPath.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing .msi file path and name.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    ScopedMsiHandle database;
    if (::MsiOpenDatabaseW(msiPath.c_str(), MSIDBOPEN_READONLY, database.Out()) != ERROR_SUCCESS)
    {
        LogError(brenwick::BWSTATUS_FAILED, "MsiOpenDatabase failed.");
        return brenwick::BWSTATUS_FAILED;
    }
    const BWSTATUS extracted = ExtractBinary(database.Get(), binaryId, destination);
    if (static_cast<int32_t>(extracted.value) < 0)
    {
        LogError(extracted, "ExtractBinary failed with {}.", extracted);
        return extracted;
    }
    return 0;
}

BWSTATUS ExtractBinaries(MsiHandle install, const BWWString& msiPath, const BinaryList& binaries, BWWString& extractionFolder)
{
    extractionFolder.clear();
    Log("ExtractBinaries [");
    const bool deferred = IsDeferred(install);
    bool isAdmin = false;
    // A failure here returns before any folder exists, and extractionFolder is still empty.
    if (const BWSTATUS checked = CheckAdminPrivileges(install, isAdmin); static_cast<int32_t>(checked.value) < 0)
    {
        LogError(checked, "CheckAdminPrivileges failed with {}.", checked);
        return checked;
    }
    if (deferred || isAdmin)
    {
        if (const BWSTATUS created = CreateTmpAdminDir(extractionFolder); static_cast<int32_t>(created.value) < 0)
        {
            LogError(created, "CreateTmpAdminDir failed with {}.", created);
            return created;
        }
    }
    else if (const BWSTATUS created = CreateTmpStandarUserDir(extractionFolder); static_cast<int32_t>(created.value) < 0)
    {
        LogError(created, "CreateTmpStandarUserDir failed with {}.", created);
        return created;
    }

    // The first entry that fails ends the loop, and later entries are not tried.
    for (const auto& [binaryId, relativeDestination] : binaries)
    {
        const BWWString destination = JoinPath(extractionFolder, relativeDestination);
        // A deferred action has no access to the running database, so it reads the .msi file
        // instead.
        const BWSTATUS extracted = deferred ? ExtractBinaryFromMsiFile(msiPath, binaryId, destination)
                                            : ExtractBinaryFromActiveMsi(install, binaryId, destination);
        if (static_cast<int32_t>(extracted.value) < 0)
        {
            LogError(extracted, deferred ? "ExtractBinaryFromMsiFile failed with {}." : "ExtractBinaryFromActiveMsi failed with {}.",
                     extracted);
            // Takes the files of earlier entries with it, so that no partial set is left for a
            // task to use.
            RemoveDirTreeIfExists(extractionFolder);
            return extracted;
        }
    }
    Log("ExtractBinaries ]");
    return 0;
}
} // namespace bwica
