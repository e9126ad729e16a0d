/*
 * Chooses the installer interface that callers reach and reads properties of varying length
 * through it.
 */
#include "MsiApi.h"

namespace
{
MsiApi* replacementApi = nullptr;
}

MsiApi& MsiApi::Current()
{
    return replacementApi != nullptr ? *replacementApi : Platform();
}

// The replacement is not owned. Handing back the earlier one lets replacements nest.
MsiApi* MsiApi::Install(MsiApi* replacement)
{
    MsiApi* previous = replacementApi;
    replacementApi = replacement;
    return previous;
}

MsiString MsiApi::ReadProperty(MsiHandle install, const std::string& name)
{
    const MsiString wideName = MsiText(name);
    MsiChar probe[1] = {0};
    uint32_t size = 0;
    // Any answer but kMoreData, success included, gives an empty string.
    if (GetProperty(install, wideName.c_str(), probe, &size) != msi::kMoreData)
        return {};
    // The reported size leaves out the terminator: 5 characters need a buffer of 6.
    MsiString value(size + 1, MsiChar(0));
    uint32_t capacity = size + 1;
    if (GetProperty(install, wideName.c_str(), value.data(), &capacity) != msi::kSuccess)
        return {};
    value.resize(std::char_traits<MsiChar>::length(value.c_str()));
    return value;
}
