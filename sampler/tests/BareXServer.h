#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

#include <cstdio>

// Xlib's short macro names collide with names of the test framework and the framework.
#undef None
#undef Bool
#undef Status
#undef Success
#undef Always
#undef True
#undef False
#endif

// On a bare Xvfb, without a window manager, the framework sets a window property under an atom
// that only a window manager creates, and the X server refuses it with BadAtom, which Xlib's
// default handler turns into the end of the program. A desktop always has the window manager;
// here the refusal is logged and the window goes on without that property.
inline void tolerateMissingWindowManager()
{
#if JUCE_LINUX
    XSetErrorHandler ([] (Display*, XErrorEvent* error) {
        std::fprintf (stderr, "X request %d refused with error %d (no window manager)\n", (int) error->request_code,
                      (int) error->error_code);
        return 0;
    });
#endif
}
