/*
 * Turns a TRANSFORMS text into a new list plus the file copies it relies on. Each item is resolved
 * to a source path, given a file name that no earlier copy uses, and written to the list under
 * that name. Nothing is copied here: the caller gets pairs of source and target name.
 */
#include "ContinuationTransforms.h"

#include "installer/support/BWFormat.h"
#include "installer/support/BWTextHelpers.h"
#include "Paths.h"

#include <algorithm>

using brenwick::BWWString;

namespace bwica
{
namespace
{
BWWString FileName(const BWWString& path)
{
    const size_t slash = path.find_last_of(BW_WIDE("\\/"));
    return slash == BWWString::npos ? path : path.substr(slash + 1);
}

// Ignores case, as Windows does for file names, so A.mst and a.mst count as one name.
bool SameName(const BWWString& a, const BWWString& b)
{
    return a.size() == b.size() && brenwick::EqualsNoCase(a, b.c_str());
}

// "name.mst", then "name_2.mst", "name_3.mst", ... for further files of the same name.
BWWString UniqueName(const BWWString& name, const std::vector<TransformCopy>& taken)
{
    const auto isTaken = [&taken](const BWWString& candidate) {
        return std::any_of(taken.begin(), taken.end(), [&](const TransformCopy& copy) { return SameName(copy.targetName, candidate); });
    };
    if (!isTaken(name))
        return name;
    // Splits at the last dot: a.b.mst becomes a.b_2.mst, and a name without a dot gets the number
    // at its end.
    const size_t dot = name.find_last_of('.');
    const BWWString stem = dot == BWWString::npos ? name : name.substr(0, dot);
    const BWWString extension = dot == BWWString::npos ? BWWString() : name.substr(dot);
    // Each candidate is tested too, so a real file called a_2.mst that was taken earlier pushes
    // the next a.mst on to a_3.mst.
    for (uint32_t number = 2;; ++number)
    {
        const BWWString candidate = brenwick::BWFormat(BW_WIDE("{}_{}{}"), stem, number, extension);
        if (!isTaken(candidate))
            return candidate;
    }
}
} // namespace

// With "@a.mst;sub\a.mst" and the folder C:\P, the sources are C:\P\a.mst and C:\P\sub\a.mst, and
// the list becomes "@a.mst;a_2.mst".
ContinuationTransforms BuildContinuationTransforms(const BWWString& transforms, const BWWString& packageFolder)
{
    ContinuationTransforms result;
    const bool atSource = !transforms.empty() && transforms[0] == '@';
    const bool secured = atSource || (!transforms.empty() && transforms[0] == '|');
    // A lone prefix names no file, so it is handed back unchanged with no copies.
    if (secured && transforms.size() == 1)
    {
        result.list = transforms;
        return result;
    }
    BWWString items = transforms;
    if (secured)
    {
        // A leading '|' also becomes '@', because the listed files will lie beside the package
        // copy. A list without a prefix stays without one.
        result.list = '@';
        items = transforms.substr(1);
    }
    const std::vector<BWWString> pieces = brenwick::Split(items, {BWWString{','}, BWWString{';'}});
    bool first = true;
    for (const BWWString& item : pieces)
    {
        if (!first)
            result.list += ';';
        first = false;
        if (!item.empty() && item[0] == ':')
        {
            result.list += item;
            continue;
        }
        // Only items of an '@' list are relative to the package. Other items are taken as written.
        const BWWString source = atSource ? JoinPath(packageFolder, item) : item;
        const auto same = std::find_if(result.copies.begin(), result.copies.end(),
                                       [&](const TransformCopy& copy) { return SameName(copy.source, source); });
        if (same != result.copies.end())
        {
            result.list += same->targetName;
            continue;
        }
        const BWWString name = UniqueName(FileName(source), result.copies);
        result.copies.push_back({source, name});
        result.list += name;
    }
    return result;
}
} // namespace bwica
