#pragma once
// Registry names and rights that several Windows-only actions share.
#include <windows.h>

namespace bwica
{
// The machine's Run key, where a setup that goes on after a restart is registered.
constexpr const wchar_t* kRunKeyPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Reading a key, adding keys below it and writing its values.
constexpr REGSAM kReadWrite = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
} // namespace bwica
