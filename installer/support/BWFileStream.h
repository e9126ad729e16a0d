#pragma once

#include "BWWideString.h"

#include <cstdio>

namespace brenwick
{

// Sharing restriction of a file opened for writing.
enum class BWShareMode
{
    DenyReadWrite = 0,
    DenyWrite = 1,
    DenyRead = 2,
    DenyNone = 3
};

// Opens a C runtime stream on a UTF-16 path; nullptr with errno set on failure.
std::FILE* BWOpenFileStream(const BWWChar* path, const char* mode, BWShareMode share);

} // namespace brenwick
