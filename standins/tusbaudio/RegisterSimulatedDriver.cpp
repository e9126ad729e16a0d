/* Registers the stand-in driver library under the driver's class id, so that Ravix App finds
   the simulated device as it would find the real driver:
       ravix_register_tusbaudio [library path]
   Without a path, the library beside this program. On Windows the entry goes to
   HKEY_LOCAL_MACHINE\SOFTWARE\Classes\CLSID\{id}\InprocServer32; elsewhere to the registry
   file (RAVIX_REGISTRY_FILE, or ~/.config/ravix/registry.reg). */

#include "device/transport/BusConfig.h"
#include "device/transport/TextConversion.h"
#include "device/transport/win32/RegistryKey.h"
#include "device/transport/win32/SystemText.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

using namespace kelva::dice;

namespace
{
std::u16string besideThisProgram()
{
#if defined(_WIN32)
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW (nullptr, path, MAX_PATH);
    std::u16string text (reinterpret_cast<const char16_t*> (path));
    return text.substr (0, text.find_last_of (u"\\/") + 1) + u"ravix_tusbaudio.dll";
#else
    char path[4096] = {};
    const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);
    const std::string text (path, length > 0 ? static_cast<size_t> (length) : 0);
    return fromUtf8 (text.substr (0, text.find_last_of ('/') + 1) + "ravix_tusbaudio.so");
#endif
}

int run (const std::u16string& givenPath)
{
    std::u16string library = givenPath.empty() ? besideThisProgram() : givenPath;
#if ! defined(_WIN32)
    char resolved[PATH_MAX] = {};
    if (realpath (toUtf8 (library).c_str(), resolved) == nullptr)
    {
        std::fprintf (stderr, "no such library: %s\n", toUtf8 (library).c_str());
        return 1;
    }
    library = fromUtf8 (resolved);
#endif
    const std::u16string key = u"CLSID\\" + widenAscii (kDriverClassId);
    uint32_t status = win32::RegistryKey::writeClassesString (key, u"", u"Ravix simulated driver interface",
                                                              win32::kRegSz);
    if (status == 0)
        status = win32::RegistryKey::writeClassesString (key + u"\\InprocServer32", u"", library, win32::kRegSz);
    if (status != 0)
    {
        std::fprintf (stderr, "cannot register the simulated driver: %s", win32::systemErrorText (status).c_str());
        return 1;
    }
    std::printf ("registered %s for %s\n", toUtf8 (library).c_str(), kDriverClassId);
    return 0;
}
} // namespace

#if defined(_WIN32)
int wmain (int argc, wchar_t** argv)
{
    return run (argc > 1 ? std::u16string (reinterpret_cast<const char16_t*> (argv[1])) : std::u16string());
}
#else
int main (int argc, char** argv)
{
    return run (argc > 1 ? fromUtf8 (argv[1]) : std::u16string());
}
#endif
