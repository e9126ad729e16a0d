/*
 * Writes a registry key with an optional value for an enabled package, or takes them away again,
 * as the action's parameter groups say. ReadCommon fills one Element and decides whether the
 * action goes on. The checks then settle type, handling and number of values, which must happen
 * before ReadValuePass, since that number sizes its list. Setting creates the key and writes the
 * value; removal takes out the value first and then deletes empty keys from the deepest upward.
 * Failures are logged where they occur and end as an error outcome, while a package that is not
 * enabled ends as success with the registry untouched.
 */
#include "RegistryElements.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "PropertyDescriptor.h"
#include "RegistryKey.h"
#include "RegistryPaths.h"
#include "ResultCodes.h"

#include <algorithm>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// The given value replaces the old one. This is the default, and the one handling that a single
// value may have.
const BWWString kOverwrite = BW_WIDE("O");
const BWWString kAppend = BW_WIDE("AAM");
const BWWString kPrepend = BW_WIDE("PAM");
// The one type that holds several values; CheckTypeAndList leaves other types to the single-value
// rules.
const BWWString kMultiString = BW_WIDE("REG_MULTI_SZ");

// Both exports read the same parameters, so one text serves both.
struct Element
{
    // Must be listed in enabledPackages, or the action is skipped.
    BWWString condition;
    BWWString enabledPackages;
    bool deleteIfNotEmpty = false;

    NamedRegistryRoot root;
    BWWString keyPath;
    // Empty means the key's default value. An empty name does not count as a value parameter, so
    // the default value is addressed by giving a type.
    BWWString valueName;
    // Empty means that the element is the key alone; then no value is written or removed.
    BWWString type;
    BWWString handling;
    int32_t numberOfValues = -1; // negative: not given

    // One text per index, sized by ReadValuePass; it stays empty when that pass does not run.
    std::vector<BWWString> values;

    bool NumberGiven() const { return numberOfValues >= 0; }
    // One of these is enough to make the type mandatory in CheckTypeAndList, so a name without a
    // type is an error and not a bare key.
    bool HasValueParameters() const { return !valueName.empty() || !type.empty() || !handling.empty() || NumberGiven(); }
};

void ReadConditionPass(const std::vector<ParameterGroup>& groups, Element& element)
{
    // Each group is read by itself, so taken tells whether this very group carries the flag. A
    // later group that has it overrides an earlier one.
    for (const ParameterGroup& group : groups)
    {
        BWWString deleteIfNotEmpty;
        bool taken = false;
        ParameterReader()
            .Key("K_DELNEMPTY", nullptr, deleteIfNotEmpty, &taken)
            .Key("K_ENPCKS", "enabledPackagesStr", element.enabledPackages)
            .Key("K_PCKCOND", "pckCondition", element.condition)
            .Read({group});
        if (taken)
        {
            // Text other than "0" turns the flag on, so "1" and "false" have the same effect.
            element.deleteIfNotEmpty = deleteIfNotEmpty != BW_WIDE("0");
            Log("deleteIfNotEmpty = {}", element.deleteIfNotEmpty ? "true" : "false");
        }
    }
}

// False when the number of values does not convert; the root is looked up as it is taken.
bool ReadRegistryPass(const std::vector<ParameterGroup>& groups, Element& element)
{
    for (const ParameterGroup& group : groups)
    {
        BWWString rootName;
        BWWString number;
        bool numberTaken = false;
        ParameterReader()
            .Key("K_OLDVALH", "regOldValueHandling = '{}'", element.handling)
            .Key("K_REGKEY", "regKeyStr", element.keyPath)
            .Key("K_REGROOT", "regRootStr", rootName, [&element](const BWWString& name) { element.root.Take(name); })
            .Key("K_REGVALNAME", "regValueName", element.valueName)
            .Key("K_VALNB", "regNumberOfValues", number, &numberTaken)
            .Key("K_VALTYPE", "regValueType = '{}'", element.type)
            .Read({group});
        if (numberTaken)
        {
            int32_t converted = 0;
            if (brenwick::BWConvertStringToNumeric(number.c_str(), converted) != 0)
            {
                LogError(brenwick::BWSTATUS_INVALID_DATA, "Value '{}' of key {} is not an integer.", number, "K_VALNB");
                return false;
            }
            // A negative number becomes the mark for "not given": -5 is stored as -1, and the
            // checks then treat it like a missing number.
            element.numberOfValues = converted < 0 ? -1 : converted;
        }
    }
    return true;
}

