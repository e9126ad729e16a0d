#pragma once

// Lookup of the files built into the program image by name ("PlayRegular_ttf").
// The bytes stay valid for the whole run and must never be written or freed.
class EmbeddedResources
{
public:
    // The 32-bit name hash the table is keyed by: h = h * 31 + signed byte, from 0.
    static unsigned int hashName (const char* name) noexcept;

    // Returns the resource's bytes and stores its size; null and size 0 for a null,
    // empty or unknown name. Only hashes are compared, never names.
    static const char* find (const char* name, int& size) noexcept;
};
