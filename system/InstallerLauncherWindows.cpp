/*
 * Supplies the Windows side: opening, reading and closing held files, and launching through the
 * shell. start passes its launch to startWhileHeld as a function, so the shell call runs only
 * after the checks and while the file is still open. No starts are recorded here.
 */
#include "InstallerLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

void* InstallerLauncher::openHeld (const juce::File& file)
{
    // Shared for reading only: nobody can change or replace the file while it is checked and started.
    HANDLE handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed CreateFileW returns INVALID_HANDLE_VALUE, which is not null, so it is turned into
    // the null that startWhileHeld tests for.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool InstallerLauncher::readHeld (void* heldFile, juce::MemoryBlock& bytes)
{
    std::vector<char> buffer (65536);
    for (;;)
    {
        DWORD n = 0;
        if (! ReadFile (heldFile, buffer.data(), (DWORD) buffer.size(), &n, nullptr))
            return false;
        // A successful read of 0 bytes marks the end of the file.
        if (n == 0)
            return true;
        bytes.append (buffer.data(), n);
    }
}

void InstallerLauncher::closeHeld (void* heldFile)
{
    CloseHandle (heldFile);
}

InstallerLauncher::Outcome InstallerLauncher::start (const juce::File& installer, const ContentCheck& contentTrusted,
                                                     const SignatureCheck& signatureTrusted)
{
    return startWhileHeld ({ { installer, contentTrusted, signatureTrusted } }, [&installer] {
        // Through the shell, as Explorer would: an installer that needs administrator rights (its
        // manifest, or Windows' installer detection) gets the elevation prompt, which a plain
        // process start refuses with ERROR_ELEVATION_REQUIRED.
        const auto path = installer.getFullPathName();
        // The structure below holds bare pointers into path and folder, so both need to live until
        // the call returns.
        const auto folder = installer.getParentDirectory().getFullPathName();
        SHELLEXECUTEINFOW info {};
        info.cbSize = sizeof (info);
        // NOCLOSEPROCESS hands back the process handle tested below. NOASYNC keeps the call from
        // returning before the launch is complete, so the file is not released too early.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = path.toWideCharPointer();
        info.lpParameters = nullptr;
        info.lpDirectory = folder.toWideCharPointer();
        info.nShow = SW_SHOWNORMAL;
        if (ShellExecuteExW (&info) == FALSE || info.hProcess == nullptr)
            return false;
        // Closes only this handle; the installer keeps running.
        CloseHandle (info.hProcess);
        return true;
    });
}

bool InstallerLauncher::openThroughShell (const juce::File& program, const juce::String& arguments)
{
    const auto path = program.getFullPathName();
    const auto folder = program.getParentDirectory().getFullPathName();
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof (info);
    // No process handle is requested, so the shell's own success decides the result.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.toWideCharPointer();
    info.lpParameters = arguments.toWideCharPointer();
    info.lpDirectory = folder.toWideCharPointer();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW (&info) != FALSE;
}

juce::StringArray InstallerLauncher::getRecordedStarts()
{
    return {};
}

void InstallerLauncher::clearRecordedStarts()
{}
