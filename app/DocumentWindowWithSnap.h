#pragma once

#include "SnapHitTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A document window that draws its own title bar and still lets the system treat it as a
// framed window: dragging the title bar moves and snaps it, the edges size it. On Windows
// the native window is subclassed for that; elsewhere the framework's own title bar and
// resizer do the work.
class DocumentWindowWithSnap : public juce::DocumentWindow
{
public:
    // Given its native window once, with its own style flags: the framework's document window
    // made on the desktop makes it once more for the flags of each of its classes.
    DocumentWindowWithSnap (const juce::String& name, juce::Colour background, int buttonsShown, bool onDesktop = true);

    int getDesktopWindowStyleFlags() const override;

    // Installs the frame hook on the native window; false when there is none (no native
    // handle, or a platform that needs none).
    bool installSnapHook();

    // The geometry the hit test works on, in screen coordinates.
    SnapHitTest::Geometry snapGeometry (juce::Rectangle<int> frame, juce::Rectangle<int> border) const;

    // The hit-test code for a frame press, or 0 (Windows only; 0 elsewhere).
    int hitTestFrame (void* windowHandle, int64_t lParam);

private:
    // What the native window adds to the framework's style flags.
    static int nativeFrameStyleFlags();
};