// The value pass: keys that are numbers name the values; a group ends at its first other key.
bool ReadValuePass(const std::vector<ParameterGroup>& groups, Element& element)
{
    // Both callers run this pass only when numberOfValues is above zero, so the cast cannot turn
    // the mark -1 into a huge count.
    const uint32_t count = static_cast<uint32_t>(element.numberOfValues);
    // Each index starts as an empty text. With three values and only the keys 0 and 2, values[1]
    // stays empty and no error is raised.
    element.values.assign(count, BWWString());
    for (const ParameterGroup& group : groups)
    {
        for (const auto& [key, text] : group)
        {
            uint32_t index = 0;
            // This leaves the current group only. Numeric keys after the other key are not looked
            // at, but the next group is still read.
            if (brenwick::BWConvertStringToNumeric(key.c_str(), index) != 0)
                break;
            Log("value[{}] = {}", index, group.IsHidden() ? MsiText(kHiddenValue) : text);
            // The test guards the write below: with a count of 2, the indexes 0 and 1 pass and 2
            // fails. An index that comes twice keeps its last text.
            if (index >= count)
            {
                LogError(brenwick::BWSTATUS_INVALID_DATA, "Value for index {} found, but the number of values is {}.", index, count);
                return false;
            }
            element.values[index] = text;
        }
    }
    return true;
}

// The steps both exports share; false when the action ends here, with the result in outcome.
bool ReadCommon(const CustomAction& action, Element& element, ActionOutcome& outcome)
{
    // The condition is read and decided before the registry parameters, so a package that is not
    // enabled ends as success even when those are missing or wrong.
    ReadConditionPass(action.Groups(), element);
    // Error is set in advance, so the failing returns below need not set it; only the skip changes
    // it. When the function returns true, outcome still holds Error and the caller must not use
    // it.
    outcome = Finish(SetupResult::Error);
    if (element.condition.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing package condition.");
        return false;
    }
    if (element.enabledPackages.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing list of enabled packages.");
        return false;
    }
    // With the list "A,B", the condition "B" lets the action go on, while "C" skips it.
    if (!IsListed(brenwick::Split(element.enabledPackages, {BW_WIDE(",")}), element.condition))
    {
        Log("Skipped.");
        outcome = Finish(SetupResult::Success);
        return false;
    }
    if (!ReadRegistryPass(action.Groups(), element))
        return false;
    if (!element.root.isSet)
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry root is missing.");
        return false;
    }
    if (element.keyPath.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry key is missing.");
        return false;
    }
    const uint32_t platform = NativePlatform();
    // The path is changed in place, so creating, opening, the depth test and the clean-up of
    // parents all work on the replaced text.
    if (!ReplaceRegistryPlaceholders(element.keyPath, platform))
    {
        LogError(brenwick::BWSTATUS_FAILED, "Unexpected native platform {}.", platform);
        return false;
    }
    return true;
}

void DefaultHandling(Element& element)
{
    // A given handling is kept even when it is unknown. CheckSingleValue, CombineMultiString or
    // RemoveValue refuses it later, where it is needed.
    if (!element.handling.empty())
        return;
    element.handling = kOverwrite;
    Log("regOldValueHandling not provided. Default value = '{}' set.", element.handling);
}

// Value parameters need a type; a list needs its number of values and takes "O" by default.
bool CheckTypeAndList(Element& element)
{
    if (element.type.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry value parameters found, but value type is missing.");
        return false;
    }
    // Other types return without defaults. Setting gets them from CheckSingleValue; removal does
    // without, because RemoveValue deletes such a value by its name alone.
    if (element.type != kMultiString)
        return true;
    DefaultHandling(element);
    // Zero counts as given, so a list without entries is allowed. No value pass runs for it and
    // values stays empty.
    if (!element.NumberGiven())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry value of type list found, but the number of values is missing.");
        return false;
    }
    return true;
}

