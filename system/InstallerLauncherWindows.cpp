#include "InstallerLauncher.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace
{
bool readWhole (HANDLE file, juce::MemoryBlock& bytes)
{
    std::vector<char> buffer (65536);
    for (;;)
    {
        DWORD n = 0;
        if (! ReadFile (file, buffer.data(), (DWORD) buffer.size(), &n, nullptr))
            return false;
        if (n == 0)
            return true;
        bytes.append (buffer.data(), n);
    }
}
} // namespace

InstallerLauncher::Outcome InstallerLauncher::startWhileHeld (const std::vector<HeldFile>& files,
                                                              const std::function<bool()>& startProgram)
{
    std::vector<HANDLE> held;
    const auto release = [&held] {
        for (auto* handle : held)
            CloseHandle (handle);
    };
    for (const auto& entry : files)
    {
        // Shared for reading only: nobody can change or replace the file while it is checked and started.
        HANDLE file = CreateFileW (entry.file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
        {
            release();
            return Outcome::missing;
        }
        held.push_back (file);
        juce::MemoryBlock bytes;
        if (! readWhole (file, bytes) || ! entry.contentTrusted (bytes)
            || (entry.signatureTrusted && ! entry.signatureTrusted (file, entry.file)))
        {
            release();
            return Outcome::refused;
        }
    }
    const bool started = startProgram();
    release();
    return started ? Outcome::started : Outcome::startFailed;
}

InstallerLauncher::Outcome InstallerLauncher::start (const juce::File& installer, const ContentCheck& contentTrusted,
                                                     const SignatureCheck& signatureTrusted)
{
    return startWhileHeld ({ { installer, contentTrusted, signatureTrusted } }, [&installer] {
        const auto path = installer.getFullPathName();
        // The program's own path as its only word: no arguments.
        const auto commandLine = "\"" + path + "\"";
        const wchar_t* wide = commandLine.toWideCharPointer();
        std::vector<wchar_t> mutableCommandLine (wide, wide + wcslen (wide) + 1);
        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION process {};
        const auto folder = installer.getParentDirectory().getFullPathName();
        if (! CreateProcessW (path.toWideCharPointer(), mutableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder.toWideCharPointer(), &startup, &process))
            return false;
        CloseHandle (process.hThread);
        CloseHandle (process.hProcess);
        return true;
    });
}

bool InstallerLauncher::openThroughShell (const juce::File& program, const juce::String& arguments)
{
    const auto path = program.getFullPathName();
    const auto folder = program.getParentDirectory().getFullPathName();
    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof (info);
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
