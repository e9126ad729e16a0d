/*
 * Joins two path parts by looking just at the characters where they meet: "C:\a" and "b" give
 * "C:\a\b", but "C:" and "b" give "C:b".
 */
#include "Paths.h"

namespace bwica
{
brenwick::BWWString JoinPath(const brenwick::BWWString& first, const brenwick::BWWString& second)
{
    const auto isSeparator = [](brenwick::BWWChar c) { return c == '\\' || c == '/'; };
    const bool firstEndsOpen = first.empty() || isSeparator(first.back()) || first.back() == ':';
    const bool secondStartsWithSeparator = !second.empty() && isSeparator(second.front());
    if (firstEndsOpen || secondStartsWithSeparator)
        return first + second;
    return first + brenwick::BWWChar('\\') + second;
}
} // namespace bwica