// A value that is no list is one value that replaces the old one.
bool CheckSingleValue(Element& element)
{
    // With the default of 1, ReadValuePass runs and accepts key 0 only. A given 0 is refused below
    // just like a 2.
    if (!element.NumberGiven())
    {
        element.numberOfValues = 1;
        Log("regNumberOfValues not provided. Default value = '{}' set.", element.numberOfValues);
    }
    else if (element.numberOfValues != 1)
    {
        LogError(brenwick::BWSTATUS_INVALID_DATA, "Registry value found, that is not of list type, but the number of values is {}.", element.numberOfValues);
        return false;
    }
    if (element.handling.empty())
    {
        DefaultHandling(element);
    }
    else if (element.handling != kOverwrite)
    {
        LogError(brenwick::BWSTATUS_INVALID_DATA, "Registry value found, that is not of list type, but the handling of the old value is invalid.");
        return false;
    }
    return true;
}

// A multi-string value that is not there counts as an empty list.
bool ReadOldList(const RegistryKey& key, const Element& element, std::vector<BWWString>& old)
{
    const BWSTATUS status = key.QueryMultiString(element.valueName, old);
    // Thus appending to a missing value creates it, and removing from it leaves nothing to keep.
    if (IsNotFound(status))
    {
        Log("Value '{}' not found.", element.valueName);
        old.clear();
        return true;
    }
    if (status != 0)
    {
        LogError(HResultForm(status), "QueryMultiString('{}'} failed with {}.", element.valueName, status);
        return false;
    }
    return true;
}

