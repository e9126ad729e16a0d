// Registry elements written and removed by the deferred exports, with the clean-up of the keys
// that became empty.
#include "installer/customactions/Exports.h"
#include "installer/customactions/RegistryElements.h"
#include "RegistryTestSupport.h"

// The tests call the exports directly with the fake session's handle, so they need the
// declarations here.
BWICA_EXPORT CaSetRegistryElement(MsiHandle hInstall);
BWICA_EXPORT CaRemoveRegistryElement(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Turns narrow literals into installer texts in the same order, duplicates included, so that
// expected lists can be compared as a whole.
std::vector<MsiString> Texts(const std::vector<std::string>& narrow)
{
    std::vector<MsiString> texts;
    for (const std::string& text : narrow)
        texts.push_back(Text(text));
    return texts;
}

// Both modes first take the given texts out of the old list, then put the given list at one end.
// With a, b, c as the old list and b, d as the given one, a and c are left, so AAM yields a, c, b,
// d and PAM yields b, d, a, c. A mode that is neither is reported by a false result.
TEST(MultiStringHandlingTest, GivenTextsAreTakenOutOnceAndAddedAfterOrBefore)
{
    std::vector<MsiString> combined;
    ASSERT_TRUE(CombineMultiString(Texts({"a", "b", "c"}), Texts({"b", "d"}), Text("AAM"), combined));
    EXPECT_EQ(combined, Texts({"a", "c", "b", "d"}));
    ASSERT_TRUE(CombineMultiString(Texts({"a", "b", "c"}), Texts({"b", "d"}), Text("PAM"), combined));
    EXPECT_EQ(combined, Texts({"b", "d", "a", "c"}));
    EXPECT_FALSE(CombineMultiString(Texts({"a"}), Texts({"b"}), Text("X"), combined));
    // One given entry takes out one occurrence only, so the second a survives here. In the next
    // check the surplus a among the given entries finds nothing left to take out and does no harm.
    EXPECT_EQ(RemoveGivenEntries(Texts({"a", "a", "b"}), Texts({"a"})), Texts({"a", "b"}));
    EXPECT_EQ(RemoveGivenEntries(Texts({"a", "b"}), Texts({"a", "a", "b"})), Texts({}));
}

class RegistryElementTest : public RegistryTest
{
protected:
    // The element's parameters with its condition group first; the package PKG is enabled.
    uint32_t set(const std::vector<std::vector<std::string>>& groups) { return runExport(groups, true); }
    uint32_t remove(const std::vector<std::vector<std::string>>& groups) { return runExport(groups, false); }

    // Takes the groups by value because the condition group is inserted in front of them and the
    // caller's list must stay as it was. The joined text becomes the deferred data of the fake
    // session, which has to be in place before the export is called.
    uint32_t runExport(std::vector<std::vector<std::string>> groups, bool setting)
    {
        // PKG is the second name in the enabled list, so the condition is met through a list entry
        // and not through equality with the whole list.
        groups.insert(groups.begin(), {"K_ENPCKS=OTHER,PKG", "K_PCKCOND=PKG"});
        msi.setDeferred(Parameters(groups));
        return setting ? CaSetRegistryElement(FakeMsi::kInstall) : CaRemoveRegistryElement(FakeMsi::kInstall);
    }

    // An empty argument addresses the test key itself, without a trailing separator.
    static std::vector<std::string> Key(const std::string& below = "Element")
    {
        return {"K_REGKEY=" + std::string(kTestKey) + (below.empty() ? "" : "\\" + below), "K_REGROOT=HKCU"};
    }
    // The order matters: Key() fills the first two places, so the value name is at index 2 and the
    // type at index 3. ValuesAreWrittenByType reads the name back from index 2, so anything extra
    // has to go in through the last argument, which is appended at the end.
    static std::vector<std::string> Value(const std::string& type, const std::string& name = "V", const std::vector<std::string>& more = {})
    {
        std::vector<std::string> group = Key();
        group.push_back("K_REGVALNAME=" + name);
        group.push_back("K_VALTYPE=" + type);
        group.insert(group.end(), more.begin(), more.end());
        return group;
    }
    // Has to name the same key as Key() with its default argument, since the tests write through
    // one and check through the other.
    static MsiString ElementKey() { return Path("Element"); }
};

// The cases run one after the other without a clean-up between them. Six of them write the same
// value V, so each also shows that data and type of the value before are replaced. The last one
// has an empty name, which is the key's default value, and gives no data group, which ends up as
// an empty string.
TEST_F(RegistryElementTest, ValuesAreWrittenByType)
{
    // The DWORD cases cover hexadecimal and decimal input: 0x10 is stored low byte first as 10 00
    // 00 00, and 4294967295 is the largest number that fits. The binary cases mix letter case and
    // include empty data.
    const struct
    {
        std::vector<std::vector<std::string>> groups;
        uint32_t type;
        std::vector<uint8_t> data; // the raw bytes, for the types compared that way
        const char* text; // the text, for string types
    } cases[] = {
        {{Value("REG_DWORD"), {"0=0x10"}}, RegistryType::Dword, {0x10, 0, 0, 0}, nullptr},
        {{Value("REG_DWORD"), {"0=4294967295"}}, RegistryType::Dword, {0xFF, 0xFF, 0xFF, 0xFF}, nullptr},
        {{Value("REG_BINARY"), {"0=0aFF"}}, RegistryType::Binary, {0x0A, 0xFF}, nullptr},
        {{Value("REG_BINARY"), {"0="}}, RegistryType::Binary, {}, nullptr},
        {{Value("REG_SZ", "V", {"K_VALNB=1"}), {"0=text"}}, RegistryType::String, {}, "text"},
        {{Value("REG_EXPAND_SZ"), {"0=%TEMP%\\x"}}, RegistryType::ExpandString, {}, "%TEMP%\\x"},
        {{Value("REG_SZ", "")}, RegistryType::String, {}, ""},
    };
    for (const auto& c : cases)
    {
        // Puts the status back to 0, so that a case doesn't start with what an earlier run left
        // there.
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        ASSERT_EQ(set(c.groups), 0u);
        const auto key = RegistryKey::New();
        ASSERT_EQ(key->OpenKey(RegistryRoot::CurrentUser, ElementKey(), RegistryAccess::Read).value, 0u);
        // The 13 characters skipped are "K_REGVALNAME=". For the default value nothing follows
        // them, and substr at exactly the end gives an empty name.
        const MsiString name = Text(c.groups.front().size() > 2 ? c.groups.front()[2].substr(13) : "");
        uint32_t type = 0;
        ASSERT_EQ(key->QueryValueType(name, type).value, 0u);
        EXPECT_EQ(type, c.type);
        // A null text marks the types that are compared byte by byte; for the string types the
        // data column stays empty and isn't looked at.
        if (c.text != nullptr)
        {
            MsiString text;
            EXPECT_EQ(key->QueryString(name, text).value, 0u);
            EXPECT_EQ(FakeMsi::Narrow(text), c.text);
        }
        else
        {
            std::vector<uint8_t> data;
            EXPECT_EQ(key->QueryBinaryData(name, data).value, 0u);
            EXPECT_EQ(data, c.data);
        }
    }
    // Most cases leave out K_VALNB and none gives K_OLDVALH, so both defaults must have been
    // reported along the way.
    EXPECT_TRUE(logged("regNumberOfValues not provided. Default value = '1' set."));
    EXPECT_TRUE(logged("regOldValueHandling not provided. Default value = 'O' set."));
}

// The last column separates two stages. Faults in the parameters, such as a missing root or a
// wrong number of values, are found before the key is touched. Data that can't be converted and an
// unknown type are noticed only once the key has been created, and the key then stays behind.
TEST_F(RegistryElementTest, BadValuesFailWithTheKeyLeftAsFar)
{
    // Indexes count from 0, so with K_VALNB=2 only 0 and 1 are accepted and "2=x" is an error. The
    // root must be given in its short form: HKEY_CURRENT_USER counts as missing.
    const struct
    {
        std::vector<std::vector<std::string>> groups;
        const char* error;
        bool keyCreated;
    } cases[] = {
        {{Value("REG_DWORD")}, "Value  is not of type DWORD.", true},
        {{Value("REG_BINARY"), {"0=0aF"}}, "Error 0xee000057: Invalid binary string 0aF. The string size must be a multiple of 2.", true},
        {{Value("REG_BINARY"), {"0=0G"}}, "Error 0xee000057: Binary string 0G contains invalid characters.", true},
        {{Value("REG_SZ", "V", {"K_VALNB=2"})}, "Error 0xee000057: Registry value found, that is not of list type, but the number of values is 2.", false},
        {{Value("REG_SZ", "V", {"K_OLDVALH=AAM"})}, "Error 0xee000057: Registry value found, that is not of list type, but the handling of the old value is invalid.", false},
        {{Value("REG_MULTI_SZ")}, "Error 0xee000010: Registry value of type list found, but the number of values is missing.", false},
        {{Value("REG_MULTI_SZ", "V", {"K_VALNB=2"}), {"2=x"}}, "Error 0xee000057: Value for index 2 found, but the number of values is 2.", false},
        {{Value("REG_OTHER")}, "Error 0xee000057: Unexpected value type REG_OTHER.", true},
        {{Value("REG_SZ", "V", {"K_VALNB=two"})}, "Error 0xee000057: Value 'two' of key K_VALNB is not an integer.", false},
        {{{"K_REGKEY=SOFTWARE\\X", "K_REGROOT=HKEY_CURRENT_USER"}}, "Error 0xee000010: Registry root is missing.", false},
        {{{"K_REGROOT=HKCU", "K_REGVALNAME=V"}}, "Error 0xee000010: Registry key is missing.", false},
        {{{"K_REGKEY=" + std::string(kTestKey) + "\\Element", "K_REGROOT=HKCU", "K_REGVALNAME=V"}},
         "Error 0xee000010: Registry value parameters found, but value type is missing.",
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error);
        // Without this, a key left by an earlier case would make the check of keyCreated
        // meaningless for the cases that expect none.
        Clean();
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        EXPECT_EQ(set(c.groups), 1603u);
        const std::vector<std::string> lines = log();
        // The expected text may stand anywhere in a line, because the first case gives its message
        // without the error prefix.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(c.error) != std::string::npos; }));
        EXPECT_EQ(KeyExists(RegistryRoot::CurrentUser, ElementKey()), c.keyCreated);
    }
}

TEST_F(RegistryElementTest, ListsAreCombinedWithTheOldValue)
{
    // Writes the old list afresh before each of the first three runs, as every run changes V and
    // the next one would otherwise combine with that result.
    const auto old = [&] {
        Created(RegistryRoot::CurrentUser, ElementKey())->SetMultiString(Text("V"), Texts({"a", "b", "c"}));
    };
    const std::vector<std::string> given{"0=b", "1=d"};
    old();
    ASSERT_EQ(set({Value("REG_MULTI_SZ", "V", {"K_OLDVALH=AAM", "K_VALNB=2"}), given}), 0u);
    EXPECT_THAT(MultiString(RegistryRoot::CurrentUser, ElementKey(), Text("V")), ElementsAre("a", "c", "b", "d"));
    old();
    ASSERT_EQ(set({Value("REG_MULTI_SZ", "V", {"K_OLDVALH=PAM", "K_VALNB=2"}), given}), 0u);
    EXPECT_THAT(MultiString(RegistryRoot::CurrentUser, ElementKey(), Text("V")), ElementsAre("b", "d", "a", "c"));
    old();
    // Without K_OLDVALH the old list is replaced, so a and c are gone. This result, b and d, is
    // also what the removals at the end of the test start from.
    ASSERT_EQ(set({Value("REG_MULTI_SZ", "V", {"K_VALNB=2"}), given}), 0u);
    EXPECT_THAT(MultiString(RegistryRoot::CurrentUser, ElementKey(), Text("V")), ElementsAre("b", "d"));
    // W doesn't exist yet, so there is no old list to combine with, and that is logged but no
    // failure. Two values are announced and only index 0 is given, which leaves an empty text at
    // index 1.
    ASSERT_EQ(set({Value("REG_MULTI_SZ", "W", {"K_OLDVALH=AAM", "K_VALNB=2"}), {"0=x"}}), 0u);
    // The list ends at its first empty text, as the registry keeps lists.
    EXPECT_THAT(MultiString(RegistryRoot::CurrentUser, ElementKey(), Text("W")), ElementsAre("x"));
    EXPECT_TRUE(logged("Value 'W' not found."));
    // A count of 0 is valid for a list and still writes the value, with no entries in it.
    ASSERT_EQ(set({Value("REG_MULTI_SZ", "E", {"K_VALNB=0"})}), 0u);
    EXPECT_TRUE(ValueExists(RegistryRoot::CurrentUser, ElementKey(), Text("E")));

    // When removing, either list mode takes the given entries out of the stored list instead of
    // deleting the value: b, d without b leaves d. The following removal of d empties the list,
    // and then the value itself is deleted.
    ASSERT_EQ(remove({Value("REG_MULTI_SZ", "V", {"K_OLDVALH=AAM", "K_VALNB=1"}), {"0=b"}}), 0u);
    EXPECT_THAT(MultiString(RegistryRoot::CurrentUser, ElementKey(), Text("V")), ElementsAre("d"));
    ASSERT_EQ(remove({Value("REG_MULTI_SZ", "V", {"K_OLDVALH=PAM", "K_VALNB=1"}), {"0=d"}}), 0u);
    EXPECT_FALSE(ValueExists(RegistryRoot::CurrentUser, ElementKey(), Text("V")));
}

TEST_F(RegistryElementTest, RemovingTheLastValueDeletesTheEmptyParentsUpToTheSecondLevel)
{
    // This sibling keeps the test key from becoming empty, so the clean-up has to end below it.
    Created(RegistryRoot::CurrentUser, Path("Keep"))->SetString(Text("K"), Text("k"), RegistryType::String);
    Created(RegistryRoot::CurrentUser, Path("V\\P\\Q"))->SetString(Text("Only"), Text("x"), RegistryType::String);
    // Deleting the value empties Q, whose deletion empties P and then V, so one removal takes away
    // three keys from the bottom up.
    ASSERT_EQ(remove({{"K_REGKEY=" + std::string(kTestKey) + "\\V\\P\\Q", "K_REGROOT=HKCU", "K_REGVALNAME=Only", "K_VALTYPE=REG_SZ"}}), 0u);
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, Path("V")));
    EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, Path("Keep")));
    EXPECT_TRUE(logged("Registry key 'SOFTWARE\\RavixCaRegistryTest\\V\\P\\Q' deleted."));
    EXPECT_TRUE(logged("Registry key 'SOFTWARE\\RavixCaRegistryTest\\V' deleted."));

    // A key that still holds something stops the clean-up.
    Created(RegistryRoot::CurrentUser, Path("V\\P\\Q"))->SetString(Text("Only"), Text("x"), RegistryType::String);
    // With a value of its own, V isn't empty once P is gone, so this time only Q and P are
    // deleted.
    Created(RegistryRoot::CurrentUser, Path("V"))->SetString(Text("Other"), Text("y"), RegistryType::String);
    ASSERT_EQ(remove({{"K_REGKEY=" + std::string(kTestKey) + "\\V\\P\\Q", "K_REGROOT=HKCU", "K_REGVALNAME=Only", "K_VALTYPE=REG_SZ"}}), 0u);
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, Path("V\\P")));
    EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, Path("V")));

    // A key that is already absent counts as removed: the export succeeds and only logs it.
    ASSERT_EQ(remove({{"K_REGKEY=" + std::string(kTestKey) + "\\Absent", "K_REGROOT=HKCU", "K_REGVALNAME=Only", "K_VALTYPE=REG_SZ"}}), 0u);
    EXPECT_TRUE(logged("Registry key HKCU\\SOFTWARE\\RavixCaRegistryTest\\Absent not found."));
}

