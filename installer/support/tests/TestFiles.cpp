/*
 * Gives the tests an empty folder, a path in the installer's text type, and reading and writing of
 * whole files. Both file functions use binary mode, so the bytes, line ends included, come back as
 * they were written.
 */
#include "TestFiles.h"

#include "testing/TestOutputFolder.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <fstream>
#include <sstream>
#include <system_error>

namespace brenwick::test
{

std::filesystem::path FreshDirectory(const std::string& name)
{
#ifdef _WIN32
    // A folder of its own per run: under Wine, std::filesystem::remove_all would follow the
    // directory links that a test leaves behind when it fails.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "installer-support" /
                                         (name + "-" + std::to_string(GetTickCount64()) + "-" + std::to_string(GetCurrentProcessId()));
#else
    // The name is the same in every run, so the removal below is what empties the folder.
    const std::filesystem::path folder = testOutputFolder() / "installer-support" / name;
#endif
    // A failed removal is ignored, but create_directories throws, so no test starts without its
    // folder.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

BWWString PathText(const std::filesystem::path& path)
{
#ifdef _WIN32
    return path.wstring();
#else
    return path.u16string();
#endif
}

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace brenwick::test
