/*
 * Collects the current values of selected properties in one parameter text and publishes it as a
 * property. PreparePropertiesToCache takes the enabled packages and the descriptor names from the
 * action's parameters and calls AppendPropertyToCache for each descriptor in list order, all
 * adding to the same text. The first failure ends the action before the text is published, so no
 * partial list gets out.
 */
#include "PropertyCache.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "PropertyDescriptor.h"
#include "ResultCodes.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
BWSTATUS AppendPropertyToCache(MsiHandle install, const BWWString& descriptorName, const std::vector<BWWString>& enabledPackages,
                               BWWString& cacheText)
{
    Log("AppendPropertyToCache({}) [ ", descriptorName);
    std::vector<ParameterGroup> groups;
    // descriptorName is the property that holds the description; the property to be cached is
    // named inside it by K_PROP_NAME.
    BWSTATUS status = GetParams(install, PropertyNameText(descriptorName), groups);
    if (status != 0)
    {
        LogError(status, "GetParams('{}') failed with {}.", descriptorName, status);
        return status;
    }
    const BWWString condition = ReadPackageCondition(groups);
    if (condition.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing package condition.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    // This test comes before the name is required, so a description for a package that is not
    // enabled may lack its name without failing the action.
    if (!IsListed(enabledPackages, condition))
    {
        Log("Skipped.");
        Log("AppendPropertyToCache ]");
        return 0;
    }
    BWWString name;
    ReadPropertyNameAndType(groups, name, nullptr);
    if (name.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing property name.");
        return brenwick::BWSTATUS_MISSING_ARGUMENT;
    }
    // The cached values are stored in the registry until the setup continues: a property the
    // package hides (a password, a key) stays out of it.
    if (IsHiddenProperty(install, PropertyNameText(name)))
    {
        Log("Property {} is hidden and is not cached.", name);
        Log("AppendPropertyToCache ]");
        return 0;
    }
    BWWString value;
    status = GetProperty(install, PropertyNameText(name), value);
    if (status != 0)
    {
        LogError(status, "GetProperty('{}') failed with {}.", name, status);
        return status;
    }
    const BWWString delimiter = MsiText(kParameterDelimiter);
    // The doubled delimiter goes between groups, not before the first, so ParseParameterText can
    // split the text without meeting an empty group.
    if (!cacheText.empty())
        cacheText += delimiter + delimiter;
    // With D for the delimiter, the name P and the value 7 append "K_PROP_NAME=PDK_PROP_VAL=7". An
    // empty value is appended too and leaves "K_PROP_VAL=" at the end.
    cacheText += brenwick::BWFormat(BW_WIDE("{}={}{}{}={}"), BW_WIDE("K_PROP_NAME"), name, delimiter, BW_WIDE("K_PROP_VAL"), value);
    Log("AppendPropertyToCache ]");
    return 0;
}

ActionOutcome PreparePropertiesToCache(CustomAction& action)
{
    BWWString enabledPackages;
    BWWString descriptors;
    // This reader leaves a group at its first unknown key, so a foreign key that sorts before
    // K_ENPCKS or K_IP keeps them from being read.
    ParameterReader().Key("K_ENPCKS", "enabledPackagesStr", enabledPackages).Key("K_IP", "initProps", descriptors).Read(action.Groups());
    if (enabledPackages.empty())
    {
        LogError(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing list with enabled packages.");
        return Finish(SetupResult::Error);
    }
    // No descriptors means no work and counts as success, unlike a missing package list, which is
    // an error.
    if (descriptors.empty())
    {
        Log("No properties to prepare.");
        return Finish(SetupResult::Success);
    }
    const std::vector<BWWString> enabled = brenwick::Split(enabledPackages, {BW_WIDE(",")});
    BWWString cacheText;
    for (const BWWString& descriptor : brenwick::Split(descriptors, {BW_WIDE(",")}))
    {
        const BWSTATUS status = AppendPropertyToCache(action.Install(), descriptor, enabled, cacheText);
        if (status != 0)
        {
            LogError(status, "AppendPropertyToCache failed for '{}'.", descriptor);
            return Finish(SetupResult::Error);
        }
    }
    // When every descriptor was skipped, the property is not written and keeps whatever it held
    // before.
    if (!cacheText.empty())
    {
        const uint32_t set = SetProperty(action.Install(), "BWICA_PROP_PROPERTIES_TO_CACHE", cacheText);
        if (set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty(BWICA_PROP_PROPERTIES_TO_CACHE) failed with {}.", BWSTATUS(set));
            return Finish(SetupResult::Error);
        }
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace bwica

BWICA_EXPORT CaPreparePropertiesToCache(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaPreparePropertiesToCache, bwica::PreparePropertiesToCache);
}
