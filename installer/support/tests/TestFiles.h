#pragma once

#include "installer/support/BWWideString.h"

#include <filesystem>
#include <string>

namespace brenwick::test
{

// A fresh, empty folder for one test, under the build's test output folder or the temporary folder.
std::filesystem::path FreshDirectory(const std::string& name);

// The path as the installer functions take it.
BWWString PathText(const std::filesystem::path& path);

void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);

} // namespace brenwick::test
