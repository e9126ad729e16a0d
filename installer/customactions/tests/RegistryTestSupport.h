/*
 * Builds the text of deferred parameters and gives tests a registry area that is emptied around
 * each of them. A test composes its groups, hands the joined text to the fake session, runs an
 * export and then looks at the result through the static helpers. These open a new key object for
 * each call, so they share no state and see only what is in the registry.
 */
#pragma once
// Registry fixtures through the custom actions' own registry keys: the in-memory registry in the
// native build, Wine's real registry in the Windows build. Everything a test writes lives below
// SOFTWARE\RavixCaRegistryTest of HKCU or HKLM and is removed before and after each test.
#include "FrameTestSupport.h"
#include "installer/customactions/RegistryKey.h"

#include <vector>

namespace bwica::testing
{
constexpr const char* kTestKey = "SOFTWARE\\RavixCaRegistryTest";

inline MsiString Path(const std::string& below)
{
    return Text(below.empty() ? std::string(kTestKey) : std::string(kTestKey) + "\\" + below);
}

// Groups joined by the delimiter twice, the parameters of a group by the delimiter once.
inline MsiString Parameters(const std::vector<std::vector<std::string>>& groups)
{
    const std::string delimiter = "{::BWICAKVPDLMTR::}";
    std::string text;
    for (const auto& group : groups)
    {
        // The separator goes in only when there is text before it. Groups {A=1, B=2} and {C=3}
        // give A=1, one delimiter, B=2, two delimiters, C=3.
        if (!text.empty())
            text += delimiter + delimiter;
        std::string parameters;
        for (const std::string& parameter : group)
            parameters += (parameters.empty() ? "" : delimiter) + parameter;
        text += parameters;
    }
    return Text(text);
}

class RegistryTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Also clears what an aborted run may have left, since its TearDown didn't get to run.
        Clean();
    }
    void TearDown() override
    {
        Clean();
        FrameTest::TearDown();
    }

    // Opens the root itself with an empty path and deletes relative to it. The outcome isn't
    // reported, because an absent tree is normal here.
    static void DeleteTree(RegistryRoot root, const MsiString& path)
    {
        const auto key = RegistryKey::New();
        if (key->OpenKey(root, MsiString(), RegistryAccess::All) == 0)
            key->DeleteTree(path);
    }
    static void Clean()
    {
        DeleteTree(RegistryRoot::CurrentUser, Path(""));
        DeleteTree(RegistryRoot::LocalMachine, Path(""));
        // The place where 64-bit Windows keeps the SOFTWARE keys of 32-bit programs.
        DeleteTree(RegistryRoot::LocalMachine, Text("SOFTWARE\\WOW6432Node\\RavixCaRegistryTest"));
    }

    static std::unique_ptr<RegistryKey> Created(RegistryRoot root, const MsiString& path)
    {
        auto key = RegistryKey::New();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(key->Create(root, path).value, 0u);
        return key;
    }
    static bool KeyExists(RegistryRoot root, const MsiString& path)
    {
        return RegistryKey::New()->OpenKey(root, path, RegistryAccess::Read) == 0;
    }
    // Asks only for the type, so a value with empty data exists as well.
    static bool ValueExists(RegistryRoot root, const MsiString& path, const MsiString& name)
    {
        const auto key = RegistryKey::New();
        uint32_t type = 0;
        return key->OpenKey(root, path, RegistryAccess::Read) == 0 && key->QueryValueType(name, type) == 0;
    }
    static std::string String(RegistryRoot root, const MsiString& path, const MsiString& name)
    {
        const auto key = RegistryKey::New();
        MsiString value;
        // The marker keeps a missing value apart from one that holds an empty string.
        if (key->OpenKey(root, path, RegistryAccess::Read) != 0 || key->QueryString(name, value) != 0)
            return "<missing>";
        return FakeMsi::Narrow(value);
    }
    // A missing key, a missing value and an empty list all give an empty result; use ValueExists
    // to tell them apart.
    static std::vector<std::string> MultiString(RegistryRoot root, const MsiString& path, const MsiString& name)
    {
        const auto key = RegistryKey::New();
        std::vector<MsiString> values;
        std::vector<std::string> narrow;
        if (key->OpenKey(root, path, RegistryAccess::Read) == 0 && key->QueryMultiString(name, values) == 0)
        {
            for (const MsiString& value : values)
                narrow.push_back(FakeMsi::Narrow(value));
        }
        return narrow;
    }

    std::string property(const std::string& name) const { return FakeMsi::Narrow(msi.property(name)); }
};
} // namespace bwica::testing
