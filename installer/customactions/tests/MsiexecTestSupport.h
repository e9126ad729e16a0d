#pragma once
// msiexec runs of the test packages: starting msiexec and reading its verbose log, the
// library's own lines of an export and the property dump at the end.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bwica::testing
{
// An environment variable's value, empty when unset.
inline std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// msiexec with the arguments; its exit code, or the start failure with bit 30 set.
inline DWORD RunMsiexec(const std::wstring& arguments)
{
    std::wstring commandLine = L"msiexec.exe " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return GetLastError() | 0x40000000;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct MsiRun
{
    DWORD exitCode = 0;
    std::vector<std::string> log;

    // The library's lines of one export, without the export's name.
    std::vector<std::string> linesOf(const std::string& exportName) const
    {
        std::vector<std::string> lines;
        const std::string prefix = exportName + ":  ";
        for (const std::string& line : log)
        {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line.substr(prefix.size()));
        }
        return lines;
    }

    // The value of a property in the dump at the end of the log; empty when not set.
    std::string property(const std::string& name) const
    {
        const std::string prefix = "Property(S): " + name + " = ";
        std::string value;
        for (const std::string& line : log)
        {
            if (line.rfind(prefix, 0) == 0)
                value = line.substr(prefix.size());
        }
        return value;
    }
};
} // namespace bwica::testing
