#pragma once
// Property descriptors: installer properties whose parameter groups describe one property of a
// package (its package condition, name and type, default value and registry source). Each
// reading below is one pass over the groups that knows only its own keys.
#include "installer/support/BWWideString.h"
#include "ParameterGroup.h"

#include <string>
#include <vector>

namespace bwica
{
// The condition pass: K_PCKCOND.
brenwick::BWWString ReadPackageCondition(const std::vector<ParameterGroup>& groups);

// The property pass: K_PROP_NAME and K_VALTYPE; type null takes the type without keeping or
// logging it.
void ReadPropertyNameAndType(const std::vector<ParameterGroup>& groups, brenwick::BWWString& name, brenwick::BWWString* type);

// An installer property's name as the property functions take it (names are ASCII).
std::string PropertyNameText(const brenwick::BWWString& name);

// True when one piece of the list equals the name exactly, case included.
bool IsListed(const std::vector<brenwick::BWWString>& list, const brenwick::BWWString& name);
} // namespace bwica
