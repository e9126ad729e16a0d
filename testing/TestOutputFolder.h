#pragma once

#include <filesystem>

// Where test programs leave what a person may want to look at (screenshots, logs, scratch
// folders): RAVIX_TEST_OUTPUT_DIR as CTest sets it (cmake/Testing.cmake), else a folder in the
// temporary folder. The folder may not exist yet.
std::filesystem::path testOutputFolder();
