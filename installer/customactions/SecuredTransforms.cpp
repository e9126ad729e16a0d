/*
 * Points the Windows Installer's registration of a product at the cached copies of its package and
 * transforms, and puts the registered values back on request. Both exports read a product code and
 * walk the installer's per-user data for the product whose uninstall command holds it; the key
 * name found there also names the registration key to change. Applying collects the cached file
 * names in a FoundProduct, builds a new transform list from them and saves each old value beside
 * the live one before replacing it. Disabling needs just the key name and copies the saved values
 * back, so the saved registry values are what links the two runs.
 */
#include "SecuredTransforms.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Paths.h"
#include "RegistryKey.h"
#include "ResultCodes.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Holds one subkey per user, each with a "Products" key below it; FindProduct walks these two
// levels.
const BWWString kUserData = BW_WIDE("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData");
// Both value names must stay the same between applying and disabling, since DisableFix finds the
// old values by them. The log patterns in ApplyFix spell them out again.
const BWWString kOriginalTransforms = BW_WIDE("BWIOriginalTransforms");
const BWWString kOriginalPackageName = BW_WIDE("BWIOriginalPackageName");
// The highest number AddNetSource tries as a value name, counting from "1".
constexpr uint32_t kMaxNetEntries = 99;

bool IsSeparator(brenwick::BWWChar c)
{
    return c == '\\' || c == '/';
}

// Walks back from the end to the last separator of either kind: "C:\a\b.mst" gives "b.mst", and a
// path without separators comes back whole. A path that ends in a separator gives an empty name,
// which MatchTransform has to guard against.
BWWString FileName(const BWWString& path)
{
    size_t at = path.size();
    // Testing at > 0 first keeps at - 1 from wrapping round on an empty path.
    while (at > 0 && !IsSeparator(path[at - 1]))
        --at;
    return path.substr(at);
}

