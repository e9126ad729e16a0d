#pragma once
// The fix for secured transforms: the Windows Installer's registration of the product is made to
// name the cached copies of its transforms and of its package, and is restored again.
#include "installer/support/BWWideString.h"
#include "CustomAction.h"

#include <map>

namespace bwica
{
// Transform name to the file name of its cached copy, in UTF-16 code-unit order.
using TransformTable = std::map<brenwick::BWWString, brenwick::BWWString>;

// The table entry a piece of the registered transform list stands for: the entry whose name is
// the piece or the piece's file name, else the longest name found inside the piece (the first
// in table order among equally long ones); null when none fits.
const TransformTable::value_type* MatchTransform(const TransformTable& table, const brenwick::BWWString& piece);

// The rewritten transform list: "|" and the pieces after the registered list's first character,
// embedded transforms (":") unchanged and every other piece as the full path of its cached copy
// in sourcePath. False, with the piece that no entry fits in unmatched, when a piece is left.
bool RewriteTransformList(const brenwick::BWWString& registered, const TransformTable& table, const brenwick::BWWString& sourcePath,
                          brenwick::BWWString& rewritten, brenwick::BWWString& unmatched);

ActionOutcome ApplyFixForSecuredTransforms(CustomAction& action);
ActionOutcome DisableFixForSecuredTransforms(CustomAction& action);
} // namespace bwica
