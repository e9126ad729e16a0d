// Stand-in for the task runner: takes the runner's command line
//   task <name> --cfg "<file>" --logfile "<file>" [--target "<folder>"] [--result "<file>"] -v
// and answers as the test scripted it. The script lies beside the log file:
//   fenrix-script.txt  lines "<package>.<task>.exit=<n>" and "<package>.<task>.result=<n>|none|raw:<xml>"
//                      (the result defaults to the exit code; an unscripted task exits with 0)
//   fenrix-calls.txt   one record per run: "cmdline: <command line as received>", then
//                      "argv: <each argument in brackets>", appended
// The package is named by the configuration file's line "package=<name>".
#include <windows.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

std::map<std::string, std::string> ReadKeyValues(const std::wstring& path)
{
    std::map<std::string, std::string> values;
    std::ifstream file(path.c_str());
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

void CreateFolders(const std::wstring& folder)
{
    for (size_t at = folder.find_first_of(L"\\/", 3); at != std::wstring::npos; at = folder.find_first_of(L"\\/", at + 1))
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
}
} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring task;
    std::wstring configuration;
    std::wstring logFile;
    std::wstring resultFile;
    for (int i = 1; i < argc; ++i)
    {
        const std::wstring argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"task" && hasValue)
            task = argv[++i];
        else if (argument == L"--cfg" && hasValue)
            configuration = argv[++i];
        else if (argument == L"--logfile" && hasValue)
            logFile = argv[++i];
        else if (argument == L"--result" && hasValue)
            resultFile = argv[++i];
        else if (argument == L"--target" && hasValue)
            ++i;
    }
    const std::wstring folder = FolderOf(logFile);

    {
        std::ofstream calls((folder + L"\\fenrix-calls.txt").c_str(), std::ios::app | std::ios::binary);
        calls << "cmdline: " << Narrow(GetCommandLineW()) << "\n"
              << "argv:";
        for (int i = 1; i < argc; ++i)
            calls << " [" << Narrow(argv[i]) << "]";
        calls << "\n";
    }
    {
        std::ofstream log(logFile.c_str(), std::ios::app | std::ios::binary);
        log << "task " << Narrow(task) << " for " << Narrow(configuration) << "\n";
    }

    const std::string package = ReadKeyValues(configuration)["package"];
    std::map<std::string, std::string> script = ReadKeyValues(folder + L"\\fenrix-script.txt");
    const std::string key = package + "." + Narrow(task);
    const std::string exitText = script.count(key + ".exit") != 0 ? script[key + ".exit"] : "0";
    const unsigned long exitCode = std::stoul(exitText);
    const std::string result = script.count(key + ".result") != 0 ? script[key + ".result"] : exitText;

    if (!resultFile.empty() && result != "none")
    {
        CreateFolders(FolderOf(resultFile));
        std::ofstream out(resultFile.c_str(), std::ios::binary | std::ios::trunc);
        if (result.rfind("raw:", 0) == 0)
            out << result.substr(4);
        else
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FenrixResult FormatVersionMajor=\"1\" "
                   "FormatVersionMinor=\"0\">\n  <ExitCode>"
                << result << "</ExitCode>\n</FenrixResult>\n";
    }
    return static_cast<int>(exitCode);
}
