/*
 * Finds installed products that share an upgrade code with the enabled packages and adds them to
 * those the setup is already going to remove. The action reads its parameters, follows them to one
 * property per package, and asks Windows Installer for the products of each upgrade code. The
 * product codes found are merged into WIX_UPGRADE_DETECTED, and a readable description is built
 * from each product's name and version. That property has to be filled before the action runs,
 * because its content also decides whether this counts as an upgrade. The three result properties
 * are written last, after all lookups have succeeded.
 */
#include "RelatedProducts.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "PropertyDescriptor.h"
#include "ResultCodes.h"

#include <memory>
#include <new>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Bounds the enumeration for one upgrade code. Reaching the bound counts as success, with the
// products found up to then.
constexpr uint32_t kMaxRelatedProducts = 1000;
// A product code in braces has 38 characters; one more is for the terminating NUL.
constexpr uint32_t kProductCodeBufferSize = 39;
constexpr BWSTATUS kMaintenanceRefusedStatus{0x800703EB};
constexpr BWSTATUS kNoProductInfoStatus{0x80070003};

struct PackageUpgradeCodes
{
    bool enabled = false;
    BWWString upgradeCodes;
};

// Every parameter of the package-specific property counts: one condition among the enabled
// packages makes the package enabled.
PackageUpgradeCodes ReadPackageProperty(const std::vector<ParameterGroup>& groups, const BWWString& propertyName,
                                        const std::vector<BWWString>& enabledPackages)
{
    PackageUpgradeCodes package;
    for (const ParameterGroup& group : groups)
    {
        for (const auto& [key, value] : group)
        {
            if (key == BW_WIDE("K_PCKCOND"))
            {
                Log("pckCondition = {} of property {}", value, propertyName);
                package.enabled = package.enabled || IsListed(enabledPackages, value);
            }
            else if (key == BW_WIDE("K_UC"))
            {
                // A later parameter replaces an earlier one, so the last list of upgrade codes
                // counts, while a single matching condition is enough to enable the package.
                Log("upgradeCodesStr = {} of property {}", value, propertyName);
                package.upgradeCodes = value;
            }
            else
            {
                // Logged as an error, yet the action goes on without the parameter.
                LogError(kInvalidArgHResult, "Unexpected parameter '{}' in package-specific property is ignored.", key);
            }
        }
    }
    return package;
}

// Adds to both sets, which the caller carries across all packages, so a product reached through
// several upgrade codes is kept once. An upgrade code enters matched only when at least one
// product was found for it. After a failure the sets keep what was added before, and the caller
// gives up.
bool FindRelatedProducts(const BWWString& upgradeCode, std::set<BWWString>& related, std::set<BWWString>& matched)
{
    MsiApi& api = MsiApi::Current();
    // Windows Installer expects the index to start at 0 and rise by one with each call until it
    // reports no more items.
    for (uint32_t index = 0; index < kMaxRelatedProducts; ++index)
    {
        MsiChar productCode[kProductCodeBufferSize] = {};
        const uint32_t result = api.EnumRelatedProducts(upgradeCode.c_str(), index, productCode);
        if (result == msi::kNoMoreItems)
            return true;
        if (result != 0)
        {
            LogError(HResultForm(result), "MsiEnumRelatedProductsW failed with {} for product {} with upgrade code = {}.", BWSTATUS(result), index,
                     upgradeCode);
            return false;
        }
        // Makes sure the text ends inside the buffer before it is logged and copied as a string.
        productCode[kProductCodeBufferSize - 1] = 0;
        Log("MsiEnumRelatedProductsW: UpgradeCode {}: ProductCode {} found.", upgradeCode, productCode);
        related.insert(productCode);
        matched.insert(upgradeCode);
    }
    return true;
}

