/*
 * Gives installer properties their start values, each as laid down in a descriptor property.
 * InitProperties walks the list of descriptors and runs one PropertyInitialiser for each, stopping
 * at the first failure. Run checks that the package is enabled, reads the description, settles the
 * value and writes it. A value already set wins over one from the registry, and that wins over the
 * default. The default is put into the working value first, so a registry value that cannot be
 * read leaves it in force.
 */
#include "PropertyInitialisation.h"

#include "installer/support/BWTextHelpers.h"
#include "Exports.h"
#include "InstallerLog.h"
#include "Parameters.h"
#include "Properties.h"
#include "PropertyDescriptor.h"
#include "PropertyValueType.h"
#include "RegistryKey.h"
#include "RegistryPaths.h"
#include "ResultCodes.h"

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// A property holding exactly this text counts as not yet set, which keeps it apart from one that
// was given a real value.
constexpr const char* kNotSetMarker = "{::BWICADUMMYVALUE::}";
constexpr const char* kCurrentDirectory = "CURRENTDIRECTORY";

// A value given on the command line as "NAME" alone arrives as the current directory.
bool IsCurrentDirectoryValue(const BWWString& value)
{
    const size_t length = std::char_traits<char>::length(kCurrentDirectory);
    // Just the beginning is compared and case is ignored, so "CurrentDirectory" followed by more
    // text matches as well.
    return value.size() >= length && brenwick::EqualsNoCase(value.substr(0, length), MsiText(kCurrentDirectory).c_str());
}

// The registry source as gathered from all groups. root.isSet decides whether a lookup is planned;
// an empty valueName passes the checks in Run.
struct RegistrySource
{
    NamedRegistryRoot root;
    BWWString keyPath;
    BWWString valueName;
};

// The registry pass; a root name is looked up as it is taken, so an unknown name leaves the
// root of an earlier group in force.
RegistrySource ReadRegistrySource(const std::vector<ParameterGroup>& groups)
{
    RegistrySource source;
    // All passes write to the same source, so a later group replaces what it names and leaves the
    // rest: a key path from group 1 and a value name from group 2 end up together.
    for (const ParameterGroup& group : groups)
    {
        BWWString rootName;
        ParameterReader()
            .Key("K_REGKEY", "regKeyStr", source.keyPath)
            .Key("K_REGROOT", "regRootStr", rootName, [&source](const BWWString& name) { source.root.Take(name); })
            .Key("K_REGVALNAME", "regValueName", source.valueName)
            .Read({group});
    }
    return source;
}

// Handles one descriptor. Run fills name, type, hidden and value in turn, and the helpers below
// work on these fields, so they depend on the steps of Run that come before them.
class PropertyInitialiser
{
public:
    PropertyInitialiser(MsiHandle installHandle, const BWWString& descriptor)
        : install(installHandle), descriptorName(descriptor) {}

