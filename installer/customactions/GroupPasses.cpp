/*
 * Matches parameter groups against a caller's key table and looks package names up in a
 * comma-separated list. Values go out through the table's pointers, so a caller can offer every
 * group in turn and skip those that return false.
 */
#include "GroupPasses.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"
#include "standins/wcautil/MsiApi.h"

#include <algorithm>

using brenwick::BWWString;

namespace bwica
{
bool ReadGroupOfKind(const ParameterGroup& group, std::initializer_list<GroupKey> keys)
{
    for (const GroupKey& known : keys)
        known.value->clear();
    for (const auto& [key, value] : group)
    {
        const auto known = std::find_if(keys.begin(), keys.end(), [&key = key](const GroupKey& candidate) {
            return MsiText(candidate.key) == key;
        });
        // Values stored before the foreign key stay filled, so they mean nothing after false.
        if (known == keys.end())
            return false;
        *known->value = value;
        if (group.IsHidden())
            Log("{} = {}", known->logName, kHiddenValue);
        else
            Log("{} = {}", known->logName, value);
    }
    // An empty group also ends here, with all values empty.
    return true;
}

std::vector<BWWString> SplitEnabledPackages(const BWWString& list)
{
    return brenwick::Split(list, {BWWString{','}});
}

bool IsEnabledPackage(const std::vector<BWWString>& enabled, const BWWString& name)
{
    return std::find(enabled.begin(), enabled.end(), name) != enabled.end();
}
} // namespace bwica
