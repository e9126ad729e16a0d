// The related products of the enabled packages, added to the products the setup removes.
#include "installer/customactions/Exports.h"
#include "FrameTestSupport.h"
#include "installer/customactions/RelatedProducts.h"

BWICA_EXPORT CaReviseProductsToRemove(MsiHandle hInstall);

namespace bwica::testing
{
namespace
{
// The letters are in upper case on purpose, as some tests use the same codes in lower case to
// check that the comparison ignores it.
const char* const kProductA = "{AAAAAAAA-0000-0000-0000-000000000001}";
const char* const kProductB = "{BBBBBBBB-0000-0000-0000-000000000002}";
const char* const kUpgrade1 = "{11111111-0000-0000-0000-000000000001}";
const char* const kUpgrade2 = "{22222222-0000-0000-0000-000000000002}";

TEST(RelatedProductsTextTest, CodesAreAppendedOnceAndProductsDescribed)
{
    // With an empty list to start from, no separator is put in front of the first code.
    EXPECT_EQ(FakeMsi::Narrow(AppendProductCodes(Text(""), {Text(kProductA), Text(kProductB)})), std::string(kProductA) + ";" + kProductB);
    // Product A is already listed in lower case, so it is not added again and keeps the spelling
    // it had; only B is appended.
    EXPECT_EQ(FakeMsi::Narrow(AppendProductCodes(Text("{aaaaaaaa-0000-0000-0000-000000000001}"), {Text(kProductA), Text(kProductB)})),
              std::string("{aaaaaaaa-0000-0000-0000-000000000001};") + kProductB);
    // The version is added after a "v" unless the name already contains it, as in "Tool 2.1". The
    // leading character is a bullet.
    EXPECT_EQ(DescribeProduct(Text("Tool"), Text("2.1")), MsiString(1, MsiChar(0x25CF)) + Text(" Tool v2.1"));
    EXPECT_EQ(DescribeProduct(Text("Tool 2.1"), Text("2.1")), MsiString(1, MsiChar(0x25CF)) + Text(" Tool 2.1"));
}

// Scripts two installed products and two package properties. A run names such properties in K_UCP,
// and each holds the package's condition and its upgrade codes. The upgrade codes lead through
// relatedProducts to product codes, and productInfo supplies name and version for the description.
class RelatedProductsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A visible text in place of a line break, so that the expected descriptions show where
        // lines are joined.
        msi.setProperty("UINewLine", Text("[NL]"));
        msi.setProperty("PKG_ONE_UC", Text(std::string("K_PCKCOND=PKG_ONE{::BWICAKVPDLMTR::}K_UC=") + kUpgrade1 + ";" + kUpgrade2));
        msi.setProperty("PKG_OFF_UC", Text(std::string("K_PCKCOND=PKG_OFF{::BWICAKVPDLMTR::}K_UC=") + kUpgrade2));
        installed(kProductA, "Old Tool", "1.0");
        installed(kProductB, "Tool 2.1", "2.1");
    }

    // The key is the code exactly as written. A product that was not entered here makes the query
    // for its name fail, which the last test uses.
    void installed(const char* code, const char* name, const char* version)
    {
        msi.productInfo[Text(code)] = {{Text("InstalledProductName"), Text(name)}, {Text("VersionString"), Text(version)}};
    }

    // Passes the parameters through the property the export reads, not as deferred data.
    uint32_t run(const std::string& parameters)
    {
        msi.setProperty("BWICA_PROP_REVISE_PRODUCTS_TO_REMOVE", Text(parameters));
        return CaReviseProductsToRemove(FakeMsi::kInstall);
    }

    std::string property(const std::string& name) const { return FakeMsi::Narrow(msi.property(name)); }
    // Narrowing turns the bullet into a question mark, so this is the form in which a description
    // line is compared after property().
    static std::string Line(const std::string& text) { return "?" + text; }
};

TEST_F(RelatedProductsTest, AProductRelatedTwiceIsRemovedOnce)
{
    // Both upgrade codes of PKG_ONE lead to product B, while A is already detected. The result
    // must be A;B, with B once.
    msi.relatedProducts[Text(kUpgrade1)] = {Text(kProductB)};
    msi.relatedProducts[Text(kUpgrade2)] = {Text(kProductB)};
    msi.setProperty("WIX_UPGRADE_DETECTED", Text(kProductA));
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE,PKG_TWO{::BWICAKVPDLMTR::}K_UCP=PKG_ONE_UC;PKG_OFF_UC"), 0u);
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), std::string(kProductA) + ";" + kProductB);
    // This list holds the upgrade codes that were searched, so both appear although they found the
    // same product.
    EXPECT_EQ(property("BWICA_PROP_IDLIST_OF_ADD_PRODUCTS_TO_REMOVE"), std::string(kUpgrade1) + ";" + kUpgrade2);
    EXPECT_EQ(property("BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE"), "1");
    // Compared without narrowing, so that the bullet itself is checked. The line break stands
    // between the entries and not after the last one.
    EXPECT_EQ(msi.property("BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE"),
              MsiString(1, MsiChar(0x25CF)) + Text(" Old Tool v1.0[NL]") + MsiString(1, MsiChar(0x25CF)) + Text(" Tool 2.1"));
    EXPECT_TRUE(logged("Property PKG_OFF_UC is ignored because the package is not enabled."));

    // A code the package already lists for removal, in other letter case, stays once.
    msi.setProperty("WIX_UPGRADE_DETECTED", Text("{bbbbbbbb-0000-0000-0000-000000000002}"));
    // The description is looked up under the lower-case spelling, so the product has to be entered
    // under that as well.
    installed("{bbbbbbbb-0000-0000-0000-000000000002}", "Tool 2.1", "2.1");
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_ONE_UC"), 0u);
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), "{bbbbbbbb-0000-0000-0000-000000000002}");
}