    // Returns 0 when the property was set and also when its package is not enabled; each other
    // early return carries the status of the step that failed.
    BWSTATUS Run()
    {
        Log("InitProperty({}) [ ", descriptorName);
        BWWString enabledPackages;
        BWSTATUS status = GetProperty(install, "KVP_ENPCKS", enabledPackages);
        if (status != 0)
        {
            LogError(status, "GetProperty( BWICA_PROP_KVP_ENABLED_PACKAGES ) failed with {}.", status);
            return status;
        }
        // The list of enabled packages has to be filled before this action runs; an empty one is
        // an error here, not a reason to skip.
        if (enabledPackages.empty())
            return Fail(brenwick::BWSTATUS_FAILED, "Enabled packages not yet available.");

        std::vector<ParameterGroup> groups;
        status = GetParams(install, PropertyNameText(descriptorName), groups);
        if (status != 0)
        {
            LogError(status, "GetParams('{}') failed with {}.", descriptorName, status);
            return status;
        }

        const BWWString condition = ReadPackageCondition(groups);
        if (condition.empty())
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing package condition.");
        // The text has the form "key=list". "X=A,B" gives two pieces, of which the second is the
        // list; "A,B" gives one and "X=A=B" three, and both are refused. The key itself is not
        // compared with anything.
        const std::vector<BWWString> keyAndList = brenwick::Split(enabledPackages, {BW_WIDE("=")});
        if (keyAndList.size() != 2)
        {
            LogError(kInvalidArgHResult, "Property with enabled packages has invalid value {}.", enabledPackages);
            return kInvalidArgHResult;
        }
        // Skipping comes before the checks of name, type and default, so these may be incomplete
        // for a package that is not enabled.
        if (!IsListed(brenwick::Split(keyAndList[1], {BW_WIDE(",")}), condition))
        {
            Log("Skipped.");
            Log("InitProperty ]");
            return 0;
        }

        ReadPropertyNameAndType(groups, name, &type);
        if (name.empty())
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing property name.");
        if (type.empty())
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing value type.");
        // Shown depends on this flag, which starts as false, so it is set before Shown is first
        // called.
        hidden = IsHiddenProperty(install, PropertyNameText(name));

        // An empty default is allowed, so the value alone cannot tell whether K_DEFVAL was there;
        // the flag can.
        bool haveDefault = false;
        ParameterReader().Key("K_DEFVAL", "defaultValue = '{}'", value, &haveDefault).Read(groups);
        if (!haveDefault)
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Missing default value.");
        Log("{}[{}] = '{}' (default value)", name, type, Shown(value));

        RegistrySource registry = ReadRegistrySource(groups);
        // A source must be complete enough or absent: a root needs a key, and a key or value name
        // needs a root. With none of the three, the registry is not searched.
        if (registry.root.isSet && registry.keyPath.empty())
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry parameters found, but key is missing.");
        if (registry.root.isSet)
        {
            const uint32_t platform = NativePlatform();
            // The path is changed in place, so ReadRegistryValue opens the key with the
            // placeholders already replaced.
            if (!ReplaceRegistryPlaceholders(registry.keyPath, platform))
                return Fail(brenwick::BWSTATUS_FAILED, "Unexpected native platform {}.", platform);
        }
        else if (!registry.keyPath.empty() || !registry.valueName.empty())
        {
            return Fail(brenwick::BWSTATUS_MISSING_ARGUMENT, "Registry parameters found, but root is missing.");
        }

        // At this point value holds the default. What follows replaces it with the existing value
        // or, failing that, with one from the registry.
        BWWString existing;
        status = GetProperty(install, PropertyNameText(name), existing);
        if (status != 0)
        {
            LogError(status, "GetProperty('{}') failed with {}.", name, status);
            return status;
        }
        // Both cases below are turned into an empty text, so they take the same way as an empty
        // property: on to the registry or the default.
        if (existing == MsiText(kNotSetMarker))
        {
            Log("Property {} was not yet set.", name);
            existing.clear();
        }
        else if (IsCurrentDirectoryValue(existing))
        {
            Log("Property {} was provided on the command line, but without value.", name);
            existing.clear();
        }
        if (!existing.empty())
        {
            Log("{} = '{}' (existing value from command line or code)", name, Shown(existing));
            // A wrong type is an error and does not fall back to the registry or the default, so a
            // bad value from the command line is reported.
            if (!IsValueOfPropertyType(type, existing))
            {
                LogError(brenwick::BWSTATUS_INVALID_DATA, "Existing value '{}' of property {} has not the required type {}.", Shown(existing), name, type);
                return brenwick::BWSTATUS_INVALID_DATA;
            }
            value = existing;
            Log("New: {} = '{}' (existing value is preferred to the default value)", name, Shown(value));
        }
        else if (!registry.keyPath.empty())
        {
            status = ReadRegistryValue(registry);
            if (status != 0)
                return status;
        }

        // Written in every case that gets this far, even when the existing value was kept; this
        // also replaces the marker of a property that was not yet set.
        const uint32_t set = SetProperty(install, PropertyNameText(name), value);
        if (set != 0)
        {
            LogError(HResultForm(set), "MsiSetProperty('{}' = '{}') failed with {}.", name, Shown(value), BWSTATUS(set));
            return HResultForm(set);
        }
        Log("InitProperty ]");
        return 0;
    }

private:
    // Logs a message and hands back the same status, so a failing step can end its method in one
    // return statement.
    template <typename... Args>
    BWSTATUS Fail(BWSTATUS status, const char* pattern, const Args&... args)
    {
        LogError(status, pattern, args...);
        return status;
    }

    // A property the package hides keeps its value out of the log.
    BWWString Shown(const BWWString& text) const { return hidden ? MsiText(kHiddenValue) : text; }

