#pragma once
#include "installer/support/BWWideString.h"

#include <cstdint>

namespace bwica
{
// Creates an empty file, or empties an existing one: read and write access, no sharing,
// normal attributes. Each error is the system's error code, 0 when the step succeeded.
struct EmptyFileResult
{
    uint32_t createError = 0;
    uint32_t closeError = 0;
};

EmptyFileResult CreateEmptyFile(const brenwick::BWWString& path);
} // namespace bwica
