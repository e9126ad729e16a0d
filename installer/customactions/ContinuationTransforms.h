#pragma once
// The transform list of a setup continued after a restart: every transform file copied beside
// the package copy, the list naming them as transforms at source.
#include "installer/support/BWWideString.h"

#include <vector>

namespace bwica
{
// Left in the add-on folder when the setup needs a restart before it goes on.
constexpr const wchar_t* kRebootMarkerFileName = L"RebootRequired.dat";

struct TransformCopy
{
    brenwick::BWWString source;
    brenwick::BWWString targetName; // file name in the continuation folder
};

struct ContinuationTransforms
{
    brenwick::BWWString list;
    std::vector<TransformCopy> copies;
};

// From the setup's TRANSFORMS text and the package's folder. Embedded transforms (":name") stay
// as they are; files from different folders with the same name get distinct names, and each
// name appears once in the list.
ContinuationTransforms BuildContinuationTransforms(const brenwick::BWWString& transforms,
                                                   const brenwick::BWWString& packageFolder);
} // namespace bwica
