#pragma once

#include "BWStatus.h"
#include "BWWinScopedHandles.h"

#include <windows.h>

namespace brenwick
{

// The largest size of a SID.
constexpr DWORD kBWSidBufferSize = 68;

// Copies the SID of the token's user into sid (zeroed first). BWSTATUS_NOT_OPENED without a token.
BWSTATUS GetTokenUserSid(const BWScopedKernelHandle& token, BYTE (&sid)[kBWSidBufferSize]);

// Makes acl the directory's only access list: entries inherited from the parent are dropped and
// no longer flow in. 0 or the Windows error.
BWSTATUS BWWinSetProtectedDirectoryAcl(const wchar_t* path, PACL acl);

// The same for an open registry key; the key must be open with WRITE_DAC.
BWSTATUS BWWinSetProtectedRegistryKeyAcl(HKEY key, PACL acl);

} // namespace brenwick
