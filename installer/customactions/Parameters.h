#pragma once
// Parameters of a custom action: the text of a property or of "CustomActionData", groups
// separated by the delimiter written twice, parameters by the delimiter once, each
// parameter a key, "=" and a value.
#include "installer/support/BWStatus.h"
#include "installer/support/BWWideString.h"
#include "standins/wcautil/MsiApi.h"
#include "ParameterGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace bwica
{
constexpr const char* kParameterDelimiter = "{::BWICAKVPDLMTR::}";

// Reads the property and parses it; dropped parameters and groups are logged, never a failure.
brenwick::BWSTATUS GetParams(MsiHandle install, const std::string& source, std::vector<ParameterGroup>& groups);

// Parses a parameter text into its groups, logging what is dropped.
std::vector<ParameterGroup> ParseParameterText(const brenwick::BWWString& text, bool hidden);

// Reads the keys an action knows, group by group in order, each group's keys in ascending
// order; a later group's value replaces an earlier one and each value taken is logged as
// "<name> = <value>". The first unknown key ends its group without a message, or, for the
// actions that say so, is reported and skipped.
class ParameterReader
{
public:
    enum class UnknownKey
    {
        EndsGroup,
        IsReported
    };

    explicit ParameterReader(UnknownKey unknownKey = UnknownKey::EndsGroup);

    // logName is either a name ("<name> = <value>" is logged) or a pattern with one "{}" for the
    // value; null takes the key without logging it. seen (optional) tells whether any group
    // held the key, even with an empty value.
    ParameterReader& Key(const char* key, const char* logName, brenwick::BWWString& value, bool* seen = nullptr);
    // As above, and taken runs with the value right after it was taken and logged.
    ParameterReader& Key(const char* key, const char* logName, brenwick::BWWString& value,
                         std::function<void(const brenwick::BWWString&)> taken);

    void Read(const std::vector<ParameterGroup>& groups) const;

private:
    struct KnownKey
    {
        brenwick::BWWString key;
        const char* logName;
        brenwick::BWWString* value;
        bool* seen;
        std::function<void(const brenwick::BWWString&)> taken;
    };
    UnknownKey unknownKey;
    std::vector<KnownKey> keys;
};
} // namespace bwica
