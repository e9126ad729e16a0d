// libFuzzer target: any bytes as the update manifest, read as the updater reads the manifest's
// bytes once their signature was checked, then the version comparisons it makes. The archive's
// name must stay a plain file name: it becomes a path in the download folder.
#include "core/RegularFile.h"
#include "system/UpdateManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto manifest = UpdateManifest::parse (juce::MemoryBlock (data, size).toString());
    if (! manifest)
        return 0;
    if (manifest->appFileName.isNotEmpty() && ! RegularFile::isPlainFileName (manifest->appFileName))
        std::abort();
    for (const auto* version : { &manifest->version, &manifest->miniVersion, &manifest->appVersion })
    {
        if (UpdateManifest::isNewerVersion (*version, *version))
            std::abort();
        (void) UpdateManifest::isNewerVersion (*version, "1.6.4.014");
        (void) UpdateManifest::isNewerVersion ("1.6.4.014", *version);
    }
    return 0;
}
