#pragma once
// The products that the setup removes: installed products related to the upgrade codes of the
// enabled packages, added to WIX_UPGRADE_DETECTED and described for the package's dialogs.
#include "installer/support/BWWideString.h"
#include "CustomAction.h"

#include <set>

namespace bwica
{
// WIX_UPGRADE_DETECTED with the related products appended (";" between codes), each code only
// when the text does not hold it yet, letters compared without case.
brenwick::BWWString AppendProductCodes(const brenwick::BWWString& detected, const std::set<brenwick::BWWString>& related);

// One line of the description: the bullet, the product's name and " v" with its version, or the
// name alone when it already holds the version.
brenwick::BWWString DescribeProduct(const brenwick::BWWString& name, const brenwick::BWWString& version);

ActionOutcome ReviseProductsToRemove(CustomAction& action);
} // namespace bwica
