/*
 * Checks the Windows helpers for platform codes, security identifiers, directory access lists and
 * GUID text. The mapping and GUID tests compare fixed values. The others ask Windows about the
 * running process or a real folder, so one of them passes only in a native x64 process. The tests
 * share no state, and the access list test makes a folder of its own.
 */
#include "installer/support/BWWinGuid.h"
#include "installer/support/BWWinPlatform.h"
#include "installer/support/BWWinSecurity.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <windows.h>

#include <cstring>

#include "TestFiles.h"

using namespace brenwick;

TEST(BWWinPlatform, MapsBothWindowsEncodings)
{
    const struct
    {
        uint32_t machine;
        uint32_t architecture;
        // Both mappings must give this result for their own input: 0x8664 and 9 both lead to 2.
        // The last row is known to neither mapping, and 0 is then the answer instead of an error.
        uint32_t platform;
    } cases[] = {{0x014C, 0, 1}, {0x8664, 9, 2}, {0x0200, 6, 3}, {0x01C0, 5, 4}, {0xAA64, 12, 5}, {0x1234, 77, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.platform, BWPlatformFromMachine(c.machine));
        EXPECT_EQ(c.platform, BWPlatformFromProcessorArchitecture(c.architecture));
    }
}

TEST(BWWinPlatform, NativeX64ProcessOnX64)
{
    EXPECT_EQ(static_cast<uint32_t>(BWPlatformX64), BWWinGetNativePlatform());
    BWScopedKernelHandle self(GetCurrentProcess());
    EXPECT_EQ(static_cast<uint32_t>(BWPlatformX64), BWWinGetProcessPlatform(self));
    self.Detach(); // a pseudo handle is not closed

    // Another native process is not told by the caller's own system information.
    BWScopedKernelHandle other(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId()));
    ASSERT_TRUE(other.IsSet());
    EXPECT_EQ(static_cast<uint32_t>(BWPlatformUnknown), BWWinGetProcessPlatform(other));
}

TEST(BWWinSecurity, TokenUserSid)
{
    BYTE sid[kBWSidBufferSize];
    // A non-zero pattern, so that the loop below proves that the failed call clears the whole
    // buffer.
    std::memset(sid, 0xCC, sizeof(sid));
    EXPECT_EQ(BWSTATUS_NOT_OPENED, GetTokenUserSid(BWScopedKernelHandle(), sid));
    for (BYTE b : sid)
        ASSERT_EQ(0, b);

    BWScopedKernelHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), MAXIMUM_ALLOWED, token.Receive()));
    ASSERT_EQ(0u, GetTokenUserSid(token, sid));
    EXPECT_TRUE(IsValidSid(sid));
    BYTE information[256];
    DWORD size = 0;
    // The same SID is read again straight from Windows. EqualSid compares the contents, because
    // this one lies inside information and has another address.
    ASSERT_TRUE(GetTokenInformation(token.Get(), TokenUser, information, sizeof(information), &size));
    EXPECT_TRUE(EqualSid(sid, reinterpret_cast<TOKEN_USER*>(information)->User.Sid));
}

TEST(BWWinSecurity, ProtectedAclIsSetOrReported)
{
    const auto folder = test::FreshDirectory("security-acl");
    BYTE everyone[kBWSidBufferSize];
    DWORD sidSize = sizeof(everyone);
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize));
    EXPLICIT_ACCESSW entry{};
    // Everyone gets full access, passed on to children, so the test run can still use and delete
    // the folder afterwards.
    entry.grfAccessPermissions = FILE_ALL_ACCESS;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone);
    PACL acl = nullptr;
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetEntriesInAclW(1, &entry, nullptr, &acl));
    // SetEntriesInAclW allocates the list with LocalAlloc. The holder frees it on every way out,
    // also when a later assertion ends the test.
    BWScopedLocalMemory aclHolder(acl);

    EXPECT_EQ(0u, BWWinSetProtectedDirectoryAcl(folder.wstring().c_str(), acl));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND),
              BWWinSetProtectedDirectoryAcl((folder / "missing").wstring().c_str(), acl));
    EXPECT_EQ(BWSTATUS_INVALID_PARAMETER, BWWinSetProtectedDirectoryAcl(folder.wstring().c_str(), nullptr));
}

TEST(BWWinGuid, RegistryTextForm)
{
    const GUID guid = {0x12345678, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};
    EXPECT_EQ(L"{12345678-9ABC-DEF0-0123-456789ABCDEF}", StringFromGuid(guid));
    // Two braces, four hyphens and 32 hex digits make 38 characters, so no terminating NUL is
    // counted.
    EXPECT_EQ(38u, StringFromGuid(GUID{}).size());
}
