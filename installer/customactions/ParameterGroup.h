#pragma once
// One group of key=value parameters of a custom action. Keys are ordered by their UTF-16 code
// units, case-sensitive; a key occurs once and its first occurrence wins.
#include "installer/support/BWWideString.h"

#include <map>

namespace bwica
{
class ParameterGroup
{
public:
    using Map = std::map<brenwick::BWWString, brenwick::BWWString>;

    // False when the group already holds the key (its value stays).
    bool Insert(const brenwick::BWWString& key, const brenwick::BWWString& value);

    bool Empty() const { return parameters.empty(); }
    size_t Size() const { return parameters.size(); }
    Map::const_iterator begin() const { return parameters.begin(); }
    Map::const_iterator end() const { return parameters.end(); }
    const brenwick::BWWString* Find(const brenwick::BWWString& key) const;

    // A group read from a hidden property: its values are not logged.
    bool IsHidden() const { return hidden; }
    void SetHidden(bool isHidden) { hidden = isHidden; }

private:
    Map parameters;
    bool hidden = false;
};
} // namespace bwica