TEST_F(RegistryElementTest, TreesAreRemovedOnlyWhenDeepEnoughAndPresent)
{
    // The tree has nested keys and a value, so a deletion limited to empty keys could not remove
    // it.
    Created(RegistryRoot::CurrentUser, Path("Tree\\Sub\\Deeper"))->SetString(Text("V"), Text("x"), RegistryType::String);
    ASSERT_EQ(remove({{"K_DELNEMPTY=1"}, Key("Tree")}), 0u);
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, Path("Tree")));
    // The test's own key was left empty and goes too: it is the second level.
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, Path("")));

    // The parameter counts even with an empty value, since the attempt to delete the tree is made.
    // Unlike the removal of a value, it fails when the key is absent, here because the first step
    // has deleted it.
    EXPECT_EQ(remove({{"K_DELNEMPTY="}, Key("Tree")}), 1603u);
    const std::vector<std::string> lines = log();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Error 0x80070002: DeleteTree 'SOFTWARE\\RavixCaRegistryTest\\Tree' failed with ", 0) == 0;
    }));

    Created(RegistryRoot::CurrentUser, Path("Tree"));
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    // Separators at either end must not make the path look deeper than it is; all three spellings
    // name the first level.
    for (const char* path : {"SOFTWARE", "SOFTWARE\\", "\\SOFTWARE\\\\"})
    {
        EXPECT_EQ(remove({{"K_DELNEMPTY=yes"}, {std::string("K_REGKEY=") + path, "K_REGROOT=HKCU"}}), 1603u) << path;
    }
    // The tree created above lies below SOFTWARE, so its survival shows that the refusal came
    // before anything was deleted.
    EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, Path("Tree")));
    EXPECT_TRUE(logged("Error 0xee000041: Registry tree 'SOFTWARE' is directly below the root and is not deleted."));

    // The clean-up of a path with a trailing separator never reaches the first level either.
    ASSERT_EQ(remove({{"K_REGKEY=SOFTWARE\\", "K_REGROOT=HKCU"}}), 0u);
    EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, Text("SOFTWARE")));
}

