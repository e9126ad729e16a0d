// Property initialisation from values given in advance, the registry and defaults, and the
// cache that carries the values across a restart.
#include "installer/customactions/Exports.h"
#include "installer/customactions/PropertyCache.h"
#include "installer/customactions/PropertyValueType.h"
#include "installer/customactions/RegistryPaths.h"
#include "RegistryTestSupport.h"

// Declared here so that the tests can call both actions directly with the fake's install handle
// and check the returned exit code.
BWICA_EXPORT CaInitProperties(MsiHandle hInstall);
BWICA_EXPORT CaPreparePropertiesToCache(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
using ::testing::ElementsAre;

TEST(PropertyValueTypeTest, ValuesGivenInAdvanceAreCheckedAgainstTheirType)
{
    const struct
    {
        const char* type;
        const char* value;
        // INTEGER takes decimal, negative and hexadecimal text up to 4294967295, the largest
        // DWORD; one more is refused. Empty text is no INTEGER but is valid BYTES, being zero
        // bytes. BYTES also takes an odd number of digits, as in "0aF". The unknown type OTHER
        // lets its value pass.
        bool accepted;
    } cases[] = {{"INTEGER", "12", true}, {"INTEGER", "-5", true}, {"INTEGER", "0x1F", true}, {"INTEGER", "2147483648", true}, {"INTEGER", "4294967295", true}, {"INTEGER", "4294967296", false}, {"INTEGER", "12a", false}, {"INTEGER", "", false}, {"BYTES", "0aF", true}, {"BYTES", "", true}, {"BYTES", "0G", false}, {"STRING", "anything", true}, {"OTHER", "x", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValueOfPropertyType(Text(c.type), Text(c.value)), c.accepted) << c.type << " " << c.value;
}

TEST(PropertyValueTypeTest, RegistryValuesBecomeTheirTextForms)
{
    // Each byte becomes two upper-case digits, so 0x0A keeps its leading zero.
    EXPECT_EQ(BytesAsHexText({0x0A, 0xFF}), Text("0AFF"));
    EXPECT_EQ(BytesAsHexText({}), Text(""));
    EXPECT_EQ(DwordAsText(0xFFFFFFFFu), Text("4294967295"));
    // DWORDs are written unsigned: 0x80000000 gives 2147483648, not a negative number. The INTEGER
    // check has to accept that range, or a value read from the registry would fail when it is
    // given in advance later.
    EXPECT_EQ(DwordAsText(0x80000000u), Text("2147483648"));
    EXPECT_EQ(DwordAsText(0), Text("0"));
    EXPECT_TRUE(AcceptsRegistryType(Text("STRING"), RegistryType::ExpandString));
    EXPECT_FALSE(AcceptsRegistryType(Text("STRING"), RegistryType::Dword));
    // An unknown type refuses even a plain registry string, although the check of values given in
    // advance lets the same type pass.
    EXPECT_FALSE(AcceptsRegistryType(Text("OTHER"), RegistryType::String));
}

TEST(RegistryPathsTest, RootsAreKnownByTheirShortNamesInAnyCase)
{
    // Starts with a root other than the first one expected, so the check shows that the parser
    // really wrote its result.
    RegistryRoot root = RegistryRoot::Users;
    EXPECT_TRUE(ParseRegistryRoot(Text("hklm"), root));
    EXPECT_EQ(root, RegistryRoot::LocalMachine);
    EXPECT_TRUE(ParseRegistryRoot(Text("HkU"), root));
    EXPECT_EQ(root, RegistryRoot::Users);
    EXPECT_FALSE(ParseRegistryRoot(Text("HKEY_LOCAL_MACHINE"), root));
    EXPECT_FALSE(ParseRegistryRoot(Text("HKL"), root));
}

TEST(RegistryPathsTest, PlaceholdersAreReplacedForTheNativePlatform)
{
    const struct
    {
        // One call replaces one placeholder: in the row with two of them, the second stays as
        // text. A platform whose view needs no extra node, such as 1, has the placeholder removed,
        // and 0, 3 and 4 are refused.
        const char* path;
        uint32_t platform;
        const char* expected; // null: platform refused
    } cases[] = {{"SOFTWARE{::BWICAWOW6432::}\\Example", 1, "SOFTWARE\\Example"},
                 {"SOFTWARE{::BWICAWOW6432::}\\Example", 2, "SOFTWARE\\WOW6432Node\\Example"},
                 {"SOFTWARE{::BWICAWOW6432::}\\Example", 5, "SOFTWARE\\WOW6432Node\\Example"},
                 {"SOFTWARE{::BWICAWOWAA32::}\\Example", 1, "SOFTWARE\\Example"},
                 {"SOFTWARE{::BWICAWOWAA32::}\\Example", 2, "SOFTWARE\\Example"},
                 {"SOFTWARE{::BWICAWOWAA32::}\\Example", 5, "SOFTWARE\\WowAA32Node\\Example"},
                 {"A{::BWICAWOW6432::}\\B{::BWICAWOW6432::}", 2, "A\\WOW6432Node\\B{::BWICAWOW6432::}"},
                 {"SOFTWARE{::BWICAWOW6432::}", 0, nullptr},
                 {"SOFTWARE{::BWICAWOW6432::}", 3, nullptr},
                 {"SOFTWARE{::BWICAWOW6432::}", 4, nullptr}};
    for (const auto& c : cases)
    {
        MsiString path = Text(c.path);
        EXPECT_EQ(ReplaceRegistryPlaceholders(path, c.platform), c.expected != nullptr) << c.path << " " << c.platform;
        // A refused platform must leave the path untouched, so the expected text falls back to the
        // input.
        EXPECT_EQ(FakeMsi::Narrow(path), c.expected != nullptr ? c.expected : c.path);
    }
}

TEST(RegistryPathsTest, CleanUpCandidatesRunFromTheKeyUpToTheSecondLevel)
{
    // The list has one entry per separator, deepest key first: "SOFTWARE\V\P\Q" has three
    // separators and gives three candidates, while "SOFTWARE" has none and gives an empty list.
    const auto candidates = [](const char* path) {
        std::vector<std::string> narrow;
        for (const MsiString& candidate : EmptyKeyCandidates(Text(path)))
            narrow.push_back(FakeMsi::Narrow(candidate));
        return narrow;
    };
    EXPECT_THAT(candidates("SOFTWARE\\V\\P\\Q"), ElementsAre("SOFTWARE\\V\\P\\Q", "SOFTWARE\\V\\P", "SOFTWARE\\V"));
    // A trailing or doubled separator still counts for the list but vanishes from the text, so the
    // same key appears twice. Code that walks the candidates has to cope with such repeats.
    EXPECT_THAT(candidates("SOFTWARE\\V\\"), ElementsAre("SOFTWARE\\V", "SOFTWARE\\V"));
    EXPECT_THAT(candidates("SOFTWARE\\"), ElementsAre("SOFTWARE"));
    EXPECT_THAT(candidates("SOFTWARE/V\\\\P"), ElementsAre("SOFTWARE\\V\\P", "SOFTWARE\\V", "SOFTWARE\\V"));
    EXPECT_TRUE(candidates("SOFTWARE").empty());
    // The depth counts named parts, unlike the candidates, so the two empty parts after SOFTWARE
    // add nothing.
    EXPECT_EQ(RegistryPathDepth(Text("SOFTWARE\\\\")), 1u);
}

// Runs CaInitProperties on descriptors held in properties. By default PKG_A and PKG_B are enabled
// and DESC_1 is the one descriptor listed, so a test mostly just describes DESC_1 and calls run().
class InitPropertiesTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        msi.setProperty("KVP_ENPCKS", Text("K_ENPCKS=PKG_A,PKG_B"));
        msi.setProperty("BWICA_PROP_INIT_PROPERTIES", Text("DESC_1"));
    }

    // A descriptor with its passes in groups of their own.
    void describe(const std::string& descriptor, const std::string& property, const std::string& type, const std::string& defaultValue,
                  const std::vector<std::string>& registry = {}, const std::string& package = "PKG_A")
    {
        // Keys are sorted within a group, and a pass gives up a group at a key it doesn't know.
        // With K_DEFVAL beside K_PCKCOND, the default would come first and hide the package
        // condition, hence the separate groups.
        std::vector<std::vector<std::string>> groups{{"K_PCKCOND=" + package}, {"K_PROP_NAME=" + property, "K_VALTYPE=" + type}, {"K_DEFVAL=" + defaultValue}};
        // Without a registry group the property can get its value just from what was given in
        // advance or from the default.
        if (!registry.empty())
            groups.push_back(registry);
        msi.setProperty(descriptor, Parameters(groups));
    }

    static std::vector<std::string> Source(const std::string& valueName)
    {
        return {"K_REGROOT=HKCU", "K_REGKEY=" + std::string(kTestKey) + "\\Init", "K_REGVALNAME=" + valueName};
    }

    uint32_t run() { return CaInitProperties(FakeMsi::kInstall); }
};

