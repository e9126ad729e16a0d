#pragma once

#include <cstddef>
#include <cstdint>

namespace brenwick
{

// One row of a generated name table; the tables are sorted by code.
struct BWStatusNameEntry
{
    uint32_t code;
    const char* name;
};

extern const BWStatusNameEntry kBWWin32ErrorNames[];
extern const std::size_t kBWWin32ErrorNamesCount;
extern const BWStatusNameEntry kBWNtStatusNames[];
extern const std::size_t kBWNtStatusNamesCount;

} // namespace brenwick
