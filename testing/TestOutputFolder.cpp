/*
 * Looks the folder up in the environment on each call; a variable that is set but empty counts as
 * unset.
 */
#include "TestOutputFolder.h"

#include <cstdlib>

std::filesystem::path testOutputFolder()
{
#ifdef _WIN32
    if (const wchar_t* folder = _wgetenv (L"RAVIX_TEST_OUTPUT_DIR"); folder != nullptr && *folder != 0)
        return folder;
#else
    if (const char* folder = std::getenv ("RAVIX_TEST_OUTPUT_DIR"); folder != nullptr && *folder != 0)
        return folder;
#endif
    return std::filesystem::temp_directory_path() / "ravix-test-output";
}
