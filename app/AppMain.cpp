#include "RavixControlApplication.h"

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
