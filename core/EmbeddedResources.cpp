/*
 * Finds a built-in file's bytes by name, turning away null and empty names before the generated
 * table is asked.
 */
#include "EmbeddedResources.h"

#include <EmbeddedData.h>

#include <cstdint>

unsigned int EmbeddedResources::hashName (const char* name) noexcept
{
    std::uint32_t hash = 0;
    // Bytes above 127 count as negative on every platform; "ab" gives 97 * 31 + 98 = 3105.
    for (; *name != 0; ++name)
        hash = hash * 31u + static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));
    return hash;
}

const char* EmbeddedResources::find (const char* name, int& size) noexcept
{
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    // The generated table switches over the same hash.
    return EmbeddedData::getNamedResource (name, size);
}
