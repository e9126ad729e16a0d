#include "RavixControlApplication.h"

#if JUCE_LINUX
#include <dlfcn.h>
#include <thread>

namespace
{
// The framework opens the X libraries when its desktop is made, a few milliseconds into the
// start, and their loading is then most of what making the desktop costs. Opened here on a
// thread of their own, with the framework's flags, they load while the program starts; the
// framework's own opening then finds them loaded. A library that is missing is left to the
// framework to report.
const bool xLibrariesLoading = [] {
    std::thread ([] {
        for (const auto* name : { "libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXinerama.so.1",
                                  "libXrender.so.1", "libXrandr.so.2" })
            dlopen (name, RTLD_LOCAL | RTLD_NOW);
    }).detach();
    return true;
}();
} // namespace
#endif

#if defined(__GLIBC__)
#include <malloc.h>

namespace
{
// Pictures of several megabytes are decoded at start-up and dropped (the device picture's
// selection masks before scaling): their memory goes back to the system at once, as it does on
// Windows. glibc would otherwise raise its threshold after the first such block and keep the
// later ones in its heap for the whole run.
const int largeBlocksMapped = mallopt (M_MMAP_THRESHOLD, 256 * 1024);
} // namespace
#endif

START_JUCE_APPLICATION (RavixControlApplication)