// One attribute of an installed product; what names it in the messages is "name" or "version".
bool ReadProductInfo(const BWWString& productCode, const char* attribute, const char* what, BWWString& value)
{
    MsiApi& api = MsiApi::Current();
    const MsiString attributeName = MsiText(attribute);
    uint32_t length = 0;
    const uint32_t sizing = api.GetProductInfo(productCode.c_str(), attributeName.c_str(), nullptr, &length);
    // Both codes are good answers to a question about size; the length is filled in either way.
    if (sizing != 0 && sizing != kErrorMoreData)
    {
        LogError(HResultForm(sizing), "MsiGetProductInfoW failed with {} to get buffer size for product {} of product with code {}.", BWSTATUS(sizing), what,
                 productCode);
        return false;
    }
    // An attribute that exists but is empty is treated as an error, so a product without a name or
    // version stops the whole action.
    if (length == 0)
    {
        LogError(kNoProductInfoStatus, "MsiGetProductInfoW returned char count {} for product {} of product with code {}.", length, what, productCode);
        return false;
    }
    // The reported length leaves out the terminating NUL, while the capacity passed in must
    // include it: a name of 10 characters needs a buffer of 11.
    const uint32_t bufferSize = length + 1;
    // The nothrow form returns null when memory runs out, so that case is logged and reported like
    // the other failures instead of leaving as an exception.
    std::unique_ptr<MsiChar[]> buffer(new (std::nothrow) MsiChar[bufferSize]);
    if (!buffer)
    {
        LogError(brenwick::BWSTATUS_NO_MEMORY, "AllocateBuffer({}) failed with {}.", static_cast<uint32_t>(bufferSize * sizeof(MsiChar)),
                 brenwick::BWSTATUS_NO_MEMORY);
        return false;
    }
    buffer[0] = 0;
    // A copy, because the call overwrites it with the length of the text, and bufferSize is still
    // needed to place the last NUL.
    uint32_t capacity = bufferSize;
    const uint32_t read = api.GetProductInfo(productCode.c_str(), attributeName.c_str(), buffer.get(), &capacity);
    if (read != 0)
    {
        LogError(HResultForm(read), "MsiGetProductInfoW failed with {} to get product {} of product with code {}.", BWSTATUS(read), what, productCode);
        return false;
    }
    buffer[bufferSize - 1] = 0;
    value = buffer.get();
    return true;
}

bool SetPublished(MsiHandle install, const char* name, const BWWString& value)
{
    const uint32_t result = SetProperty(install, name, value);
    if (result == 0)
        return true;
    if (std::string(name) == "WIX_UPGRADE_DETECTED")
        LogError(HResultForm(result), "MsiSetProperty('WIX_UPGRADE_DETECTED' = '{}') failed with {}.", value, BWSTATUS(result));
    else
        LogError(HResultForm(result), "MsiSetProperty('{}' = '{}') failed with {}.", name, value, BWSTATUS(result));
    return false;
}

// The set gives sorted order without duplicates, so the list does not depend on the order of the
// packages.
BWWString Join(const std::set<BWWString>& pieces)
{
    BWWString joined;
    for (const BWWString& piece : pieces)
    {
        if (!joined.empty())
            joined += BW_WIDE(';');
        joined += piece;
    }
    return joined;
}
} // namespace

// The detected text stays in front as it is; only codes not yet in it are added, compared without
// case. Detected "{A}" with related "{a}" and "{B}" gives "{A};{B}".
BWWString AppendProductCodes(const BWWString& detected, const std::set<BWWString>& related)
{
    BWWString text = detected;
    for (const BWWString& code : related)
    {
        bool present = false;
        // The text is split again for each code, so codes appended in earlier rounds are compared
        // too. The sizes must agree as well, because a comparison of C strings would stop at a NUL
        // inside the text.
        for (const BWWString& existing : brenwick::Split(text, {BW_WIDE(";")}))
            present = present || (existing.size() == code.size() && brenwick::EqualsNoCase(existing, code.c_str()));
        if (present)
            continue;
        if (!text.empty())
            text += BW_WIDE(';');
        text += code;
    }
    return text;
}

// A version already contained in the name is not repeated: "App 2.1" with version "2.1" gives "App
// 2.1" after the bullet, whereas "App" gives "App v2.1".
BWWString DescribeProduct(const BWWString& name, const BWWString& version)
{
    const BWWString bullet(1, static_cast<brenwick::BWWChar>(0x25CF));
    if (name.find(version) != BWWString::npos)
        return bullet + brenwick::BWFormat(BW_WIDE(" {}"), name);
    return bullet + brenwick::BWFormat(BW_WIDE(" {} v{}"), name, version);
}