TEST_F(RelatedProductsTest, WithoutPackagePropertiesOnlyTheDetectedProductsAreDescribed)
{
    // With no property to look into and nothing detected, the run succeeds and leaves the results
    // empty.
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE"), 0u);
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), "");
    EXPECT_EQ(property("BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE"), "");
    EXPECT_EQ(property("BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE"), "");

    msi.setProperty("WIX_UPGRADE_DETECTED", Text(kProductA));
    // An unknown parameter is logged as an error but doesn't fail the run, and the detected
    // product is still described.
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_OTHER=1"), 0u);
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), kProductA);
    EXPECT_EQ(property("BWICA_PROP_IDLIST_OF_ADD_PRODUCTS_TO_REMOVE"), "");
    EXPECT_EQ(property("BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE"), Line(" Old Tool v1.0"));
    EXPECT_TRUE(logged("Error 0x80070057: Unexpected parameter 'K_OTHER' is ignored."));
}

TEST_F(RelatedProductsTest, AMaintenanceRunThatFindsFurtherInstallationsIsRefused)
{
    msi.relatedProducts[Text(kUpgrade1)] = {Text(kProductB)};
    // A non-empty Installed property is how Windows Installer marks a product that is already
    // installed, which makes this a maintenance run.
    msi.setProperty("Installed", Text("00:00:00"));
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_ONE_UC"), 1603u);
    // The status is the same number as the low part of the logged error, 0x3eb. The detected list
    // stays empty, so nothing is marked for removal by the refused run.
    EXPECT_EQ(statusCode(), "1003");
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), "");
    EXPECT_TRUE(logged("Error 0x800703eb: Additional installations detected in maintenance mode. This cannot be solved by the current setup."));

    // A first installation with the same finding goes on.
    msi.setProperty("Installed", Text(""));
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_ONE_UC"), 0u);
    EXPECT_EQ(property("WIX_UPGRADE_DETECTED"), kProductB);
}

TEST_F(RelatedProductsTest, MissingInputsAndInstallerFailuresEndWithAnError)
{
    // PKG_EMPTY is never set, so it reads as empty. PKG_NO_UC has a condition that isn't met but
    // no codes, and it is still an error: the codes are checked before the package is skipped as
    // not enabled.
    const struct
    {
        const char* parameters;
        const char* error;
    } cases[] = {{"K_UCP=PKG_ONE_UC", "Error 0xee000010: Missing list with enabled packages."},
                 {"K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_NO_UC", "Error 0xee000010: Missing upgrade codes for package."},
                 {"K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_EMPTY", "Error 0xee000010: Missing upgrade codes for package."},
                 {"K_ENPCKS=PKG_ONE{::BWICAKVPDLMTR::}K_UCP=PKG_ONE_UC",
                  "Error 0x8007065b: MsiEnumRelatedProductsW failed with "}};
    msi.setProperty("PKG_NO_UC", Text("K_PCKCOND=PKG_OFF"));
    // Only the second code fails; the search for the first ends normally with no products, so one
    // failing code is enough to fail the run. 1627 is 0x65b, the low part of the logged error.
    msi.failingRelatedProducts[Text(kUpgrade2)] = 1627; // ERROR_FUNCTION_FAILED
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.parameters);
        // The case before has left a failure status, so it is put back for each run.
        msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
        EXPECT_EQ(run(c.parameters), 1603u);
        EXPECT_EQ(statusCode(), "3");
        const std::vector<std::string> lines = log();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(c.error, 0) == 0; }));
    }

    // Lifts the scripted failure, so that the next error can only come from the product query.
    msi.failingRelatedProducts.clear();
    // This product is detected but has no entry in productInfo, so describing it fails with 1605
    // (0x645), the Windows Installer error for an unknown product.
    msi.setProperty("WIX_UPGRADE_DETECTED", Text("{CCCCCCCC-0000-0000-0000-000000000003}"));
    msi.setProperty("BWICA_PROP_STATUS_CODE", Text("0"));
    EXPECT_EQ(run("K_ENPCKS=PKG_ONE"), 1603u);
    const std::vector<std::string> lines = log();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // Checks the start and the end of the message separately and leaves out the error text
        // between them.
        return line.rfind("Error 0x80070645: MsiGetProductInfoW failed with ", 0) == 0 && line.find("to get buffer size for product name of product with code {CCCCCCCC-0000-0000-0000-000000000003}.") != std::string::npos;
    }));
}
} // namespace
} // namespace bwica::testing
