#pragma once
#include "installer/support/BWWideString.h"

namespace bwica
{
// Joins with one backslash, unless the first part is empty or ends in "\", "/" or ":" or the
// second begins with "\" or "/".
brenwick::BWWString JoinPath(const brenwick::BWWString& first, const brenwick::BWWString& second);
} // namespace bwica
