#pragma once
// Checks on what parameters name before anything is deleted or written in their name.
#include "installer/support/BWWideString.h"

namespace bwica
{
// An ID that names a registry key (the installer ID and the like): not empty, and free of
// "\", "/" and white space, so it stays one key below its parent.
bool IsValidRegistryId(const brenwick::BWWString& id);

// The installer ID of an action's parameters: "Missing installer ID." when empty, "Invalid
// installer ID '<id>'." when IsValidRegistryId refuses it; both error lines. True when usable.
bool CheckInstallerId(const brenwick::BWWString& id);

// A name "{8-4-4-4-12}" of hexadecimal digits, as the temporary folders are named.
bool IsGuidName(const brenwick::BWWString& name);

// True when path is a GUID-named folder directly inside parent ("/" counts as "\", letters
// of the parent compared without case, a trailing separator ignored).
bool IsGuidFolderIn(const brenwick::BWWString& path, const brenwick::BWWString& parent);
} // namespace bwica
