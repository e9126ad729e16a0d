/*
 * Runs the registry key wrapper against a real key under HKEY_CURRENT_USER and checks the returned
 * status as well as what the output arguments hold after success and failure. The fixture deletes
 * and recreates its key before each test and deletes it afterwards, so the tests need no order
 * among themselves, but two runs at once would disturb each other. Data whose size or type the
 * wrapper's setters do not produce is stored with the raw Windows call and then read through the
 * wrapper.
 */
#include "installer/support/BWWinRegKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brenwick;

namespace
{

const wchar_t* const kTestRoot = L"Software\\RavixInstallerSupportTests";

class BWWinRegKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BWWinRegKey root;
        ASSERT_EQ(0u, root.Create(HKEY_CURRENT_USER, L"Software"));
        // Clears what an aborted run left behind. The status is ignored because normally there is
        // nothing to delete.
        root.DeleteTree(L"RavixInstallerSupportTests");
        ASSERT_EQ(0u, key.Create(HKEY_CURRENT_USER, kTestRoot));
    }
    void TearDown() override
    {
        // Closed before the tree is deleted: a deleted key lingers while a handle to it is open,
        // and the next SetUp would run into it.
        key.Close();
        BWWinRegKey root;
        if (root.OpenKey(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS) == 0)
            root.DeleteTree(L"RavixInstallerSupportTests");
    }

    // Stores any bytes under any type, even a size that does not fit the type. ASSERT_EQ only
    // leaves this helper, so the calling test goes on after a failure here.
    void setRaw(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.Handle(), name, 0, type, static_cast<const BYTE*>(data), size));
    }

    BWWinRegKey key;
};

} // namespace

TEST_F(BWWinRegKeyTest, DwordReadsAndWrites)
{
    ASSERT_EQ(0u, key.SetDword(L"Result", 2));
    DWORD value = 0;
    EXPECT_EQ(0u, key.QueryDword(L"Result", value));
    EXPECT_EQ(2u, value);
    DWORD type = 0;
    EXPECT_EQ(0u, key.QueryValueType(L"Result", type));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);

    // A value longer than a DWORD gives ERROR_MORE_DATA, a shorter one of another type gives the
    // wrapper's own status. The 77 set below must survive all three failed reads.
    const uint64_t quad = 5;
    setRaw(L"Quad", REG_QWORD, &quad, sizeof(quad));
    const uint16_t shortValue = 5;
    setRaw(L"Short", REG_BINARY, &shortValue, sizeof(shortValue));
    value = 77;
    EXPECT_EQ(static_cast<uint32_t>(ERROR_MORE_DATA), key.QueryDword(L"Quad", value));
    EXPECT_EQ(BWSTATUS_INVALID_TYPE, key.QueryDword(L"Short", value));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), key.QueryDword(L"Missing", value));
    EXPECT_EQ(77u, value);
}

TEST_F(BWWinRegKeyTest, Strings)
{
    // With its terminator this takes 4002 bytes, so the read has to cope with a length it does not
    // know beforehand.
    const std::wstring longText(2000, L'x');
    ASSERT_EQ(0u, key.SetString(L"Long", longText));
    ASSERT_EQ(0u, key.SetString(L"Expand", L"%TEMP%\\x", REG_EXPAND_SZ));
    ASSERT_EQ(0u, key.SetDword(L"Number", 1));
    // The registry keeps these six bytes as they are. The reader must end the text at the stored
    // size and may not search for a NUL.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    setRaw(L"NoNul", REG_SZ, unterminated, sizeof(unterminated));

    std::wstring text = L"unchanged";
    EXPECT_EQ(0u, key.QueryString(L"Long", text));
    EXPECT_EQ(longText, text);
    EXPECT_EQ(0u, key.QueryString(L"Expand", text));
    EXPECT_EQ(L"%TEMP%\\x", text);
    EXPECT_EQ(0u, key.QueryString(L"NoNul", text));
    EXPECT_EQ(L"abc", text);
    // Set again so that the check after the two failures can tell an untouched output from a
    // cleared one.
    text = L"unchanged";
    EXPECT_EQ(BWSTATUS_INVALID_TYPE, key.QueryString(L"Number", text));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), key.QueryString(L"Missing", text));
    EXPECT_EQ(L"unchanged", text);

    // The type is refused before anything is written, which is why the query below finds no such
    // value.
    EXPECT_EQ(BWSTATUS_INVALID_TYPE, key.SetString(L"Wrong", L"x", REG_DWORD));
    DWORD type = 0;
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), key.QueryValueType(L"Wrong", type));
}

TEST_F(BWWinRegKeyTest, MultiStrings)
{
    ASSERT_EQ(0u, key.SetMultiString(L"List", {L"first", L"second"}));
    // The old entry would show up in the comparison if the read appended to the list instead of
    // replacing it.
    std::vector<std::wstring> values{L"old"};
    EXPECT_EQ(0u, key.QueryMultiString(L"List", values));
    EXPECT_EQ((std::vector<std::wstring>{L"first", L"second"}), values);

    // An empty string ends the list.
    ASSERT_EQ(0u, key.SetMultiString(L"Gap", {L"a", L"", L"b"}));
    EXPECT_EQ(0u, key.QueryMultiString(L"Gap", values));
    EXPECT_EQ((std::vector<std::wstring>{L"a"}), values);

    // An empty list is stored as two NUL characters, hence the four zero bytes checked below.
    ASSERT_EQ(0u, key.SetMultiString(L"Empty", {}));
    BWByteBuffer buffer;
    DWORD size = 0;
    EXPECT_EQ(0u, key.QueryBinaryData(L"Empty", buffer, size));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0, buffer.data()[0] | buffer.data()[1] | buffer.data()[2] | buffer.data()[3]);

    // 300 strings of 10 characters, each with a NUL, plus the closing NUL are 3301 characters or
    // 6602 bytes.
    std::vector<std::wstring> longList(300, std::wstring(10, L'm'));
    ASSERT_EQ(0u, key.SetMultiString(L"Big", longList));
    EXPECT_EQ(0u, key.QueryMultiString(L"Big", values));
    EXPECT_EQ(longList, values);

    // With a value of the wrong type the list comes back empty, whereas QueryString leaves its
    // output as it was.
    values = {L"old"};
    ASSERT_EQ(0u, key.SetString(L"Plain", L"x"));
    EXPECT_EQ(BWSTATUS_INVALID_TYPE, key.QueryMultiString(L"Plain", values));
    EXPECT_TRUE(values.empty());
}