TEST_F(RegistryElementTest, ElementsOfDisabledPackagesAreSkippedAndImmediateRunsRefused)
{
    // Built without runExport, which would enable PKG. Here only A is enabled, so the element is
    // skipped with a successful result and no key is created.
    msi.setDeferred(Parameters({{"K_ENPCKS=A", "K_PCKCOND=PKG"}, Key()}));
    EXPECT_EQ(CaSetRegistryElement(FakeMsi::kInstall), 0u);
    EXPECT_TRUE(logged("Skipped."));
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, ElementKey()));

    // A key group without a value name is enough: setting creates the bare key, and removing
    // deletes it again as it is empty.
    ASSERT_EQ(set({Key()}), 0u);
    EXPECT_TRUE(KeyExists(RegistryRoot::CurrentUser, ElementKey()));
    ASSERT_EQ(remove({Key()}), 0u);
    EXPECT_FALSE(KeyExists(RegistryRoot::CurrentUser, ElementKey()));

    // This second session takes over the handle and is given no deferred data, so the export sees
    // an immediate run. The message is therefore looked for in its log and not in the fixture's.
    FakeMsi immediate;
    immediate.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    EXPECT_EQ(CaRemoveRegistryElement(FakeMsi::kInstall), 1603u);
    EXPECT_THAT(immediate.logLines(), ::testing::Contains(::testing::HasSubstr("CaRemoveRegistryElement can only run deferred.")));
}
} // namespace
} // namespace bwica::testing
