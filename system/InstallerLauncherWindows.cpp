#include "InstallerLauncher.h"

#include <windows.h>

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

InstallerLauncher::Outcome InstallerLauncher::start (const juce::File& installer, const ContentCheck& contentTrusted,
                                                     const SignatureCheck& signatureTrusted)
{
    const auto path = installer.getFullPathName();
    // Shared for reading only: nobody can change or replace the file while it is checked and started.
    HANDLE file = CreateFileW (path.toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Outcome::missing;

    juce::MemoryBlock bytes;
    auto outcome = Outcome::refused;
    if (readWhole (file, bytes) && contentTrusted (bytes) && signatureTrusted (file, installer))
    {
        // The program's own path as its only word: no arguments.
        const auto commandLine = "\"" + path + "\"";
        const wchar_t* wide = commandLine.toWideCharPointer();
        std::vector<wchar_t> mutableCommandLine (wide, wide + wcslen (wide) + 1);
        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION process {};
        const auto folder = installer.getParentDirectory().getFullPathName();
        if (CreateProcessW (path.toWideCharPointer(), mutableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.toWideCharPointer(), &startup, &process))
        {
            CloseHandle (process.hThread);
            CloseHandle (process.hProcess);
            outcome = Outcome::started;
        }
        else
        {
            outcome = Outcome::startFailed;
        }
    }
    CloseHandle (file);
    return outcome;
}

juce::StringArray InstallerLauncher::getRecordedStarts()
{
    return {};
}

void InstallerLauncher::clearRecordedStarts()
{}
