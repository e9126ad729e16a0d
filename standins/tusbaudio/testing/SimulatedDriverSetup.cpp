#include "SimulatedDriverSetup.h"

#include "device/transport/BusConfig.h"
#include "device/transport/TextConversion.h"
#include "device/transport/win32/RegistryKey.h"

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ravix::sim
{

using namespace kelva::dice;

// Cuts the executable's path at its last separator, so the result has no trailing one and callers
// add their own.
std::u16string programFolder()
{
#if defined(_WIN32)
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW (nullptr, path, MAX_PATH);
    std::u16string text (reinterpret_cast<const char16_t*> (path));
    return text.substr (0, text.find_last_of (u"\\/"));
#else
    char path[4096] = {};
    // readlink adds no terminator and returns -1 on failure, so the length bounds the text and a
    // failure leaves it empty.
    const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);
    std::string text (path, length > 0 ? static_cast<size_t> (length) : 0);
    return fromUtf8 (text.substr (0, text.find_last_of ('/')));
#endif
}

std::u16string standInLibraryPath (const std::string& baseName)
{
#if defined(_WIN32)
    return programFolder() + u"\\" + widenAscii (baseName + ".dll");
#else
    return programFolder() + u"/" + widenAscii (baseName + ".so");
#endif
}

unsigned registerDriver (const std::u16string& classId, const std::u16string& libraryPath, bool expandable)
{
#if ! defined(_WIN32)
    // Each test program keeps its own registry, away from the user's.
    char self[4096] = {};
    const auto length = readlink ("/proc/self/exe", self, sizeof (self) - 1);
    const std::string program (self, length > 0 ? static_cast<size_t> (length) : 0);
    const std::string file = program + ".registry.reg";
    // Set before the registry write below; the 1 replaces a value inherited from the environment.
    setenv ("RAVIX_REGISTRY_FILE", file.c_str(), 1);
#endif
    return win32::RegistryKey::writeClassesString (u"CLSID\\" + classId + u"\\InprocServer32", u"", libraryPath,
                                                   expandable ? win32::kRegExpandSz : win32::kRegSz);
}

unsigned registerSimulatedDriver()
{
    return registerDriver (widenAscii (kDriverClassId), standInLibraryPath());
}

} // namespace ravix::sim
