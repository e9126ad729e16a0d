// Exports that need no Windows call, driven natively through the scripted session.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"
#include "installer/customactions/MaintenanceRights.h"
#include "installer/customactions/PlatformCheck.h"
#include "installer/customactions/SafeTargets.h"

#include <filesystem>

// Declares the export itself so that the maintenance tests can call it as the installer does, with
// nothing but a session handle. Parameters go in through a property, and the outcome comes back as
// the return code, the log and the marker file.
BWICA_EXPORT CaPrepareSecureMaintenance(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
using ::testing::Contains;

// Checks the rules that tie an action's modes to its parameter source. A deferred action cannot
// read session properties and gets its text as CustomActionData, so it must name no parameter
// property. The others must name one that starts with BWICA_PROP_, except immediate-only actions
// that take no parameters.
TEST_F(FrameTest, EveryExportHasItsFrameEntry)
{
    // The count is fixed, so adding or removing an export fails here until the number is adapted.
    ASSERT_EQ(AllExports().size(), 31u);
    for (const CustomActionTraits* traits : AllExports())
    {
        // CaExamineImplicitUninstallation has exactly 31 characters, so the limit leaves no room
        // for a longer name of that kind.
        EXPECT_LE(std::string(traits->name).size(), 31u) << traits->name;
        const bool immediateWithoutParameters = traits->modes == RunModes::ImmediateOnly && traits->parameterProperty == nullptr;
        const bool deferredOnly = traits->modes == RunModes::DeferredOnly;
        if (deferredOnly)
            EXPECT_EQ(traits->parameterProperty, nullptr) << traits->name;
        else if (!immediateWithoutParameters)
            EXPECT_EQ(std::string(traits->parameterProperty).rfind("BWICA_PROP_", 0), 0u) << traits->name;
    }
}

// Feeds platform codes into CheckPlatform inside the real frame, so the outcome does not depend on
// the machine that runs the test.
class PlatformCheckTest : public FrameTest
{
protected:
    uint32_t check(uint32_t native, uint32_t process)
    {
        return CustomAction::Run(FakeMsi::kInstall, kCaCheckPlatform, [&](CustomAction& action) { return CheckPlatform(action, native, process); });
    }
    std::string property(const char* name) const { return FakeMsi::Narrow(msi.property(name)); }
};

// Both names are published even when the pair is refused, so a later step can still report what
// was found. A refusal stores status 4, unlike the 3 that other errors leave.
TEST_F(PlatformCheckTest, PublishesBothPlatformsAndAcceptsOnlyMatchingSupportedPairs)
{
    struct Case
    {
        uint32_t native, process;
        const char *nativeName, *processName;
        uint32_t result;
        const char* status;
    };
    // Two separate reasons lead to a refusal: native 2 with process 1 is x64 against x86 and fails
    // because the two differ, while 3 with 3 matches but IA64 is not supported.
    for (const Case& c : {Case{5, 5, "ARM64", "ARM64", 0, "0"}, Case{2, 2, "x64", "x64", 0, "0"}, Case{1, 1, "x86", "x86", 0, "0"},
                          Case{2, 1, "x64", "x86", 1603, "4"}, Case{5, 2, "ARM64", "x64", 1603, "4"}, Case{0, 0, "Unknown", "Unknown", 1603, "4"},
                          Case{3, 3, "IA64", "IA64", 1603, "4"}, Case{4, 4, "ARM", "ARM", 1603, "4"}})
    {
        // The stored status keeps its first error, so a 4 left by one case would hide the result
        // of the next.
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        EXPECT_EQ(check(c.native, c.process), c.result) << c.nativeName << "/" << c.processName;
        EXPECT_EQ(property("BWICA_PROP_NATIVE_PLATFORM"), c.nativeName);
        EXPECT_EQ(property("BWICA_PROP_PROCESS_PLATFORM"), c.processName);
        EXPECT_EQ(statusCode(), c.status);
    }
    EXPECT_TRUE(logged("Error 0xee000001: Platform not supported by the setup."));
    EXPECT_TRUE(logged("Property BWICA_PROP_NATIVE_PLATFORM = x64 set."));
}

TEST_F(PlatformCheckTest, UnknownCodesAndFailedWritesEndWithAnError)
{
    EXPECT_EQ(check(6, 2), 1603u);
    EXPECT_TRUE(logged("Error 0xee000001: Unexpected native platform 6."));
    EXPECT_EQ(check(2, 9), 1603u);
    EXPECT_TRUE(logged("Error 0xee000001: Unexpected process platform 9."));
    // The installer's error 1627 is 0x65B, which the log shows in its HRESULT form 0x8007065B.
    msi.failingSetProperty[Text("BWICA_PROP_PROCESS_PLATFORM")] = 1627;
    EXPECT_EQ(check(2, 2), 1603u);
    EXPECT_TRUE(logged("Error 0x8007065b: MsiSetProperty(BWICA_PROP_PROCESS_PLATFORM) failed with 0x0000065B(ERROR_FUNCTION_FAILED)."));
    EXPECT_EQ(property("BWICA_PROP_PROCESS_PLATFORM"), "");
    EXPECT_EQ(statusCode(), "3");
}

TEST_F(PlatformCheckTest, RefusesToRunDeferred)
{
    // A commit action counts as deferred too, so the mode check refuses it and the body never
    // publishes a platform.
    msi.commit = true;
    EXPECT_EQ(check(2, 2), 1603u);
    EXPECT_TRUE(logged("Error 0x80070001: CaCheckPlatform cannot run deferred."));
    EXPECT_EQ(property("BWICA_PROP_NATIVE_PLATFORM"), "");
}

// Gives each test a folder named after it and a session that passes the admin check; a test then
// changes the one property it is about.
class MaintenanceTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        directory = std::filesystem::temp_directory_path() / ("ravix-maintenance-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(directory);
        msi.setProperty("MSIUSEREALADMINDETECTION", Text("1"));
        msi.setProperty("AdminUser", Text("1"));
    }
    void TearDown() override
    {
        std::filesystem::remove_all(directory);
        FrameTest::TearDown();
    }
    // Replaces the first DIR in the text with the test's folder and a trailing slash, so
    // "K_CITD=DIR" becomes "K_CITD=<folder>/". A text without DIR is stored unchanged.
    void parameters(const std::string& text)
    {
        std::string withDirectory = text;
        const size_t at = withDirectory.find("DIR");
        if (at != std::string::npos)
            withDirectory.replace(at, 3, directory.string() + "/");
        msi.setProperty("BWICA_PROP_PREPARE_MAINTENANCE", Text(withDirectory));
    }
    bool marker() const { return std::filesystem::exists(directory / "SkipRemainingSetup.dat"); }

    std::filesystem::path directory;
};

