#pragma once
// Registry elements: one key, optionally with one value, that a package owns; written by
// CaSetRegistryElement and removed, with the parent keys that became empty, by
// CaRemoveRegistryElement.
#include "installer/support/BWWideString.h"
#include "CustomAction.h"

#include <vector>

namespace bwica
{
// Takes out, for each given text in order, the first equal entry still in the list.
std::vector<brenwick::BWWString> RemoveGivenEntries(std::vector<brenwick::BWWString> entries,
                                                    const std::vector<brenwick::BWWString>& given);

// The new list of a multi-string value under the handling "AAM" (given texts after the rest)
// or "PAM" (before it); false for any other handling.
bool CombineMultiString(const std::vector<brenwick::BWWString>& old, const std::vector<brenwick::BWWString>& given,
                        const brenwick::BWWString& handling, std::vector<brenwick::BWWString>& combined);

// The work of the two exports, over "CustomActionData".
ActionOutcome SetRegistryElement(CustomAction& action);
ActionOutcome RemoveRegistryElement(CustomAction& action);
} // namespace bwica
