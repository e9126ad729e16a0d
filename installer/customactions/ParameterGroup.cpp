/*
 * Stores and looks up the parameters of one group; Find hands out a pointer into the map, so it
 * must not outlive the group.
 */
#include "ParameterGroup.h"

namespace bwica
{
bool ParameterGroup::Insert(const brenwick::BWWString& key, const brenwick::BWWString& value)
{
    return parameters.emplace(key, value).second;
}

const brenwick::BWWString* ParameterGroup::Find(const brenwick::BWWString& key) const
{
    const auto found = parameters.find(key);
    return found == parameters.end() ? nullptr : &found->second;
}
} // namespace bwica