// The package switches maintenance off with the exact value 1. A missing key, 0 and even "true"
// leave it on.
TEST_F(MaintenanceTest, AnAdministratorMaintainsUnlessThePackageSaysNo)
{
    for (const char* noMain : {"", "{::BWICAKVPDLMTR::}K_NOMAIN=0", "{::BWICAKVPDLMTR::}K_NOMAIN=true"})
    {
        parameters(std::string("K_CITD=DIR") + noMain);
        EXPECT_EQ(CaPrepareSecureMaintenance(FakeMsi::kInstall), 0u) << noMain;
        EXPECT_FALSE(marker());
    }
    EXPECT_TRUE(logged("Admin privileges detected"));
    EXPECT_TRUE(logged("Maintenance is supported."));

    parameters("K_CITD=DIR{::BWICAKVPDLMTR::}K_NOMAIN=1");
    // 259 is ERROR_NO_MORE_ITEMS, on which the installer skips the remaining actions without
    // treating the installation as failed. The marker file carries the same message to whoever
    // looks into the folder.
    EXPECT_EQ(CaPrepareSecureMaintenance(FakeMsi::kInstall), 259u);
    EXPECT_TRUE(marker());
    EXPECT_TRUE(logged("Maintenance is skipped."));
}

// An empty AdminUser counts like 0. Missing rights are an expected outcome, so the status stays 0
// and the action ends with 259, not 1603.
TEST_F(MaintenanceTest, WithoutAdminRightsTheRestIsSkippedWithoutAnError)
{
    for (const char* adminUser : {"0", ""})
    {
        msi.setProperty("AdminUser", Text(adminUser));
        parameters("K_CITD=DIR");
        EXPECT_EQ(CaPrepareSecureMaintenance(FakeMsi::kInstall), 259u);
        EXPECT_TRUE(marker());
        EXPECT_EQ(statusCode(), "0");
    }
    EXPECT_TRUE(logged("No admin privileges detected"));
    EXPECT_TRUE(logged("For security reasons, maintenance cannot be carried out if the installer was started without admin rights. "));
}

