/*
 * Turns delimiter-separated text into parameter groups and copies the values of known keys into
 * variables of the caller. GetParams reads a property and hands its text to ParseParameterText,
 * which keeps just the groups with at least one valid parameter. A ParameterReader is set up by
 * chained Key calls and then run by Read. It holds plain pointers to the caller's variables and
 * log names, so these must live until Read has returned.
 */
#include "Parameters.h"

#include "installer/support/BWTextHelpers.h"
#include "InstallerLog.h"
#include "Properties.h"
#include "ResultCodes.h"

#include <cstring>

using brenwick::BWSTATUS;
using brenwick::BWWString;

namespace bwica
{
namespace
{
// Splits one parameter at its first "=": keys never hold "=", values may (paths, addresses).
bool SplitParameter(const BWWString& parameter, BWWString& key, BWWString& value)
{
    const size_t equals = parameter.find(MsiChar('='));
    // "A=b=c" gives the key "A" and the value "b=c", and "A=" gives an empty value; "=b" and "A"
    // are refused.
    if (equals == BWWString::npos || equals == 0)
        return false;
    key = parameter.substr(0, equals);
    value = parameter.substr(equals + 1);
    return true;
}
} // namespace

std::vector<ParameterGroup> ParseParameterText(const BWWString& text, bool hidden)
{
    const BWWString delimiter = MsiText(kParameterDelimiter);
    std::vector<ParameterGroup> groups;
    // Groups are cut at the doubled delimiter before parameters are cut at the single one,
    // otherwise the group borders would be lost. With D for the delimiter, "A=1DB=2DDC=3" gives
    // one group with A and B and one with C.
    for (const BWWString& groupText : brenwick::Split(text, {delimiter + delimiter}))
    {
        if (groupText.empty())
        {
            Log("Empty parameter group found. It is ignored.");
            continue;
        }
        ParameterGroup group;
        group.SetHidden(hidden);
        for (const BWWString& parameter : brenwick::Split(groupText, {delimiter}))
        {
            BWWString key;
            BWWString value;
            if (SplitParameter(parameter, key, value))
                group.Insert(key, value);
            else if (hidden)
                LogError(kInvalidArgHResult, "Invalid parameter '{}' is ignored.", kHiddenValue);
            else
                LogError(kInvalidArgHResult, "Invalid parameter '{}' is ignored.", parameter);
        }
        if (!group.Empty())
            groups.push_back(std::move(group));
        else if (hidden)
            LogError(kInvalidArgHResult, "Group without valid parameters found: '{}'. It is ignored.", kHiddenValue);
        else
            LogError(kInvalidArgHResult, "Group without valid parameters found: '{}'. It is ignored.", groupText);
    }
    return groups;
}

BWSTATUS GetParams(MsiHandle install, const std::string& source, std::vector<ParameterGroup>& groups)
{
    groups.clear();
    BWWString text;
    const BWSTATUS status = GetProperty(install, source, text);
    // A negative status is a failure, as with an HRESULT; groups was emptied above, so the caller
    // gets no old groups.
    if (static_cast<int32_t>(status.value) < 0)
    {
        LogError(status, "GetProperty('{}') failed with {}.", source, status);
        return status;
    }
    if (text.empty())
    {
        Log("No data to parse.");
        return 0;
    }
    groups = ParseParameterText(text, IsHiddenProperty(install, source));
    return 0;
}

ParameterReader::ParameterReader(UnknownKey unknown)
    : unknownKey(unknown)
{}

ParameterReader& ParameterReader::Key(const char* key, const char* logName, BWWString& value, bool* seen)
{
    keys.push_back(KnownKey{MsiText(key), logName, &value, seen, nullptr});
    // Cleared at registration, so a key that no group holds leaves false behind.
    if (seen != nullptr)
        *seen = false;
    return *this;
}

ParameterReader& ParameterReader::Key(const char* key, const char* logName, BWWString& value,
                                      std::function<void(const BWWString&)> taken)
{
    keys.push_back(KnownKey{MsiText(key), logName, &value, nullptr, std::move(taken)});
    return *this;
}

void ParameterReader::Read(const std::vector<ParameterGroup>& groups) const
{
    for (const ParameterGroup& group : groups)
    {
        for (const auto& [key, value] : group)
        {
            const KnownKey* known = nullptr;
            // The search runs to the end, so of two entries with the same key the later one is
            // used.
            for (const KnownKey& candidate : keys)
            {
                if (candidate.key == key)
                    known = &candidate;
            }
            if (known == nullptr)
            {
                // The keys come in ascending order, so known keys behind the unknown one are not
                // reached: with A and C known, a group of A, B and C yields just A.
                if (unknownKey == UnknownKey::EndsGroup)
                    break;
                LogError(kInvalidArgHResult, "Unexpected parameter '{}' is ignored.", key);
                continue;
            }
            *known->value = value;
            if (known->seen != nullptr)
                *known->seen = true;
            if (known->logName != nullptr)
            {
                // The placeholder replaces the value in the log alone; the caller's variable has
                // already received the real text.
                const std::string shown = group.IsHidden() ? std::string(kHiddenValue) : brenwick::BWFormat("{}", value);
                if (std::strstr(known->logName, "{}") != nullptr)
                    Log(known->logName, shown);
                else
                    Log("{} = {}", known->logName, shown);
            }
            if (known->taken)
                known->taken(value);
        }
    }
}
} // namespace bwica