bool HexTextToBytes(const BWWString& text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Digits go in pairs, high one first: "1F" gives the byte 0x1F. The bound keeps the second
    // read inside the text but would drop a single last digit, so WriteValue refuses odd lengths
    // before it calls this.
    for (size_t at = 0; at + 1 < text.size(); at += 2)
    {
        const int high = brenwick::HexDigitValue(text[at]);
        const int low = brenwick::HexDigitValue(text[at + 1]);
        // On false, bytes may already hold the pairs before the bad one, so the caller must not
        // write them.
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return true;
}

bool WriteValue(RegistryKey& key, const Element& element)
{
    // Types with a single value use this first text. A list of zero entries leaves values empty,
    // and front() must not be called then.
    const BWWString& text = element.values.empty() ? BWWString() : element.values.front();
    if (element.type == BW_WIDE("REG_DWORD"))
    {
        uint32_t number = 0;
        const BWSTATUS converted = brenwick::BWConvertStringToNumeric(text.c_str(), number);
        if (converted != 0)
        {
            LogError(converted, "Value {} is not of type DWORD.", text);
            return false;
        }
        const BWSTATUS status = key.SetDword(element.valueName, number);
        if (status != 0)
        {
            LogError(HResultForm(status), "SetDword('{}' = {}} failed with {}.", element.valueName, number, status);
            return false;
        }
        return true;
    }
    if (element.type == BW_WIDE("REG_BINARY"))
    {
        if (text.size() % 2 != 0)
        {
            LogError(brenwick::BWSTATUS_INVALID_DATA, "Invalid binary string {}. The string size must be a multiple of 2.", text);
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!HexTextToBytes(text, bytes))
        {
            LogError(brenwick::BWSTATUS_INVALID_DATA, "Binary string {} contains invalid characters.", text);
            return false;
        }
        const BWSTATUS status = key.SetBinaryData(element.valueName, bytes);
        if (status != 0)
        {
            LogError(HResultForm(status), "SetBinaryData('{}' = {}} failed with {}.", element.valueName, text, status);
            return false;
        }
        return true;
    }
    if (element.type == BW_WIDE("REG_SZ") || element.type == BW_WIDE("REG_EXPAND_SZ"))
    {
        const uint32_t registryType = element.type == BW_WIDE("REG_SZ") ? RegistryType::String : RegistryType::ExpandString;
        const BWSTATUS status = key.SetString(element.valueName, text, registryType);
        if (status != 0)
        {
            LogError(HResultForm(status), "SetString('{}' = {}} with type {} failed with {}.", element.valueName, text, element.type, status);
            return false;
        }
        return true;
    }
    if (element.type == kMultiString)
    {
        // Under "O" the given texts are the whole new list and the old value is not read.
        // Otherwise CombineMultiString replaces this copy with the merged list.
        std::vector<BWWString> list = element.values;
        if (element.handling != kOverwrite)
        {
            std::vector<BWWString> old;
            if (!ReadOldList(key, element, old))
                return false;
            if (!CombineMultiString(old, element.values, element.handling, list))
            {
                LogError(brenwick::BWSTATUS_INVALID_DATA, "Unexpected handling type '{}'.", element.handling);
                return false;
            }
        }
        const BWSTATUS status = key.SetMultiString(element.valueName, list);
        if (status != 0)
        {
            LogError(HResultForm(status), "SetMultiString('{}'} failed with {}.", element.valueName, status);
            return false;
        }
        return true;
    }
    // An unknown type passes the earlier checks under the rules for single values and is refused
    // here.
    LogError(brenwick::BWSTATUS_INVALID_DATA, "Unexpected value type {}.", element.type);
    return false;
}

bool DeleteElementValue(RegistryKey& key, const Element& element)
{
    const BWSTATUS status = key.DeleteValue(element.valueName);
    if (status == 0)
    {
        if (element.valueName.empty())
            Log("Default registry value of key '{}\\{}' deleted.", element.root.name, element.keyPath);
        else
            Log("Registry value '{}' of key '{}\\{}' deleted.", element.valueName, element.root.name, element.keyPath);
        return true;
    }
    // A value that is already gone is the state that removal wants, so removing it twice does not
    // fail.
    if (IsNotFound(status))
    {
        Log("Value '{}' not found.", element.valueName);
        return true;
    }
    LogError(HResultForm(status), "DeleteValue '{}' failed with {}.", element.valueName, status);
    return false;
}

bool RemoveValue(RegistryKey& key, const Element& element)
{
    // A value that replaced the old one is deleted whole. Only a list that was merged with older
    // entries is taken apart, so that those entries survive.
    if (element.type != kMultiString || element.handling == kOverwrite)
        return DeleteElementValue(key, element);
    std::vector<BWWString> old;
    if (!ReadOldList(key, element, old))
        return false;
    if (element.handling != kAppend && element.handling != kPrepend)
    {
        LogError(brenwick::BWSTATUS_INVALID_DATA, "Unexpected handling type '{}'.", element.handling);
        return false;
    }
    const std::vector<BWWString> rest = RemoveGivenEntries(old, element.values);
    // Deleting the value instead of writing an empty list lets CleanUpEmptyKeys find the key
    // empty. A value that was missing from the start also comes this way and counts as removed.
    if (rest.empty())
        return DeleteElementValue(key, element);
    const BWSTATUS status = key.SetMultiString(element.valueName, rest);
    if (status != 0)
    {
        LogError(HResultForm(status), "SetMultiString('{}'} failed with {}.", element.valueName, status);
        return false;
    }
    return true;
}

bool OpenRoot(RegistryKey& key, const Element& element)
{
    // The empty path opens the root itself, because DeleteSubKey and DeleteTree are given paths
    // that start there.
    const BWSTATUS status = key.OpenKey(element.root.root, BWWString(), RegistryAccess::All);
    if (status != 0)
    {
        LogError(HResultForm(status), "OpenKey '{}' failed with {}.", element.root.name, status);
        return false;
    }
    return true;
}

// Keys directly below a root (SOFTWARE, the user hives, ...) hold what other programs own:
// nothing here deletes them, whatever the parameters say.
bool IsDeepEnoughToDelete(const BWWString& path)
{
    // SOFTWARE has depth 1 and is kept; a key one level below it has depth 2 and may be deleted.
    return RegistryPathDepth(path) >= 2;
}

// Deletes the element's key and its parents, deepest first, as long as each is empty.
bool CleanUpEmptyKeys(const Element& element)
{
    for (const BWWString& candidate : EmptyKeyCandidates(element.keyPath))
    {
        // Candidates get shorter from turn to turn, so the first one that is too shallow ends the
        // climb. This is the normal end, not a failure.
        if (!IsDeepEnoughToDelete(candidate))
        {
            Log("Registry key '{}' is directly below the root and is kept.", candidate);
            return true;
        }
        const std::unique_ptr<RegistryKey> key = RegistryKey::New();
        const BWSTATUS opened = key->OpenKey(element.root.root, candidate, RegistryAccess::ReadWrite);
        // A key that is gone says nothing about its parent, so the climb goes on. After RemoveTree
        // this is expected for the element's own key.
        if (IsNotFound(opened))
            continue;
        if (opened != 0)
        {
            LogError(HResultForm(opened), "OpenKey '{}\\{}' failed with {}.", element.root.name, candidate, opened);
            return false;
        }
        BWWString name;
        // Asking for index 0 is enough to learn whether the key holds a value or a subkey. With
        // another answer, an error included, the key is kept and the climb ends, because its
        // parents then hold at least this key.
        if (key->EnumValue(0, name) != kErrorNoMoreItems || key->EnumSubKey(0, name) != kErrorNoMoreItems)
            return true;
        // Windows removes a deleted key only when its last handle is closed, so this handle goes
        // first. The object then serves for the root, from which the key is deleted.
        key->Close();
        if (!OpenRoot(*key, element))
            return false;
        const BWSTATUS deleted = key->DeleteSubKey(candidate);
        if (deleted != 0)
        {
            LogError(HResultForm(deleted), "DeleteSubKey '{}' failed with {}.", candidate, deleted);
            return false;
        }
        Log("Registry key '{}' deleted.", candidate);
    }
    return true;
}

ActionOutcome RemoveTree(const Element& element)
{
    // Tested before the registry is opened. Here the shallow path is an error, since its deletion
    // was asked for; CleanUpEmptyKeys merely stops at one.
    if (!IsDeepEnoughToDelete(element.keyPath))
    {
        LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Registry tree '{}' is directly below the root and is not deleted.", element.keyPath);
        return Finish(SetupResult::Error);
    }
    {
        // The block ends the life of this root object before the clean-up opens keys of its own.
        const std::unique_ptr<RegistryKey> root = RegistryKey::New();
        if (!OpenRoot(*root, element))
            return Finish(SetupResult::Error);
        const BWSTATUS deleted = root->DeleteTree(element.keyPath);
        if (deleted != 0)
        {
            LogError(HResultForm(deleted), "DeleteTree '{}' failed with {}.", element.keyPath, deleted);
            return Finish(SetupResult::Error);
        }
        Log("Registry tree '{}' deleted.", element.keyPath);
    }
    // With the tree gone, its parents may have become empty, so they are tried next.
    if (!CleanUpEmptyKeys(element))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace

std::vector<BWWString> RemoveGivenEntries(std::vector<BWWString> entries, const std::vector<BWWString>& given)
{
    // The list is a copy, so the caller's stays as it was. From a, b, a the given text a leaves b,
    // a; given twice, it leaves b. A text that is not found is passed over.
    for (const BWWString& text : given)
    {
        const auto found = std::find(entries.begin(), entries.end(), text);
        if (found != entries.end())
            entries.erase(found);
    }
    return entries;
}

bool CombineMultiString(const std::vector<BWWString>& old, const std::vector<BWWString>& given, const BWWString& handling,
                        std::vector<BWWString>& combined)
{
    // Taking the given texts out first keeps a repeated run from doubling them. With the old list
    // a, b, c and the given b, "AAM" yields a, c, b and "PAM" yields b, a, c; a second run changes
    // neither.
    const std::vector<BWWString> rest = RemoveGivenEntries(old, given);
    if (handling == kAppend)
    {
        // The result is overwritten before given is read, so combined and given must be different
        // lists. WriteValue passes a copy for this reason.
        combined = rest;
        combined.insert(combined.end(), given.begin(), given.end());
        return true;
    }
    if (handling == kPrepend)
    {
        combined = given;
        combined.insert(combined.end(), rest.begin(), rest.end());
        return true;
    }
    // combined is left as it came in.
    return false;
}

ActionOutcome SetRegistryElement(CustomAction& action)
{
    Element element;
    ActionOutcome outcome;
    if (!ReadCommon(action, element, outcome))
        return outcome;

    // CheckTypeAndList must come first, as CheckSingleValue relies on a type being there. Without
    // value parameters both are passed over and just the key is created.
    if (element.HasValueParameters() && (!CheckTypeAndList(element) || (element.type != kMultiString && !CheckSingleValue(element))))
        return Finish(SetupResult::Error);
    // Relies on the checks above having filled in the number. A list of zero entries skips the
    // pass but is still written below, as an empty list.
    if (!element.type.empty() && element.numberOfValues > 0 && !ReadValuePass(action.Groups(), element))
        return Finish(SetupResult::Error);

    // This is the first change to the registry. A missing type or an index out of range has ended
    // the action by now, so neither leaves a new key behind.
    const std::unique_ptr<RegistryKey> key = RegistryKey::New();
    const BWSTATUS created = key->Create(element.root.root, element.keyPath);
    if (created != 0)
    {
        LogError(HResultForm(created), "Create/Open key '{}\\{}' failed with {}.", element.root.name, element.keyPath, created);
        return Finish(SetupResult::Error);
    }
    if (!element.type.empty() && !WriteValue(*key, element))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}

ActionOutcome RemoveRegistryElement(CustomAction& action)
{
    Element element;
    ActionOutcome outcome;
    if (!ReadCommon(action, element, outcome))
        return outcome;
    // The tree goes with whatever it holds, so the value parameters are neither checked nor read.
    if (element.deleteIfNotEmpty)
        return RemoveTree(element);

    // CheckSingleValue is not needed here: the number, handling and text of a single value have no
    // effect on its removal.
    if (element.HasValueParameters())
    {
        if (!CheckTypeAndList(element))
            return Finish(SetupResult::Error);
        // The given texts tell RemoveValue which entries of a merged list to take out.
        if (element.type == kMultiString && element.numberOfValues > 0 && !ReadValuePass(action.Groups(), element))
            return Finish(SetupResult::Error);
    }

    {
        // The block ends the life of this key object before CleanUpEmptyKeys tries to delete the
        // same key.
        const std::unique_ptr<RegistryKey> key = RegistryKey::New();
        const BWSTATUS opened = key->OpenKey(element.root.root, element.keyPath, RegistryAccess::ReadWrite);
        // Nothing is left to remove, so this is a success; it returns before the clean-up and
        // leaves the parents alone.
        if (IsNotFound(opened))
        {
            Log("Registry key {}\\{} not found.", element.root.name, element.keyPath);
            return Finish(SetupResult::Success);
        }
        if (opened != 0)
        {
            LogError(HResultForm(opened), "OpenKey '{}\\{}' failed with {}.", element.root.name, element.keyPath, opened);
            return Finish(SetupResult::Error);
        }
        // The value must go before the clean-up, which keeps a key that still holds one. If its
        // removal fails, no key is deleted.
        if (!element.type.empty() && !RemoveValue(*key, element))
            return Finish(SetupResult::Error);
    }
    if (!CleanUpEmptyKeys(element))
        return Finish(SetupResult::Error);
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace bwica

// Run receives the handle, the action's name and the function with the work, so the export holds
// no logic of its own.
BWICA_EXPORT CaSetRegistryElement(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaSetRegistryElement, bwica::SetRegistryElement);
}

BWICA_EXPORT CaRemoveRegistryElement(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaRemoveRegistryElement, bwica::RemoveRegistryElement);
}
