/*
 * Rewrites a relative path into one backslash form, or refuses it when a piece could lead out of
 * the base folder or name a device. CheckRelativePath hands its value to CanonicalRelativePath,
 * which unifies the separators first and then tests piece by piece. All of it works on the text
 * alone, without a look at the disk.
 */
#include "RelativePaths.h"

#include "installer/support/BWStatus.h"
#include "InstallerLog.h"

#include <vector>

using brenwick::BWWChar;
using brenwick::BWWString;

namespace bwica
{
namespace
{
BWWChar Upper(BWWChar c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<BWWChar>(c - 'a' + 'A') : c;
}

// The stem alone decides: "com1.txt" is cut to "com1", upper-cased to "COM1" and matched by its
// prefix and digit, so an extension does not hide a device.
bool IsDeviceName(const BWWString& piece)
{
    // Windows takes the name before the first dot, with trailing blanks ignored.
    BWWString stem = piece.substr(0, piece.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    BWWString name;
    for (const BWWChar c : stem)
        name += Upper(c);
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kNames)
    {
        BWWString wide;
        for (const char* c = device; *c != '\0'; ++c)
            wide += static_cast<BWWChar>(*c);
        if (name == wide)
            return true;
    }
    const bool numbered = name.size() == 4 && name[3] >= '0' && name[3] <= '9';
    const BWWString prefix = name.substr(0, 3);
    return numbered && (prefix == BWWString{'C', 'O', 'M'} || prefix == BWWString{'L', 'P', 'T'});
}
} // namespace

BWWString BackslashPath(BWWString value)
{
    for (BWWChar& c : value)
    {
        if (c == '/')
            c = '\\';
    }
    return value;
}

bool CanonicalRelativePath(const BWWString& value, BWWString& canonical)
{
    const BWWString path = BackslashPath(value);
    if (path.empty() || path.front() == '\\' || path.find(':') != BWWString::npos)
        return false;
    std::vector<BWWString> pieces;
    size_t start = 0;
    // A missing separator is capped to path.size(), which ends the last piece and moves start past
    // the end. "a/./b//c" yields "a", ".", "b", "" and "c", and comes out as "a\b\c".
    while (start <= path.size())
    {
        const size_t end = std::min(path.find('\\', start), path.size());
        BWWString piece = path.substr(start, end - start);
        start = end + 1;
        // Windows drops trailing dots and blanks of a piece, so "..." and ". ." name the parent too.
        BWWString trimmed = piece;
        while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' '))
            trimmed.pop_back();
        if (trimmed.empty())
        {
            if (piece.find('.') != BWWString::npos && piece != BWWString{'.'})
                return false;
            continue;
        }
        if (IsDeviceName(piece))
            return false;
        pieces.push_back(piece);
    }
    // Nothing left ("." alone) names the base folder itself.
    canonical.clear();
    for (const BWWString& piece : pieces)
    {
        if (!canonical.empty())
            canonical += '\\';
        canonical += piece;
    }
    return true;
}

// The value changes only on success; after a refusal it still holds the caller's text, which the
// error line shows.
bool CheckRelativePath(BWWString& value, const char* what)
{
    BWWString canonical;
    if (!CanonicalRelativePath(value, canonical))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid relative path '{}' for {}.", value, what);
        return false;
    }
    value = canonical;
    return true;
}
} // namespace bwica