TEST_F(InitPropertiesTest, TypeAndSourceMatrix)
{
    {
        // The inner scope ends the key object's lifetime before the action reads the values.
        auto key = Created(RegistryRoot::CurrentUser, Path("Init"));
        key->SetString(Text("Sz"), Text("from registry"), RegistryType::String);
        key->SetString(Text("ExpandSz"), Text("%TEMP%\\x"), RegistryType::ExpandString);
        key->SetDword(Text("DwordMax"), 0xFFFFFFFFu);
        key->SetDword(Text("DwordHigh"), 0x80000000u);
        key->SetBinaryData(Text("Binary"), {0x0A, 0xFF});
        key->SetBinaryData(Text("EmptyBinary"), {});
        key->SetMultiString(Text("Multi"), {Text("a"), Text("b")});
    }
    const struct
    {
        // A value given in advance wins over the registry, even where the registry value has the
        // wrong type: INTEGER with "Sz" and "0x1F" succeeds. The dummy value and a
        // "currentDirectory=" text count as not given. A mismatch in the registry ends with status
        // 3, a badly typed given value with 1000. A missing value or the unsupported multi-string
        // falls back to the default and succeeds.
        const char* type;
        const char* valueName;
        const char* given; // the property's value before the action
        const char* expected;
        uint32_t result;
        const char* status;
    } cases[] = {
        {"STRING", "Sz", "", "from registry", 0, "0"},
        {"STRING", "ExpandSz", "", "%TEMP%\\x", 0, "0"},
        {"INTEGER", "DwordMax", "", "4294967295", 0, "0"},
        {"INTEGER", "DwordHigh", "", "2147483648", 0, "0"},
        {"BYTES", "Binary", "", "0AFF", 0, "0"},
        {"BYTES", "EmptyBinary", "", "", 0, "0"},
        {"STRING", "Multi", "", "default", 0, "0"},
        {"STRING", "Missing", "", "default", 0, "0"},
        {"INTEGER", "Sz", "", "", 1603, "3"},
        {"STRING", "DwordMax", "", "", 1603, "3"},
        {"STRING", "Binary", "", "", 1603, "3"},
        {"BYTES", "DwordMax", "", "", 1603, "3"},
        {"STRING", "Sz", "given", "given", 0, "0"},
        {"INTEGER", "Sz", "0x1F", "0x1F", 0, "0"},
        {"INTEGER", "DwordMax", "2147483648", "2147483648", 0, "0"},
        {"INTEGER", "DwordMax", "12a", "12a", 1603, "1000"},
        {"BYTES", "Binary", "0aF", "0aF", 0, "0"},
        {"BYTES", "Binary", "0G", "0G", 1603, "1000"},
        {"STRING", "Sz", "{::BWICADUMMYVALUE::}", "from registry", 0, "0"},
        {"STRING", "Sz", "currentDirectory=C:\\setup", "from registry", 0, "0"},
        {"STRING", "Sz", "CURRENTDIR", "CURRENTDIR", 0, "0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.valueName + " '" + c.given + "'");
        // A failing row leaves its code in this property, so it is put back before the next row is
        // checked.
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        msi.setProperty("TARGET", Text(c.given));
        describe("DESC_1", "TARGET", c.type, "default", Source(c.valueName));
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(statusCode(), c.status);
        EXPECT_EQ(property("TARGET"), c.expected);
    }
    // The log gathers the lines of all rows, so the messages can be looked up after the loop. Type
    // 7 is REG_MULTI_SZ and type 1 is REG_SZ.
    EXPECT_TRUE(logged("Error 0xee000041: Type 7 of registry value 'Multi' not supported."));
    EXPECT_TRUE(logged("Error 0xee000046: Registry value type 1 doesn't match property value type INTEGER."));
    EXPECT_TRUE(logged("Error 0xee000057: Existing value '12a' of property TARGET has not the required type INTEGER."));
}

TEST_F(InitPropertiesTest, AHighDwordSurvivesTheCacheAndTheNextInitialisation)
{
    // 0x80000000 is the first value past the signed 32-bit range, where a signed conversion would
    // show. The default 7 would appear if the registry value were not used.
    Created(RegistryRoot::CurrentUser, Path("Init"))->SetDword(Text("Level"), 0x80000000u);
    describe("DESC_1", "LEVEL", "INTEGER", "7", Source("Level"));
    ASSERT_EQ(run(), 0u);
    ASSERT_EQ(property("LEVEL"), "2147483648");

    // K_IP lists descriptors, not properties; the cached name LEVEL is taken from the descriptor
    // DESC_1.
    msi.setProperty("BWICA_PROP_PREPARE_PROPERTIES_TO_CACHE", Text("K_ENPCKS=PKG_A,PKG_B{::BWICAKVPDLMTR::}K_IP=DESC_1"));
    ASSERT_EQ(CaPreparePropertiesToCache(FakeMsi::kInstall), 0u);
    EXPECT_EQ(property("BWICA_PROP_PROPERTIES_TO_CACHE"), "K_PROP_NAME=LEVEL{::BWICAKVPDLMTR::}K_PROP_VAL=2147483648");

    // The continued setup restores the value before the initialisation, with the registry changed.
    Created(RegistryRoot::CurrentUser, Path("Init"))->SetDword(Text("Level"), 3);
    msi.setProperty("LEVEL", Text("2147483648"));
    // The restored text now counts as given in advance. It has to pass the INTEGER check, and the
    // 3 in the registry must not replace it.
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(statusCode(), "0");
    EXPECT_EQ(property("LEVEL"), "2147483648");
}

TEST_F(InitPropertiesTest, PlaceholderReachesTheOtherRegistryView)
{
    // The value is stored below WOW6432Node while the descriptor has just the placeholder, so
    // "none" would come back if the path were not replaced.
    Created(RegistryRoot::LocalMachine, Text("SOFTWARE\\WOW6432Node\\RavixCaRegistryTest"))->SetString(Text("Dir"), Text("C:\\x86"), RegistryType::String);
    describe("DESC_1", "DIR", "STRING", "none", {"K_REGROOT=hklm", "K_REGKEY=SOFTWARE{::BWICAWOW6432::}\\RavixCaRegistryTest", "K_REGVALNAME=Dir"});
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(property("DIR"), "C:\\x86");
}

TEST_F(InitPropertiesTest, PackagesAndDescriptorsDecideWhatIsTouched)
{
    // The dummy value counts as not given, so an initialisation that did run would replace it with
    // "x". Finding it unchanged proves that the descriptor was skipped.
    msi.setProperty("KEEP", Text("{::BWICADUMMYVALUE::}"));
    describe("DESC_1", "KEEP", "STRING", "x", {}, "PKG_OFF");
    EXPECT_EQ(run(), 0u);
    EXPECT_TRUE(logged("Skipped."));
    EXPECT_EQ(property("KEEP"), "{::BWICADUMMYVALUE::}");

    // An empty K_ENPCKS is a valid list with no package enabled, so the descriptor is skipped and
    // the action succeeds.
    msi.setProperty("KVP_ENPCKS", Text("K_ENPCKS="));
    describe("DESC_1", "KEEP", "STRING", "x");
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(property("KEEP"), "{::BWICADUMMYVALUE::}");

    // An entirely empty property means that the list has not been made yet, which is an error
    // rather than "nothing enabled".
    msi.setProperty("KVP_ENPCKS", Text(""));
    EXPECT_EQ(run(), 1603u);
    EXPECT_TRUE(logged("Error 0xee000001: Enabled packages not yet available."));
}

TEST_F(InitPropertiesTest, BrokenDescriptorsFailTheAction)
{
    // The first row has all its parameters, but K_DEFVAL sorts before K_PCKCOND and ends the
    // group, so the condition counts as missing. In the last row the long root name is not
    // recognised, which leaves the root missing.
    const struct
    {
        std::vector<std::vector<std::string>> groups;
        const char* error;
    } cases[] = {
        {{{"K_DEFVAL=1", "K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P", "K_VALTYPE=STRING"}}, "Missing package condition."},
        {{{"K_PCKCOND=PKG_A"}, {"K_VALTYPE=STRING"}, {"K_DEFVAL=1"}}, "Missing property name."},
        {{{"K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P"}, {"K_DEFVAL=1"}}, "Missing value type."},
        {{{"K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P", "K_VALTYPE=STRING"}}, "Missing default value."},
        {{{"K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P", "K_VALTYPE=STRING"}, {"K_DEFVAL="}, {"K_REGROOT=HKCU"}},
         "Registry parameters found, but key is missing."},
        {{{"K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P", "K_VALTYPE=STRING"}, {"K_DEFVAL="}, {"K_REGKEY=SOFTWARE", "K_REGROOT=HKEY_LOCAL_MACHINE"}},
         "Registry parameters found, but root is missing."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.error);
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        msi.setProperty("DESC_1", Parameters(c.groups));
        EXPECT_EQ(run(), 1603u);
        EXPECT_EQ(statusCode(), "3");
        // Two lines are expected for a failure: the cause, then the descriptor it was found in.
        EXPECT_TRUE(logged(std::string("Error 0xee000010: ") + c.error));
        EXPECT_TRUE(logged("Error 0xee000010: InitProperty failed for 'DESC_1'."));
    }
    EXPECT_TRUE(logged("Error 0xee000041: Invalid registry root 'HKEY_LOCAL_MACHINE'."));
}

// An unknown root is reported where it is read, before the rest of its group, and leaves the
// root of an earlier group in force.
TEST_F(InitPropertiesTest, AnUnknownRootIsReportedAsItIsRead)
{
    msi.setProperty("DESC_1", Parameters({{"K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P", "K_VALTYPE=STRING"}, {"K_DEFVAL=d"}, {"K_REGKEY=" + std::string(kTestKey) + "\\Init", "K_REGROOT=HKCU"}, {"K_REGROOT=HKEY_CURRENT_USER", "K_REGVALNAME=Missing"}}));
    EXPECT_EQ(run(), 0u);
    const std::vector<std::string> lines = log();
    // Gives the index of a line, or the number of lines when it is absent. The ASSERT_LT below has
    // to rule out the absent case before the neighbouring positions are compared.
    const auto at = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    const auto invalid = at("Error 0xee000041: Invalid registry root 'HKEY_CURRENT_USER'.");
    ASSERT_LT(invalid, static_cast<std::ptrdiff_t>(lines.size()));
    EXPECT_EQ(at("regRootStr = HKEY_CURRENT_USER"), invalid - 1);
    EXPECT_EQ(at("regValueName = Missing"), invalid + 1);
    // The path starts with HKCU, the root of the earlier group. The key doesn't exist, so the
    // default applies and the action still returns 0.
    EXPECT_TRUE(logged("Registry key HKCU\\" + std::string(kTestKey) + "\\Init not found."));
}

TEST_F(InitPropertiesTest, AFailingDescriptorStopsTheListWithEarlierPropertiesSet)
{
    msi.setProperty("BWICA_PROP_INIT_PROPERTIES", Text("D1,D2,D3,D4,D5"));
    // D3 gets an empty value type and fails. The list is worked through in order without undoing
    // anything, so P1 and P2 keep their values and P4 is not reached.
    for (int i = 1; i <= 5; ++i)
        describe("D" + std::to_string(i), "P" + std::to_string(i), i == 3 ? "" : "STRING", "v" + std::to_string(i));
    EXPECT_EQ(run(), 1603u);
    EXPECT_EQ(property("P1"), "v1");
    EXPECT_EQ(property("P2"), "v2");
    EXPECT_EQ(property("P3"), "");
    EXPECT_EQ(property("P4"), "");

    // An empty descriptor list is a success with a log line, not an error.
    msi.setProperty("BWICA_PROP_INIT_PROPERTIES", Text(""));
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    EXPECT_EQ(run(), 0u);
    EXPECT_TRUE(logged("No properties to initialize."));
}

TEST_F(InitPropertiesTest, AHiddenPropertyKeepsItsValueOutOfTheLog)
{
    msi.setProperty("MsiHiddenProperties", Text("SECRET"));
    msi.setProperty("SECRET", Text("s3cr3t"));
    // The given value must be kept, so "fallback" in SECRET would mean that hiding had changed the
    // result and not just the log.
    describe("DESC_1", "SECRET", "STRING", "fallback");
    EXPECT_EQ(run(), 0u);
    EXPECT_EQ(property("SECRET"), "s3cr3t");
    for (const std::string& line : log())
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

// Builds on the initialisation fixture because the cache is described by the same descriptors. The
// parameter text passed to prepare() is stored as it is, so it must spell out the real delimiter.
class PropertyCacheTest : public InitPropertiesTest
{
protected:
    uint32_t prepare(const std::string& parameters)
    {
        msi.setProperty("BWICA_PROP_PREPARE_PROPERTIES_TO_CACHE", Text(parameters));
        return CaPreparePropertiesToCache(FakeMsi::kInstall);
    }
};

TEST_F(PropertyCacheTest, EnabledPropertiesAreCachedInListOrder)
{
    describe("DA", "A", "STRING", "");
    describe("DB", "B", "STRING", "");
    describe("DEMPTY", "EMPTY", "STRING", "");
    describe("DOFF", "OFF", "STRING", "", {}, "PKG_OFF");
    msi.setProperty("A", Text("1"));
    msi.setProperty("B", Text("x"));
    EXPECT_EQ(prepare("K_ENPCKS=PKG_A,PKG_B{::BWICAKVPDLMTR::}K_IP=DA,DOFF,DB,DEMPTY,DA"), 0u);
    const std::string d = "{::BWICAKVPDLMTR::}";
    // One delimiter parts name and value, two part the entries, and none follows the last, which
    // is the group format of parameter texts. DOFF is left out for its package, an empty value is
    // still cached, and DA, listed twice, appears twice.
    EXPECT_EQ(property("BWICA_PROP_PROPERTIES_TO_CACHE"), "K_PROP_NAME=A" + d + "K_PROP_VAL=1" + d + d + "K_PROP_NAME=B" + d + "K_PROP_VAL=x" + d + d + "K_PROP_NAME=EMPTY" + d + "K_PROP_VAL=" + d + d + "K_PROP_NAME=A" + d + "K_PROP_VAL=1");
}

TEST_F(PropertyCacheTest, NothingCachedLeavesTheListAlone)
{
    // The text set beforehand shows whether the action wrote the list: it must survive a run that
    // finds nothing to cache as well as a failing one.
    msi.setProperty("BWICA_PROP_PROPERTIES_TO_CACHE", Text("earlier"));
    describe("DOFF", "OFF", "STRING", "", {}, "PKG_OFF");
    EXPECT_EQ(prepare("K_ENPCKS=PKG_A{::BWICAKVPDLMTR::}K_IP=DOFF"), 0u);
    EXPECT_EQ(prepare("K_ENPCKS=PKG_A"), 0u);
    EXPECT_TRUE(logged("No properties to prepare."));
    EXPECT_EQ(property("BWICA_PROP_PROPERTIES_TO_CACHE"), "earlier");

    EXPECT_EQ(prepare("K_IP=DOFF"), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: Missing list with enabled packages."));
    // K_DEFVAL sorts before K_PCKCOND here too and hides the package condition, so the descriptor
    // is refused.
    msi.setProperty("DBAD", Parameters({{"K_DEFVAL=1", "K_PCKCOND=PKG_A"}, {"K_PROP_NAME=P"}}));
    EXPECT_EQ(prepare("K_ENPCKS=PKG_A{::BWICAKVPDLMTR::}K_IP=DBAD"), 1603u);
    EXPECT_TRUE(logged("Error 0xee000010: AppendPropertyToCache failed for 'DBAD'."));
    EXPECT_EQ(property("BWICA_PROP_PROPERTIES_TO_CACHE"), "earlier");
}

TEST_F(PropertyCacheTest, HiddenPropertiesAreNeverCached)
{
    msi.setProperty("MsiHiddenProperties", Text("PASSWORD;OTHER"));
    describe("DPW", "PASSWORD", "STRING", "");
    describe("DA", "A", "STRING", "");
    msi.setProperty("PASSWORD", Text("s3cr3t"));
    msi.setProperty("A", Text("1"));
    // The hidden property comes first in the list, yet the result has no leading delimiter:
    // separators depend on the entries written, not on the position in K_IP.
    EXPECT_EQ(prepare("K_ENPCKS=PKG_A{::BWICAKVPDLMTR::}K_IP=DPW,DA"), 0u);
    EXPECT_EQ(property("BWICA_PROP_PROPERTIES_TO_CACHE"), "K_PROP_NAME=A{::BWICAKVPDLMTR::}K_PROP_VAL=1");
    EXPECT_TRUE(logged("Property PASSWORD is hidden and is not cached."));
}
} // namespace
} // namespace bwica::testing