TEST_F(BWWinRegKeyTest, BinaryDataGrowsToTheValue)
{
    std::vector<uint8_t> bytes(10000);
    // Steps of 7 run through all 256 byte values before they repeat, so shifted or cut data does
    // not compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    setRaw(L"Blob", REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    BWByteBuffer buffer;
    DWORD size = 0;
    ASSERT_EQ(0u, key.QueryBinaryData(L"Blob", buffer, size));
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes, std::vector<uint8_t>(buffer.data(), buffer.data() + size));
    // buffer and size still describe the 10000 bytes read before. A failed read must set size to 0
    // so that they are not taken for the missing value.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), key.QueryBinaryData(L"Missing", buffer, size));
    EXPECT_EQ(0u, size);
}

TEST_F(BWWinRegKeyTest, EnumerationStopsPastTheEnd)
{
    // Longer than the 255 characters a key name may have, since value names may be much longer.
    // The enumeration has to return it whole.
    const std::wstring longName(300, L'n');
    ASSERT_EQ(0u, key.SetDword(longName.c_str(), 1));
    ASSERT_EQ(0u, key.SetDword(L"short", 2));
    BWWinRegKey child;
    ASSERT_EQ(0u, child.Create(key.Handle(), L"ChildA"));
    ASSERT_EQ(0u, child.Create(key.Handle(), L"ChildB"));

    std::vector<std::wstring> names;
    std::wstring name;
    DWORD index = 0;
    // Ends at the first status other than 0 and leaves index one past the last value, which is the
    // position the check for ERROR_NO_MORE_ITEMS needs.
    for (; key.EnumValue(index, name) == 0; ++index)
        names.push_back(name);
    EXPECT_EQ(2u, names.size());
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), longName));
    name = L"unchanged";
    EXPECT_EQ(static_cast<uint32_t>(ERROR_NO_MORE_ITEMS), key.EnumValue(index, name));
    EXPECT_EQ(L"unchanged", name);

    names.clear();
    for (index = 0; key.EnumSubKey(index, name) == 0; ++index)
        names.push_back(name);
    EXPECT_EQ((std::vector<std::wstring>{L"ChildA", L"ChildB"}), names);
    name = L"unchanged";
    EXPECT_EQ(static_cast<uint32_t>(ERROR_NO_MORE_ITEMS), key.EnumSubKey(index, name));
    EXPECT_EQ(L"unchanged", name);
}

TEST_F(BWWinRegKeyTest, CreateKeepsValuesAndDeletionRemovesSubtrees)
{
    ASSERT_EQ(0u, key.SetString(L"Kept", L"yes"));
    BWWinRegKey again;
    // Create on an existing key must open it with its values and not start an empty one.
    ASSERT_EQ(0u, again.Create(HKEY_CURRENT_USER, kTestRoot));
    std::wstring text;
    EXPECT_EQ(0u, again.QueryString(L"Kept", text));
    EXPECT_EQ(L"yes", text);

    BWWinRegKey nested;
    ASSERT_EQ(0u, nested.Create(key.Handle(), L"Tree\\Branch\\Leaf"));
    ASSERT_EQ(0u, nested.SetDword(L"x", 1));
    // No handle into the tree may stay open while the tree is deleted.
    nested.Close();

    EXPECT_NE(0u, key.DeleteSubKey(L"Tree")); // it still has subkeys
    EXPECT_EQ(0u, key.DeleteTree(L"Tree"));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), nested.OpenKey(key.Handle(), L"Tree", KEY_READ));
    EXPECT_FALSE(nested.IsOpen());

    ASSERT_EQ(0u, nested.Create(key.Handle(), L"Single"));
    EXPECT_EQ(0u, key.DeleteSubKey(L"Single"));
    EXPECT_EQ(0u, key.DeleteValue(L"Kept"));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), key.DeleteValue(L"Kept"));

    // An empty name never reaches the open key itself.
    EXPECT_EQ(BWSTATUS_INVALID_PARAMETER, key.DeleteTree(L""));
    EXPECT_EQ(BWSTATUS_INVALID_PARAMETER, key.DeleteSubKey(nullptr));
}

TEST_F(BWWinRegKeyTest, ClosedKeyAnswersInvalidHandle)
{
    // Never opened, so it has no handle. The failed OpenKey at the end must leave it closed as
    // well.
    BWWinRegKey closed;
    DWORD value = 0;
    std::wstring text;
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), closed.SetDword(L"x", 1));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), closed.SetString(L"x", L"y"));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), closed.QueryDword(L"x", value));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_INVALID_HANDLE), closed.EnumSubKey(0, text));
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND),
              closed.OpenKey(HKEY_CURRENT_USER, L"Software\\RavixInstallerSupportTests\\Missing", KEY_READ));
    EXPECT_FALSE(closed.IsOpen());
}
