#pragma once
// The passes over the parameter groups of the task actions: each kind of group (binary,
// package, enabled packages) stands in groups of its own, and a group is read in key order
// up to the first key that is not of the kind.
#include "installer/support/BWWideString.h"
#include "ParameterGroup.h"

#include <initializer_list>
#include <vector>

namespace bwica
{
struct GroupKey
{
    const char* key;
    const char* logName;
    brenwick::BWWString* value;
};

// Empties the values, then takes the group's keys of the kind in order, logging each as
// "<logName> = <value>". True when the group held nothing else, so it describes one item.
bool ReadGroupOfKind(const ParameterGroup& group, std::initializer_list<GroupKey> keys);

// The enabled-packages list split at ",", empty pieces kept; a name is enabled when it equals
// one of them exactly.
std::vector<brenwick::BWWString> SplitEnabledPackages(const brenwick::BWWString& list);
bool IsEnabledPackage(const std::vector<brenwick::BWWString>& enabled, const brenwick::BWWString& name);
} // namespace bwica
