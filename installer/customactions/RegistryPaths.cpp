/*
 * Turns the registry roots and key paths found in packages into forms that the registry code can
 * use. Root names are matched against a fixed table, and placeholders are replaced by the subkey
 * of the 32-bit view that fits the platform. The path helpers share one split at both kinds of
 * slash and skip empty pieces afterwards, so doubled or leading separators do not change the keys
 * meant. Nothing here touches the registry itself.
 */
#include "RegistryPaths.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"

using brenwick::BWWString;

namespace bwica
{
namespace
{
std::vector<BWWString> PathPieces(const BWWString& path)
{
    return brenwick::Split(path, {BW_WIDE("\\"), BW_WIDE("/")});
}

// Joins the non-empty ones among the first count pieces; count must not exceed the number of
// pieces.
BWWString JoinNonEmpty(const std::vector<BWWString>& pieces, size_t count)
{
    BWWString joined;
    for (size_t i = 0; i < count; ++i)
    {
        if (pieces[i].empty())
            continue;
        if (!joined.empty())
            joined += BW_WIDE('\\');
        joined += pieces[i];
    }
    return joined;
}

// The placeholder is plain ASCII, so widening it character by character gives the same text. A
// path without it stays unchanged.
void ReplaceFirst(BWWString& path, const char* placeholder, const char* replacement)
{
    const BWWString wanted = BWWString(placeholder, placeholder + std::char_traits<char>::length(placeholder));
    const size_t at = path.find(wanted);
    if (at != BWWString::npos)
        path.replace(at, wanted.size(), BWWString(replacement, replacement + std::char_traits<char>::length(replacement)));
}
} // namespace

bool ParseRegistryRoot(const BWWString& name, RegistryRoot& root)
{
    static const struct
    {
        const brenwick::BWWChar* name;
        RegistryRoot root;
    } roots[] = {{BW_WIDE("HKLM"), RegistryRoot::LocalMachine},
                 {BW_WIDE("HKCU"), RegistryRoot::CurrentUser},
                 {BW_WIDE("HKCR"), RegistryRoot::ClassesRoot},
                 {BW_WIDE("HKU"), RegistryRoot::Users}};
    // A NUL inside the name would end the comparison early.
    if (name.find(brenwick::BWWChar(0)) != BWWString::npos)
        return false;
    for (const auto& candidate : roots)
    {
        if (brenwick::EqualsNoCase(name, candidate.name))
        {
            root = candidate.root;
            return true;
        }
    }
    return false;
}

void NamedRegistryRoot::Take(const BWWString& rootName)
{
    // Left uninitialised on purpose of the check below: ParseRegistryRoot writes it only when it
    // returns true.
    RegistryRoot found;
    if (!ParseRegistryRoot(rootName, found))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid registry root '{}'.", rootName);
        return;
    }
    isSet = true;
    root = found;
    name = rootName;
}

// Each replacement brings its own leading backslash, so a placeholder follows the key name
// directly. "SOFTWARE{::BWICAWOW6432::}\App" becomes "SOFTWARE\WOW6432Node\App" on platform 2 and
// "SOFTWARE\App" on platform 1.
bool ReplaceRegistryPlaceholders(BWWString& path, uint32_t nativePlatform)
{
    const char* wow6432 = nullptr;
    const char* wowAA32 = nullptr;
    switch (nativePlatform)
    {
        case 1:
            wow6432 = "";
            wowAA32 = "";
            break;
        case 2:
            wow6432 = "\\WOW6432Node";
            wowAA32 = "";
            break;
        case 5:
            wow6432 = "\\WOW6432Node";
            wowAA32 = "\\WowAA32Node";
            break;
        default:
            return false;
    }
    ReplaceFirst(path, kWow6432Placeholder, wow6432);
    ReplaceFirst(path, kWowAA32Placeholder, wowAA32);
    return true;
}

std::vector<BWWString> EmptyKeyCandidates(const BWWString& path)
{
    const std::vector<BWWString> pieces = PathPieces(path);
    std::vector<BWWString> candidates;
    // "Software\Vendor\App" gives itself and then "Software\Vendor". The count stops at 2, so a
    // path of a single piece gives no candidates.
    for (size_t count = pieces.size(); count >= 2; --count)
        candidates.push_back(JoinNonEmpty(pieces, count));
    return candidates;
}

size_t RegistryPathDepth(const BWWString& path)
{
    size_t depth = 0;
    for (const BWWString& piece : PathPieces(path))
    {
        if (!piece.empty())
            ++depth;
    }
    return depth;
}
} // namespace bwica
