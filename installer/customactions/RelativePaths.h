#pragma once
// Paths that parameters give relative to a folder of the setup (the extraction folder, the
// installation folder, the common temporary installer directory). They must stay inside it:
// whatever a parameter holds, nothing is written, read or started outside that folder.
#include "installer/support/BWWideString.h"

namespace bwica
{
// Turns "/" into "\", drops "." and empty pieces, and refuses (false) a rooted path, a drive
// or stream (":"), a ".." piece and a device name (CON, NUL, COM1, ...) as a piece. An empty
// value is refused too (callers report a missing value before asking); "." gives "".
bool CanonicalRelativePath(const brenwick::BWWString& value, brenwick::BWWString& canonical);

// Logs "Invalid relative path '<value>' for <what>." as an error when the value is refused.
bool CheckRelativePath(brenwick::BWWString& value, const char* what);

// Every "/" turned into "\".
brenwick::BWWString BackslashPath(brenwick::BWWString value);
} // namespace bwica
