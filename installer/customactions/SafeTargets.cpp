/*
 * Checks on text that is about to name a registry key or a folder: an installer ID must be usable
 * as one key name, and a folder must be a GUID-named direct child of a given parent. Nothing here
 * touches the registry or the disk.
 */
#include "SafeTargets.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"

using brenwick::BWWChar;
using brenwick::BWWString;

namespace bwica
{
namespace
{
BWWString Normalized(BWWString path)
{
    for (BWWChar& c : path)
    {
        if (c == '/')
            c = '\\';
    }
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}
} // namespace

bool IsValidRegistryId(const BWWString& id)
{
    if (id.empty())
        return false;
    for (BWWChar c : id)
    {
        if (c == '\\' || c == '/' || c == ' ' || (c >= 0x09 && c <= 0x0D))
            return false;
    }
    return true;
}

bool CheckInstallerId(const BWWString& id)
{
    if (id.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing installer ID.");
        return false;
    }
    if (!IsValidRegistryId(id))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Invalid installer ID '{}'.", id);
        return false;
    }
    return true;
}

bool IsGuidName(const BWWString& name)
{
    // The array includes the closing zero, hence the - 1: the name must have exactly 38
    // characters. Each x stands for one hex digit, and braces and hyphens must match as they are.
    static const char pattern[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (name.size() != sizeof pattern - 1)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const bool matches = pattern[i] == 'x' ? brenwick::IsHexDigit(name[i]) : name[i] == static_cast<BWWChar>(pattern[i]);
        if (!matches)
            return false;
    }
    return true;
}

bool IsGuidFolderIn(const BWWString& path, const BWWString& parent)
{
    const BWWString folder = Normalized(path);
    const BWWString base = Normalized(parent);
    const size_t separator = folder.rfind('\\');
    // An empty parent, or one of separators only, is refused, since "\{...}" would otherwise count
    // as its child.
    if (base.empty() || separator == BWWString::npos)
        return false;
    // Only the last piece is split off, so with parent "C:\T" the path "c:/t/{...}/" passes and
    // "C:\T\x\{...}" does not.
    return IsGuidName(folder.substr(separator + 1)) && brenwick::EqualsNoCase(folder.substr(0, separator), base.c_str());
}
} // namespace bwica
