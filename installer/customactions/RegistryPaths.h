#pragma once
// Registry roots by name and the key-path placeholders that reach the other registry views, as
// the packages write them in property descriptors and registry elements.
#include "installer/support/BWWideString.h"
#include "RegistryKey.h"

#include <cstdint>
#include <vector>

namespace bwica
{
constexpr const char* kWow6432Placeholder = "{::BWICAWOW6432::}";
constexpr const char* kWowAA32Placeholder = "{::BWICAWOWAA32::}";

// "HKLM", "HKCU", "HKCR" or "HKU", ASCII letters compared without case.
bool ParseRegistryRoot(const brenwick::BWWString& name, RegistryRoot& root);

// A root named in parameters, looked up as each name is taken: an unknown name is logged as an
// error and leaves the root taken before in force.
struct NamedRegistryRoot
{
    bool isSet = false;
    RegistryRoot root = RegistryRoot::LocalMachine;
    brenwick::BWWString name; // as written

    void Take(const brenwick::BWWString& rootName);
};

// Replaces the first occurrence of each placeholder (the 32-bit one first) for the machine's
// native platform (1 x86, 2 x64, 5 ARM64); false, with the path untouched, for any other platform.
bool ReplaceRegistryPlaceholders(brenwick::BWWString& path, uint32_t nativePlatform);

// The keys that the clean-up after a removal examines, deepest first: for the path split at
// "\" and "/" into p pieces, the joins of the non-empty pieces among the first p, p - 1, ... 2.
std::vector<brenwick::BWWString> EmptyKeyCandidates(const brenwick::BWWString& path);

// Number of non-empty pieces of the path split at "\" and "/".
size_t RegistryPathDepth(const brenwick::BWWString& path);

// The native platform of the machine, as the support library reports it.
uint32_t NativePlatform();
} // namespace bwica