// Each failure is logged where it happens and ends the action with SetupResult::Error. The one
// case with its own result is a maintenance run that meets further installations.
ActionOutcome ReviseProductsToRemove(CustomAction& action)
{
    const MsiHandle install = action.Install();
    BWWString enabledPackagesText;
    BWWString upgradeCodeProperties;
    ParameterReader(ParameterReader::UnknownKey::IsReported)
        .Key("K_ENPCKS", "enabledPackagesStr", enabledPackagesText)
        .Key("K_UCP", "upgradeCodePropertiesStr", upgradeCodeProperties)
        .Read(action.Groups());
    if (enabledPackagesText.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing list with enabled packages.");
        return Finish(SetupResult::Error);
    }
    const std::vector<BWWString> enabledPackages = brenwick::Split(enabledPackagesText, {BW_WIDE(",")});

    std::set<BWWString> related;
    std::set<BWWString> matchedUpgradeCodes;
    // This list is optional. Without it no products are looked up, and those already detected are
    // still described and published.
    if (!upgradeCodeProperties.empty())
    {
        for (const BWWString& propertyName : brenwick::Split(upgradeCodeProperties, {BW_WIDE(";")}))
        {
            std::vector<ParameterGroup> groups;
            const BWSTATUS status = GetParams(install, PropertyNameText(propertyName), groups);
            if (status != 0)
            {
                LogError(status, "GetParams failed with {}.", status);
                return Finish(SetupResult::Error);
            }
            const PackageUpgradeCodes package = ReadPackageProperty(groups, propertyName, enabledPackages);
            // Tested before the enabled flag, so a package without upgrade codes is an error even
            // when it is not enabled.
            if (package.upgradeCodes.empty())
            {
                LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing upgrade codes for package.");
                return Finish(SetupResult::Error);
            }
            if (!package.enabled)
            {
                Log("Property {} is ignored because the package is not enabled.", propertyName);
                continue;
            }
            for (const BWWString& upgradeCode : brenwick::Split(package.upgradeCodes, {BW_WIDE(";")}))
            {
                if (!FindRelatedProducts(upgradeCode, related, matchedUpgradeCodes))
                    return Finish(SetupResult::Error);
            }
        }
    }

    BWWString detected;
    BWSTATUS status = GetProperty(install, "WIX_UPGRADE_DETECTED", detected);
    if (status != 0)
    {
        LogError(status, "GetProperty( WIX_UPGRADE_DETECTED ) failed with {}.", status);
        return Finish(SetupResult::Error);
    }
    // Decided from the value as it was before this action adds to it. Taken after the merge,
    // products found here would make a plain maintenance run look like an upgrade.
    const bool isUpgrade = !detected.empty();
    if (isUpgrade)
    {
        const uint32_t result = SetProperty(install, "BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE", MsiText("1"));
        if (result != 0)
        {
            LogError(HResultForm(result), "MsiSetProperty('{}' = '1') failed with {}.", "BWICA_PROP_IS_CURRENT_PRODUCT_UPGRADE", BWSTATUS(result));
            return Finish(SetupResult::Error);
        }
    }
    BWWString installed;
    status = GetProperty(install, "Installed", installed);
    if (status != 0)
    {
        LogError(status, "GetProperty( Installed ) failed with {}.", status);
        return Finish(SetupResult::Error);
    }
    BWWString newLine;
    status = GetProperty(install, "UINewLine", newLine);
    if (status != 0)
    {
        LogError(status, "GetProperty( UINewLine ) failed with {}.", status);
        return Finish(SetupResult::Error);
    }

    const BWWString productsToRemove = AppendProductCodes(detected, related);
    const BWWString upgradeCodeList = Join(matchedUpgradeCodes);
    // Installed is set when the product is already on the machine. If such a run is not an upgrade
    // but related products were found, it is refused before the result properties are written.
    if (!installed.empty() && !isUpgrade && !related.empty())
    {
        LogError(kMaintenanceRefusedStatus, "Additional installations detected in maintenance mode. This cannot be solved by the current setup.");
        return Finish(SetupResult::FurtherInstallations);
    }

    BWWString description;
    if (!productsToRemove.empty())
    {
        // Goes over the merged list, so products detected earlier are described along with those
        // found here. The line break goes between entries, with none after the last.
        for (const BWWString& productCode : brenwick::Split(productsToRemove, {BW_WIDE(";")}))
        {
            BWWString name;
            BWWString version;
            if (!ReadProductInfo(productCode, "InstalledProductName", "name", name) || !ReadProductInfo(productCode, "VersionString", "version", version))
                return Finish(SetupResult::Error);
            if (!description.empty())
                description += newLine;
            description += DescribeProduct(name, version);
        }
        Log("Description for products to remove:\n{}", description);
    }

    // Written in this order and stopped at the first failure, so properties set before it keep
    // their new values. Empty texts are passed on as well when nothing was found.
    if (!SetPublished(install, "WIX_UPGRADE_DETECTED", productsToRemove) || !SetPublished(install, "BWICA_PROP_IDLIST_OF_ADD_PRODUCTS_TO_REMOVE", upgradeCodeList) || !SetPublished(install, "BWICA_PROP_DESCRIPTION_OF_PRODUCTS_TO_REMOVE", description))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace bwica

BWICA_EXPORT CaReviseProductsToRemove(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaReviseProductsToRemove, bwica::ReviseProductsToRemove);
}
