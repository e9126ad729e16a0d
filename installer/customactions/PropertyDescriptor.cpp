/*
 * Picks single facts out of a descriptor's parameter groups, with a new ParameterReader for each
 * pass. Such a reader leaves a group at its first unknown key, so K_PCKCOND is found just where no
 * foreign key sorts before it.
 */
#include "PropertyDescriptor.h"

#include "installer/support/BWFormat.h"
#include "Parameters.h"

#include <algorithm>

using brenwick::BWWString;

namespace bwica
{
BWWString ReadPackageCondition(const std::vector<ParameterGroup>& groups)
{
    BWWString condition;
    ParameterReader().Key("K_PCKCOND", "pckCondition", condition).Read(groups);
    return condition;
}

void ReadPropertyNameAndType(const std::vector<ParameterGroup>& groups, BWWString& name, BWWString* type)
{
    // Serves as the target when the caller wants no type, since the reader writes through its
    // pointer for each key it takes.
    BWWString ignoredType;
    ParameterReader()
        .Key("K_PROP_NAME", "propertyName", name)
        .Key("K_VALTYPE", type == nullptr ? nullptr : "propertyValueType = '{}'", type == nullptr ? ignoredType : *type)
        .Read(groups);
}

std::string PropertyNameText(const BWWString& name)
{
    return brenwick::BWFormat("{}", name);
}

bool IsListed(const std::vector<BWWString>& list, const BWWString& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace bwica