    // Takes the registry value into the working value when it can be read; only a value of a
    // type the property does not accept fails the property.
    BWSTATUS ReadRegistryValue(const RegistrySource& registry)
    {
        Log("Searching {} in registry ...", name);
        const std::unique_ptr<RegistryKey> key = RegistryKey::New();
        BWSTATUS status = key->OpenKey(registry.root.root, registry.keyPath, RegistryAccess::Read);
        // A missing key is an ordinary case and gets a plain log entry, while other failures are
        // logged as errors. Both return 0 and leave the default in value.
        if (IsNotFound(status))
        {
            Log("Registry key {}\\{} not found.", registry.root.name, registry.keyPath);
            return 0;
        }
        if (status != 0)
        {
            LogError(HResultForm(status), "OpenKey '{}' failed with {}.", registry.keyPath, status);
            return 0;
        }
        uint32_t registryType = 0;
        // The type is asked for first because it decides which query function reads the data.
        status = key->QueryValueType(registry.valueName, registryType);
        if (IsNotFound(status))
        {
            Log("Registry value {}\\{}\\{} not found.", registry.root.name, registry.keyPath, registry.valueName);
            return 0;
        }
        if (status != 0)
        {
            LogError(HResultForm(status), "QueryValueType '{}' failed with {}.", registry.valueName, status);
            return 0;
        }

        // Unlike a failed read, a mismatch returns an error status, which Run passes on and which
        // ends the whole action.
        const auto mismatch = [&]() {
            return Fail(brenwick::BWSTATUS_INVALID_TYPE, "Registry value type {} doesn't match property value type {}.", registryType, type);
        };
        BWWString found;
        switch (registryType)
        {
            // Both text types are read in the same way, but AcceptsRegistryType still gets the
            // actual one and can tell them apart.
            case RegistryType::String:
            case RegistryType::ExpandString:
            {
                if (!AcceptsRegistryType(type, registryType))
                    return mismatch();
                status = key->QueryString(registry.valueName, found);
                if (status != 0)
                {
                    LogError(HResultForm(status), "QueryString for '{}' failed with {}.", registry.valueName, status);
                    return 0;
                }
                Log("{} = '{}' in registry", name, Shown(found));
                break;
            }
            case RegistryType::Binary:
            {
                std::vector<uint8_t> bytes;
                // Here the data is read before the type is checked, so a binary value that cannot
                // be read keeps the default even if its type would not fit.
                status = key->QueryBinaryData(registry.valueName, bytes);
                if (status != 0)
                {
                    LogError(HResultForm(status), "QueryBinaryData for '{}' failed with {}.", registry.valueName, status);
                    return 0;
                }
                if (!AcceptsRegistryType(type, registryType))
                    return mismatch();
                Log("{} = '... {} bytes ...' in registry", name, static_cast<uint32_t>(bytes.size()));
                // Properties hold text, so the bytes are turned into hex text before they become
                // the value.
                found = BytesAsHexText(bytes);
                break;
            }
            case RegistryType::Dword:
            {
                if (!AcceptsRegistryType(type, registryType))
                    return mismatch();
                uint32_t number = 0;
                status = key->QueryDword(registry.valueName, number);
                if (status != 0)
                {
                    LogError(HResultForm(status), "QueryDword for '{}' failed with {}.", registry.valueName, status);
                    return 0;
                }
                // The number is not yet text and cannot go through Shown, so the hidden case is
                // handled here.
                if (hidden)
                    Log("{} = {} in registry", name, kHiddenValue);
                else
                    Log("{} = {} in registry", name, number);
                found = DwordAsText(number);
                break;
            }
            // A registry type without a case of its own is logged as an error, but the property
            // goes on with its default.
            default:
                LogError(brenwick::BWSTATUS_INVALID_PARAMETER, "Type {} of registry value '{}' not supported.", registryType, registry.valueName);
                return 0;
        }
        // Reached just after a successful read; the earlier returns leave value untouched. An
        // empty text found in the registry also replaces the default.
        value = found;
        Log("New: {} = '{}' (registry value is preferred to the default value)", name, Shown(value));
        return 0;
    }

    MsiHandle install;
    BWWString descriptorName;
    BWWString name;
    BWWString type;
    BWWString value; // the working value
    bool hidden = false;
};
} // namespace

// A new object for each descriptor keeps the name, type and value of one property from carrying
// over to the next.
BWSTATUS InitProperty(MsiHandle install, const BWWString& descriptorName)
{
    return PropertyInitialiser(install, descriptorName).Run();
}

ActionOutcome InitProperties(CustomAction& action)
{
    BWWString descriptors;
    const BWSTATUS status = GetProperty(action.Install(), "BWICA_PROP_INIT_PROPERTIES", descriptors);
    if (status != 0)
    {
        LogError(status, "GetProperty( BWICA_PROP_INIT_PROPERTIES ) failed with {}.", status);
        return Finish(SetupResult::Error);
    }
    if (descriptors.empty())
    {
        Log("No properties to initialize.");
        return Finish(SetupResult::Success);
    }
    // Properties are set one by one in list order. When the third of four fails, the first two
    // keep their new values and the fourth is not handled.
    for (const BWWString& descriptor : brenwick::Split(descriptors, {BW_WIDE(",")}))
    {
        const BWSTATUS initialised = InitProperty(action.Install(), descriptor);
        if (initialised != 0)
        {
            LogError(initialised, "InitProperty failed for '{}'.", descriptor);
            // BWSTATUS_INVALID_DATA, which Run returns for an existing value of the wrong type,
            // gets its own result. A registry value of the wrong type gives BWSTATUS_INVALID_TYPE
            // and so ends as a general error.
            return Finish(initialised == brenwick::BWSTATUS_INVALID_DATA ? SetupResult::PropertyTypeMismatch : SetupResult::Error);
        }
    }
    Log("Finished successfully.");
    return Finish(SetupResult::Success);
}
} // namespace bwica

BWICA_EXPORT CaInitProperties(MsiHandle hInstall)
{
    return bwica::CustomAction::Run(hInstall, bwica::kCaInitProperties, bwica::InitProperties);
}
