/*
 * Copies the user SID out of an access token and puts a protected access list on a directory or an
 * open registry key. Each function refuses unusable arguments before it calls Windows and passes a
 * Windows error on unchanged as its status. They share no state, so they can be called in any
 * order.
 */
#include "BWWinSecurity.h"

#include <aclapi.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace brenwick
{

BWSTATUS GetTokenUserSid(const BWScopedKernelHandle& token, BYTE (&sid)[kBWSidBufferSize])
{
    std::memset(sid, 0, sizeof(sid));
    if (!token.IsSet())
        return BWSTATUS_NOT_OPENED;
    DWORD needed = 0;
    // Asking without a buffer is meant to fail: ERROR_INSUFFICIENT_BUFFER is the expected answer,
    // and needed then holds the byte count to allocate.
    if (!GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &needed))
    {
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER)
            return static_cast<uint32_t>(error);
    }
    std::unique_ptr<BYTE[]> information(new (std::nothrow) BYTE[needed == 0 ? 1 : needed]);
    if (!information)
        return BWSTATUS_NO_MEMORY;
    if (!GetTokenInformation(token.Get(), TokenUser, information.get(), needed, &needed))
    {
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER)
            return static_cast<uint32_t>(error);
    }
    std::memset(sid, 0, sizeof(sid));
    const auto* user = reinterpret_cast<const TOKEN_USER*>(information.get());
    // The SID pointer leads into information, which is freed on return, so the bytes themselves
    // have to be copied out.
    if (!CopySid(kBWSidBufferSize, sid, user->User.Sid))
        return static_cast<uint32_t>(GetLastError());
    return BWSTATUS_SUCCESS;
}

BWSTATUS BWWinSetProtectedDirectoryAcl(const wchar_t* path, PACL acl)
{
    if (path == nullptr || acl == nullptr)
        return BWSTATUS_INVALID_PARAMETER;
    // The API takes a non-const string, hence the local copy.
    std::wstring name(path);
    // The flags name the DACL alone, so the nulls leave owner, group and audit list as they are.
    const DWORD result = SetNamedSecurityInfoW(&name[0], SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, acl, nullptr);
    return static_cast<uint32_t>(result);
}

BWSTATUS BWWinSetProtectedRegistryKeyAcl(HKEY key, PACL acl)
{
    if (key == nullptr || acl == nullptr)
        return BWSTATUS_INVALID_PARAMETER;
    const DWORD result = SetSecurityInfo(key, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, acl, nullptr);
    return static_cast<uint32_t>(result);
}

} // namespace brenwick
