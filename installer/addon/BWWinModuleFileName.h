#pragma once

#include <windows.h>

#include <string>

namespace brenwick
{

// The full path of a module's file and its parts: drive, folder, file name and extension.
class BWWinModuleFileName
{
public:
    // 0, the Windows error of GetModuleFileNameW, or 0xE0010000 | the splitting error; each failure
    // is also sent to the debugger output.
    DWORD InitWithModuleHandle(HMODULE module);

    const std::wstring& Path() const { return path_; }
    const std::wstring& Drive() const { return drive_; }
    const std::wstring& Folder() const { return folder_; }
    const std::wstring& FileName() const { return fileName_; }
    const std::wstring& Extension() const { return extension_; }

private:
    DWORD InitPathComponents();

    std::wstring path_;
    std::wstring drive_;
    std::wstring folder_;
    std::wstring fileName_;
    std::wstring extension_;
};

} // namespace brenwick
