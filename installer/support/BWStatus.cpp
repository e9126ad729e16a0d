/*
 * Turns 32-bit status codes into names by binary search. The installer's own list is sorted on
 * first use, while the Windows and NTSTATUS tables must already be in code order.
 * BWStatusDisplayName tries the sources in a fixed order and always returns a text, whereas the
 * single lookups return nullptr for an unknown code.
 */
#include "BWStatus.h"

#include "BWStatusNameEntry.h"

#include <algorithm>
#include <array>

namespace brenwick
{

namespace
{

// The same list produces the constants in the header, so a new entry there gets its name here too.
constexpr BWStatusNameEntry kOwnNamesInListOrder[] = {
#define BWSTATUS_DEF(name, code) {code, #name},
#include "BWStatusList.inc"
#undef BWSTATUS_DEF
};

constexpr std::size_t kOwnNameCount = sizeof(kOwnNamesInListOrder) / sizeof(kOwnNamesInListOrder[0]);

// The own list is grouped by family, not sorted; sort a copy once for the binary search.
const std::array<BWStatusNameEntry, kOwnNameCount>& ownNames()
{
    static const auto sorted = [] {
        std::array<BWStatusNameEntry, kOwnNameCount> table{};
        std::copy(std::begin(kOwnNamesInListOrder), std::end(kOwnNamesInListOrder), table.begin());
        // If two names share a code, which one is found is unspecified, as std::sort is not
        // stable.
        std::sort(table.begin(), table.end(),
                  [](const BWStatusNameEntry& a, const BWStatusNameEntry& b) { return a.code < b.code; });
        return table;
    }();
    return sorted;
}

const char* findName(const BWStatusNameEntry* begin, const BWStatusNameEntry* end, uint32_t code)
{
    const auto* hit = std::lower_bound(begin, end, code,
                                       [](const BWStatusNameEntry& e, uint32_t c) { return e.code < c; });
    // lower_bound yields the first code not below the wanted one, so equality must still be
    // checked.
    return (hit != end && hit->code == code) ? hit->name : nullptr;
}

} // namespace

const char* BWStatusName(uint32_t code)
{
    const auto& table = ownNames();
    return findName(table.data(), table.data() + table.size(), code);
}

const char* BWWin32ErrorName(uint32_t code)
{
    return findName(kBWWin32ErrorNames, kBWWin32ErrorNames + kBWWin32ErrorNamesCount, code);
}

const char* BWNtStatusName(uint32_t code)
{
    return findName(kBWNtStatusNames, kBWNtStatusNames + kBWNtStatusNamesCount, code);
}

const char* BWStatusDisplayName(uint32_t code)
{
    if (code == 0)
        return "ERROR_SUCCESS";
    if (const char* own = BWStatusName(code))
        return own;
    if (const char* win32 = BWWin32ErrorName(code))
        return win32;
    // Facility 7 carries a Windows error in the low 16 bits, whatever the severity bits say.
    if ((code & 0x1FFF0000u) == 0x00070000u)
    {
        // 0x80070020 passes the mask and is looked up as 0x20. An unknown low half falls through
        // to the NTSTATUS table.
        if (const char* win32 = BWWin32ErrorName(code & 0xFFFFu))
            return win32;
    }
    if (const char* nt = BWNtStatusName(code))
        return nt;
    return "unknown";
}

} // namespace brenwick
