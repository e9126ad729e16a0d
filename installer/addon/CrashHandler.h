#pragma once

namespace brenwick
{

// Installs, once per process, the unhandled-exception filter that writes a full-memory dump
// named "<dumpName>_<local date and time>.dmp" into the expanded folder (created with its
// parents) through DbgHelp, loaded at run time. A second call does nothing.
void InstallCrashHandler(const wchar_t* dumpName, const wchar_t* folderTemplate);

} // namespace brenwick