BWWString Backslashes(BWWString path)
{
    for (auto& c : path)
    {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// Puts in one backslash without looking at the ends of the parts, so callers pass parts that
// neither end nor begin with one.
BWWString Join(const BWWString& first, const BWWString& second)
{
    return first + BW_WIDE('\\') + second;
}

// Logs a failed registry call with its status in HRESULT form; always false.
template <typename... Args>
bool Failed(BWSTATUS status, const char* pattern, const Args&... args)
{
    // The status goes in after the caller's arguments, so the last placeholder of a pattern is the
    // status and callers must not pass it themselves.
    LogError(HResultForm(status), pattern, args..., status);
    return false;
}

// The same for functions that return an ActionOutcome: logs the failure and ends the action with
// an error.
template <typename... Args>
ActionOutcome FailedOutcome(BWSTATUS status, const char* pattern, const Args&... args)
{
    Failed(status, pattern, args...);
    return Finish(SetupResult::Error);
}

// What FindProduct learns about the product. Without cached files requested, only found and
// productId are filled.
struct FoundProduct
{
    bool found = false;
    // The product's key name without braces, used again as the key name under the Classes
    // registration.
    BWWString productId;
    // The folder of the cached package, with backslashes and no closing separator except at a
    // drive's root.
    BWWString sourcePath;
    BWWString packageName;
    TransformTable transforms;
};

// Done means that the walk reached its end, not that a product matched; FoundProduct::found tells
// that. Failed has been logged already, while NoUserData has not, because the two callers judge it
// differently.
enum class Search
{
    Done,
    NoUserData,
    Failed
};

// The product's copy in the cache and the cached copies of its transforms.
bool ReadCachedFiles(const BWWString& productsPath, const BWWString& productKey, const RegistryKey& properties, FoundProduct& product)
{
    BWWString localPackage;
    BWSTATUS status = properties.QueryString(BW_WIDE("LocalPackage"), localPackage);
    if (status != 0)
        return Failed(status, "QueryString 'HKLM\\{}\\{}\\{}\\LocalPackage' failed with {}.", productsPath, productKey, BW_WIDE("InstallProperties"));
    const BWWString name = FileName(localPackage);
    product.packageName = name;
    // Cuts the file name off the package path: "C:\Windows\Installer\1a2b.msi" leaves
    // "C:\Windows\Installer\" here and "1a2b.msi" as packageName. An empty LocalPackage leaves
    // both empty, which ApplyFix reports.
    product.sourcePath = Backslashes(localPackage.substr(0, localPackage.size() - name.size()));
    // The folder without its closing separator, but a drive's root keeps it.
    if (product.sourcePath.size() > 1 && product.sourcePath.back() == '\\' && product.sourcePath[product.sourcePath.size() - 2] != ':')
        product.sourcePath.pop_back();

    const std::unique_ptr<RegistryKey> transforms = RegistryKey::New();
    status = transforms->OpenKey(RegistryRoot::LocalMachine, Join(Join(productsPath, productKey), BW_WIDE("Transforms")), RegistryAccess::Read);
    if (status != 0)
        return Failed(status, "Open key 'HKLM\\{}\\{}\\{}' failed with {}.", productsPath, productKey, BW_WIDE("Transforms"));
    // Running out of values is the only successful way out of this loop. A key without values
    // therefore succeeds with nothing added, and ApplyFix turns an empty table into an error.
    for (uint32_t index = 0;; ++index)
    {
        BWWString transformName;
        status = transforms->EnumValue(index, transformName);
        if (status == kErrorNoMoreItems)
            return true;
        if (status != 0)
        {
            LogError(HResultForm(status), "EnumValue(f = {}) failed with {} for registry key HKLM\\{}\\{}\\{}.", index, status, productsPath,
                     productKey, BW_WIDE("Transforms"));
            return false;
        }
        BWWString cachedName;
        status = transforms->QueryString(transformName, cachedName);
        if (status != 0)
            return Failed(status, "QueryString 'HKLM\\{}\\{}\\{}\\{}' failed with {}.", productsPath, productKey, BW_WIDE("Transforms"), transformName);
        // The value's name is the transform's name and its data is the name of the cached file.
        product.transforms.emplace(transformName, cachedName);
    }
}

// Visits every product of every user; the last product whose uninstall command holds the
// product code is the one.
Search FindProduct(const BWWString& productCode, bool readCachedFiles, FoundProduct& product, BWSTATUS& userDataStatus)
{
    const std::unique_ptr<RegistryKey> userData = RegistryKey::New();
    // The status is handed out unlogged: a missing key is an error for ApplyFix but means "nothing
    // to remove" for DisableFix.
    userDataStatus = userData->OpenKey(RegistryRoot::LocalMachine, kUserData, RegistryAccess::Read);
    if (userDataStatus != 0)
        return Search::NoUserData;

    for (uint32_t userIndex = 0;; ++userIndex)
    {
        BWWString userKey;
        BWSTATUS status = userData->EnumSubKey(userIndex, userKey);
        if (status == kErrorNoMoreItems)
            return Search::Done;
        if (status != 0)
        {
            LogError(HResultForm(status), "EnumSubKey(i = {}) failed with {} for registry key HKLM\\{}.", userIndex, status, kUserData);
            return Search::Failed;
        }
        const BWWString productsRelative = Join(userKey, BW_WIDE("Products"));
        const std::unique_ptr<RegistryKey> products = RegistryKey::New();
        status = products->OpenKey(RegistryRoot::LocalMachine, Join(kUserData, productsRelative), RegistryAccess::Read);
        // A user who installed nothing has no products.
        if (IsNotFound(status))
            continue;
        if (status != 0)
        {
            Failed(status, "Open key 'HKLM\\{}\\{}' failed with {}.", kUserData, productsRelative);
            return Search::Failed;
        }
        // The keys below are opened from HKLM by full path and not relative to products, so the
        // whole path is needed here and in the log.
        const BWWString productsPath = Join(kUserData, productsRelative);
        for (uint32_t productIndex = 0;; ++productIndex)
        {
            BWWString productKey;
            status = products->EnumSubKey(productIndex, productKey);
            if (status == kErrorNoMoreItems)
                break;
            if (status != 0)
            {
                LogError(HResultForm(status), "EnumSubKey(n = {}) failed with {} for registry key HKLM\\{}\\{}.", productIndex, status, kUserData,
                         productsRelative);
                return Search::Failed;
            }
            const std::unique_ptr<RegistryKey> properties = RegistryKey::New();
            status = properties->OpenKey(RegistryRoot::LocalMachine, Join(Join(productsPath, productKey), BW_WIDE("InstallProperties")),
                                         RegistryAccess::Read);
            if (status != 0)
            {
                Failed(status, "Open key 'HKLM\\{}\\{}\\{}' failed with {}.", productsPath, productKey, BW_WIDE("InstallProperties"));
                return Search::Failed;
            }
            BWWString uninstall;
            status = properties->QueryString(BW_WIDE("UninstallString"), uninstall);
            if (status != 0)
            {
                Failed(status, "QueryString 'HKLM\\{}\\{}\\{}\\UninstallString' failed with {}.", productsPath, productKey, BW_WIDE("InstallProperties"));
                return Search::Failed;
            }
            // A plain substring test: an uninstall command such as "MsiExec.exe /X{...}" matches
            // when the code stands anywhere in it. An empty code would be found in any command, so
            // the refusal in ReadProductCode is a precondition of this search.
            if (uninstall.find(productCode) == BWWString::npos)
                continue;
            product.found = true;
            // Strips the braces if the key name has them: "{AB12}" becomes "AB12", and "AB12"
            // stays as it is.
            product.productId = brenwick::TrimLeadingChar(productKey, BW_WIDE('{'));
            while (!product.productId.empty() && product.productId.back() == '}')
                product.productId.pop_back();
            // DisableFix passes false here, so missing cache entries of the matching product can't
            // stop a restore.
            if (readCachedFiles && !ReadCachedFiles(productsPath, productKey, *properties, product))
                return Search::Failed;
        }
    }
}

// Logs a missing code itself, so callers just return an error.
bool ReadProductCode(const CustomAction& action, BWWString& productCode)
{
    ParameterReader().Key("K_PCODE", "productCode", productCode).Read(action.Groups());
    if (!productCode.empty())
        return true;
    LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing product code.");
    return false;
}

// Adds the folder to the package's network sources unless one of them names it already.
bool AddNetSource(const BWWString& registrationPath, const BWWString& sourcePath)
{
    const std::unique_ptr<RegistryKey> net = RegistryKey::New();
    // Write access is asked for at once, because the same key is first probed and then given the
    // new value.
    const BWSTATUS opened = net->OpenKey(RegistryRoot::LocalMachine, registrationPath + BW_WIDE("\\SourceList\\Net"), RegistryAccess::ReadWrite);
    if (opened != 0)
        return Failed(opened, "Open key 'HKLM\\{}\\SourceList\\Net' failed with {}.", registrationPath);
    for (uint32_t number = 1; number <= kMaxNetEntries; ++number)
    {
        const BWWString name = brenwick::BWFormat(BW_WIDE("{}"), number);
        BWWString folder;
        const BWSTATUS status = net->QueryString(name, folder);
        // The first unused number takes the folder: with "1" and "2" present and different, "3" is
        // written. If an entry seen before that already equals the folder, nothing is written, so
        // a repeated run adds no second copy there.
        if (IsNotFound(status))
        {
            const BWSTATUS written = net->SetString(name, sourcePath, RegistryType::ExpandString);
            if (written != 0)
                return Failed(written, "SetString '{}' for 'HKLM\\{}\\SourceList\\Net\\{}' failed with {}.", sourcePath, registrationPath, name);
            return true;
        }
        if (status != 0)
            return Failed(status, "QueryString 'HKLM\\{}\\SourceList\\Net\\{}' failed with {}.", registrationPath, name);
        if (folder == sourcePath)
            return true;
    }
    return true;
}

// Every check, including the rewriting of the transform list, comes before the first SetString. An
// unknown product, an empty table or an unmatched transform therefore leaves the registered values
// as they were. Keep new checks above that point.
ActionOutcome ApplyFix(const BWWString& productCode)
{
    FoundProduct product;
    BWSTATUS userDataStatus = 0;
    const Search search = FindProduct(productCode, true, product, userDataStatus);
    if (search == Search::NoUserData)
    {
        Failed(userDataStatus, "Open key 'HKLM\\{}' failed with {}.", kUserData);
        return Finish(SetupResult::Error);
    }
    if (search == Search::Failed)
        return Finish(SetupResult::Error);
    // For failures that have no registry status of their own. The text is passed as an argument to
    // "{}", so it is never read as a pattern.
    const auto fail = [](const char* text) {
        LogError(brenwick::BWSTATUS_FAILED, "{}", text);
        return Finish(SetupResult::Error);
    };
    if (!product.found)
    {
        LogError(brenwick::BWSTATUS_FAILED, "Product key for current setup not found under 'HKLM\\{}'.", kUserData);
        return Finish(SetupResult::Error);
    }
    Log("ProductId: '{}'", product.productId);
    if (product.sourcePath.empty())
        return fail("Source path for cached files not found.");
    Log("Source path for cached files: '{}'", product.sourcePath);
    if (product.packageName.empty())
        return fail("Name of cached MSI file not found.");
    Log("Cached MSI file: '{}'", product.packageName);
    if (product.transforms.empty())
        return fail("No transformations found.");
    for (const auto& [name, cached] : product.transforms)
        Log("Transformation file: '{}', cached as: '{}'", name, cached);

    // The key name found under the user data is reused here, as both places name the product
    // alike.
    const BWWString registrationPath = BW_WIDE("SOFTWARE\\Classes\\Installer\\Products\\") + product.productId;
    const std::unique_ptr<RegistryKey> registration = RegistryKey::New();
    BWSTATUS status = registration->OpenKey(RegistryRoot::LocalMachine, registrationPath, RegistryAccess::ReadWrite);
    if (status != 0)
        return FailedOutcome(status, "Open key 'HKLM\\{}' failed with {}.", registrationPath);
    BWWString registered;
    status = registration->QueryString(BW_WIDE("Transforms"), registered);
    if (status != 0)
        return FailedOutcome(status, "QueryString 'HKLM\\{}\\Transforms' failed with {}.", registrationPath);
    // One character is at most the prefix with no transform behind it. The test also makes the
    // access to registered[0] below valid.
    if (registered.size() < 2)
        return fail("No transformation found, so this custom action should not be called.");
    // RewriteTransformList drops the first character unseen, so it must be known to be a prefix; a
    // plain list would lose the first letter of its first name.
    if (registered[0] != '@' && registered[0] != '|')
    {
        LogError(brenwick::BWSTATUS_FAILED,
                 "No prefix for secured transformation found in value '{}' of 'HKLM\\{}\\Transforms', so this custom action should not be called.",
                 registered, registrationPath);
        return Finish(SetupResult::Error);
    }
    BWWString rewritten;
    BWWString unmatched;
    if (!RewriteTransformList(registered, product.transforms, product.sourcePath, rewritten, unmatched))
    {
        LogError(brenwick::BWSTATUS_FAILED, "Transformation for '{}' not found.", unmatched);
        return Finish(SetupResult::Error);
    }
    // The old list is saved before the live value changes. If saving fails, the action stops with
    // "Transforms" still untouched.
    status = registration->SetString(kOriginalTransforms, registered, RegistryType::ExpandString);
    if (status != 0)
        return FailedOutcome(status, "SetString '{}' for 'HKLM\\{}\\BWIOriginalTransforms' failed with {}.", registered, registrationPath);
    status = registration->SetString(BW_WIDE("Transforms"), rewritten, RegistryType::ExpandString);
    if (status != 0)
        return FailedOutcome(status, "SetString '{}' for 'HKLM\\{}\\Transforms' failed with {}.", rewritten, registrationPath);

    const std::unique_ptr<RegistryKey> sourceList = RegistryKey::New();
    status = sourceList->OpenKey(RegistryRoot::LocalMachine, registrationPath + BW_WIDE("\\SourceList"), RegistryAccess::ReadWrite);
    if (status != 0)
        return FailedOutcome(status, "Open key 'HKLM\\{}\\SourceList' failed with {}.", registrationPath);
    BWWString packageName;
    status = sourceList->QueryString(BW_WIDE("PackageName"), packageName);
    if (status != 0)
        return FailedOutcome(status, "QueryString 'HKLM\\{}\\SourceList\\PackageName' failed with {}.", registrationPath);
    // Saved before it is replaced, as with the transforms. The type is String here and
    // ExpandString for the transform list; DisableFix restores each value with the same type.
    status = sourceList->SetString(kOriginalPackageName, packageName, RegistryType::String);
    if (status != 0)
        return FailedOutcome(status, "SetString '{}' for 'HKLM\\{}\\SourceList\\BWIOriginalPackageName' failed with {}.", packageName, registrationPath);
    status = sourceList->SetString(BW_WIDE("PackageName"), product.packageName, RegistryType::String);
    if (status != 0)
        return FailedOutcome(status, "SetString '{}' for 'HKLM\\{}\\SourceList\\PackageName' failed with {}.", product.packageName, registrationPath);

    // The installer looks for PackageName in the folders of its source list, so the cached name
    // needs the cache folder listed as well.
    if (!AddNetSource(registrationPath, product.sourcePath))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

// Writes the saved copy back under the value's own name; an empty or missing copy means there is
// nothing to restore.
bool RestoreSaved(RegistryKey& key, const BWWString& keyPath, const BWWString& savedName, const BWWString& valueName, uint32_t type)
{
    // The saved copy is left in place, so running the restore again writes the same value once
    // more.
    BWWString saved;
    const BWSTATUS status = key.QueryString(savedName, saved);
    if (IsNotFound(status) || (status == 0 && saved.empty()))
        return true;
    if (status != 0)
        return Failed(status, "QueryString 'HKLM\\{}\\{}' failed with {}.", keyPath, savedName);
    const BWSTATUS written = key.SetString(valueName, saved, type);
    if (written != 0)
        return Failed(written, "SetString '{}' for 'HKLM\\{}\\{}' failed with {}.", saved, keyPath, valueName);
    return true;
}

// Mirrors ApplyFix, but a product that can't be found counts as success, since there is then no
// registration to restore.
ActionOutcome DisableFix(const BWWString& productCode)
{
    FoundProduct product;
    BWSTATUS userDataStatus = 0;
    const Search search = FindProduct(productCode, false, product, userDataStatus);
    if (search == Search::NoUserData)
    {
        // Only a missing key means that there is nothing to do. Other failures, such as denied
        // access, are logged here because FindProduct leaves this status to its caller.
        if (IsNotFound(userDataStatus))
        {
            Log("Key HKLM\\{} doesn't exist. No fix to remove.", kUserData);
            return Finish(SetupResult::Success);
        }
        Failed(userDataStatus, "Open key 'HKLM\\{}' failed with {}.", kUserData);
        return Finish(SetupResult::Error);
    }
    if (search == Search::Failed)
        return Finish(SetupResult::Error);
    if (!product.found)
    {
        Log("Product ID not found. No fix to remove.");
        return Finish(SetupResult::Success);
    }
    Log("ProductId: '{}'", product.productId);
    const BWWString registrationPath = BW_WIDE("SOFTWARE\\Classes\\Installer\\Products\\") + product.productId;
    const std::unique_ptr<RegistryKey> registration = RegistryKey::New();
    BWSTATUS status = registration->OpenKey(RegistryRoot::LocalMachine, registrationPath, RegistryAccess::ReadWrite);
    if (status != 0)
        return FailedOutcome(status, "Open key 'HKLM\\{}' failed with {}.", registrationPath);
    // The two restores are independent: without a saved transform list this returns true and the
    // package name is still handled.
    if (!RestoreSaved(*registration, registrationPath, kOriginalTransforms, BW_WIDE("Transforms"), RegistryType::ExpandString))
        return Finish(SetupResult::Error);

    const BWWString sourceListPath = registrationPath + BW_WIDE("\\SourceList");
    const std::unique_ptr<RegistryKey> sourceList = RegistryKey::New();
    status = sourceList->OpenKey(RegistryRoot::LocalMachine, sourceListPath, RegistryAccess::ReadWrite);
    if (status != 0)
        return FailedOutcome(status, "Open key 'HKLM\\{}\\SourceList' failed with {}.", registrationPath);
    if (!RestoreSaved(*sourceList, sourceListPath, kOriginalPackageName, BW_WIDE("PackageName"), RegistryType::String))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace

// Looks for equal names in a first pass over the whole table, so a loose match can't win over an
// exact one further on. The result points into table and is valid only as long as that entry
// exists.
const TransformTable::value_type* MatchTransform(const TransformTable& table, const BWWString& piece)
{
    const BWWString pieceFile = FileName(piece);
    for (const auto& entry : table)
    {
        // Without the test for an empty pieceFile, a piece ending in a separator would match a
        // name that ends in one too.
        if (entry.first == piece || (!pieceFile.empty() && FileName(entry.first) == pieceFile))
            return &entry;
    }
    const TransformTable::value_type* longest = nullptr;
    for (const auto& entry : table)
    {
        // With "a.mst" and "data.mst" in the table, the piece "xdata.mst" contains both, and the
        // longer "data.mst" is taken. Empty names are skipped because they are contained in every
        // piece.
        if (!entry.first.empty() && piece.find(entry.first) != BWWString::npos && (longest == nullptr || entry.first.size() > longest->first.size()))
            longest = &entry;
    }
    return longest;
}

// For example, "@de.mst;:emb.mst" with "de.mst" cached as "1a.mst" in "C:\Windows\Installer"
// becomes "|C:\Windows\Installer\1a.mst;:emb.mst". On false, rewritten holds a partial list and
// must not be used.
bool RewriteTransformList(const BWWString& registered, const TransformTable& table, const BWWString& sourcePath, BWWString& rewritten,
                          BWWString& unmatched)
{
    rewritten = BW_WIDE("|");
    bool first = true;
    // The prefix is skipped from index 1; an empty list starts at 0, as index 1 would lie beyond
    // its end.
    for (const BWWString& piece : brenwick::Split(registered.substr(registered.empty() ? 0 : 1), {BW_WIDE(";")}))
    {
        // A flag is needed because rewritten already holds "|" before the first piece.
        if (!first)
            rewritten += BW_WIDE(';');
        first = false;
        // An embedded transform is stored inside the package itself, so it has no cached file to
        // point to.
        if (!piece.empty() && piece[0] == ':')
        {
            rewritten += piece;
            continue;
        }
        // An empty piece counts as unmatched, which makes the whole rewrite fail with an empty
        // unmatched.
        const TransformTable::value_type* entry = piece.empty() ? nullptr : MatchTransform(table, piece);
        if (entry == nullptr)
        {
            unmatched = piece;
            return false;
        }
        // Only the cached name is converted here; ReadCachedFiles has already given sourcePath its
        // backslashes.
        rewritten += JoinPath(sourcePath, Backslashes(entry->second));
    }
    return true;
}

// Stops before any registry access when the product code is missing.
ActionOutcome ApplyFixForSecuredTransforms(CustomAction& action)
{
    BWWString productCode;
    if (!ReadProductCode(action, productCode))
        return Finish(SetupResult::Error);
    return ApplyFix(productCode);
}

ActionOutcome DisableFixForSecuredTransforms(CustomAction& action)
{
    BWWString productCode;
    if (!ReadProductCode(action, productCode))
        return Finish(SetupResult::Error);
    return DisableFix(productCode);
}
} // namespace bwica

BWICA_EXPORT CaApplyFix4SecuredTransforms(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaApplyFix4SecuredTransforms, bwica::ApplyFixForSecuredTransforms);
}

// Takes the same product code parameter as the applying export, so that both find the same
// product.
BWICA_EXPORT CaDisableFix4SecuredTransforms(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaDisableFix4SecuredTransforms, bwica::DisableFixForSecuredTransforms);
}