// AdminUser describes the real user only while MSIUSEREALADMINDETECTION is 1. With another value
// the check fails, although AdminUser still says 1 here.
TEST_F(MaintenanceTest, AChangedRealAdminDetectionFailsTheCheck)
{
    for (const char* value : {"", "0"})
    {
        msi.setProperty("MSIUSEREALADMINDETECTION", Text(value));
        parameters("K_CITD=DIR");
        EXPECT_EQ(CaPrepareSecureMaintenance(FakeMsi::kInstall), 1603u);
        EXPECT_TRUE(logged("Error 0x80070003: Unexpected value '" + std::string(value) + "' of MSIUSEREALADMINDETECTION. Maybe it was changed on command line."));
    }
    // The error name is just the system's text for code 3; no path is involved in this failure.
    EXPECT_TRUE(logged("Error 0x80070003: CheckAdminPrivileges failed with 0x80070003(ERROR_PATH_NOT_FOUND)."));
}

// The third text does contain the directory, but the foreign key K_BASE in front of it still makes
// the action fail.
TEST_F(MaintenanceTest, TheDirectoryIsRequiredAndAForeignKeyBeforeItHidesIt)
{
    for (const char* text : {"", "K_NOMAIN=1", "K_BASE=1{::BWICAKVPDLMTR::}K_CITD=DIR{::BWICAKVPDLMTR::}K_NOMAIN=1"})
    {
        parameters(text);
        EXPECT_EQ(CaPrepareSecureMaintenance(FakeMsi::kInstall), 1603u) << text;
    }
    EXPECT_TRUE(logged("Error 0xee000010: Missing common temporary installer directory."));
    EXPECT_FALSE(marker());
}

TEST_F(MaintenanceTest, DeferredCallersHaveAdminRightsWithoutReadingProperties)
{
    msi.scheduled = true;
    // Reading this property would now fail with error 6, so a successful check shows that the
    // deferred path does not depend on it.
    msi.failingGetProperty[Text("MSIUSEREALADMINDETECTION")] = 6;
    bool isAdmin = false;
    // CheckAdminPrivileges is called without the frame, so the test has to open the library
    // itself; TearDown closes it again.
    ASSERT_GE(WcaInitialize(FakeMsi::kInstall, "CaExecuteTask"), 0);
    EXPECT_EQ(CheckAdminPrivileges(FakeMsi::kInstall, isAdmin).value, 0u);
    EXPECT_TRUE(isAdmin);
    EXPECT_THAT(log(), Contains("Custom action is deferred, so it has administrator privileges."));
}

// An ID becomes one key name below SOFTWARE. Separators in either direction would reach another
// key, so they are refused, as are blanks, tabs and an empty ID.
TEST(SafeTargets, RegistryIdsStayOneKeyDeep)
{
    EXPECT_TRUE(IsValidRegistryId(Text("RavixSetup_1.0")));
    for (const char* id : {"", "a\\b", "..\\x", "a/b", "a b", "a\tb"})
        EXPECT_FALSE(IsValidRegistryId(Text(id))) << id;
}

TEST(SafeTargets, OnlyGuidFoldersDirectlyInsideTheParentQualify)
{
    const std::string guid = "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}";
    // The comparison ignores letter case and a trailing separator on the parent; the next call
    // also mixes slashes and backslashes.
    EXPECT_TRUE(IsGuidFolderIn(Text("C:\\Users\\u\\Temp\\" + guid), Text("C:\\users\\U\\Temp\\")));
    EXPECT_TRUE(IsGuidFolderIn(Text("C:/Users/u/Temp/" + guid + "/"), Text("C:\\Users\\u\\Temp")));
    // In order: the parent itself, a folder one level too deep, one beside the parent, a GUID
    // whose last group has 11 digits instead of 12, a path that climbs out through "..", and a
    // GUID with an underscore in place of a hyphen.
    for (const std::string& path : std::vector<std::string>{"C:\\Users\\u\\Temp", "C:\\Users\\u\\Temp\\x\\" + guid, "C:\\Users\\u\\" + guid,
                                                            "C:\\Users\\u\\Temp\\{0A1B2C3D-4E5F-6789-ABCD-EF012345678}", "C:\\Users\\u\\Temp\\..\\" + guid,
                                                            "C:\\Users\\u\\Temp\\{0A1B2C3D_4E5F-6789-ABCD-EF0123456789}"})
        EXPECT_FALSE(IsGuidFolderIn(Text(path), Text("C:\\Users\\u\\Temp"))) << path;
    // An empty parent must not match, or a bare GUID name would pass as a folder inside it.
    EXPECT_FALSE(IsGuidFolderIn(Text(guid), Text("")));
}
} // namespace
} // namespace bwica::testing
