/*
 * Lets Windows snap and size a window that draws its own frame. The native style claims a caption
 * and a sizing frame, while a subclass procedure gives their area to the client and answers hit
 * tests through hitTestFrame(). The native handle must exist before installSnapHook() is called.
 */
#include "DocumentWindowWithSnap.h"

#include "core/UserSettings.h"
#include "core/SettingKeys.h"

#include <windows.h>
#include <commctrl.h>

namespace
{
constexpr UINT_PTR snapSubclassId = 1;

LRESULT CALLBACK snapSubclassProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR referenceData)
{
    // The whole native window is client area: no system frame or caption is drawn.
    if (message == WM_NCCALCSIZE && wParam != 0)
        return 0;

    // The setting is read at each hit test, so switching it takes effect without installing the
    // hook again.
    if (message == WM_NCHITTEST && UserSettings::get().getBoolValue (SettingKeys::SnapFeature, true))
    {
        auto* owner = reinterpret_cast<DocumentWindowWithSnap*> (referenceData);
        // Zero means the frame does not claim the point, and the message goes on to the default
        // handling.
        if (const int code = owner->hitTestFrame (window, static_cast<int64_t> (lParam)); code != 0)
            return code;
    }
    return DefSubclassProc (window, message, wParam, lParam);
}

juce::Rectangle<int> toRectangle (const RECT& r)
{
    return { static_cast<int> (r.left), static_cast<int> (r.top), static_cast<int> (r.right - r.left),
             static_cast<int> (r.bottom - r.top) };
}
} // namespace

// The native window keeps a caption and a sizing frame, so the system still snaps it; the
// frame hook hides both.
int DocumentWindowWithSnap::nativeFrameStyleFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasTitleBar
           | juce::ComponentPeer::windowIsResizable | juce::ComponentPeer::windowHasMaximiseButton;
}

bool DocumentWindowWithSnap::installSnapHook()
{
    auto* peer = getPeer();
    auto* handle = peer != nullptr ? static_cast<HWND> (peer->getNativeHandle()) : nullptr;
    if (handle == nullptr)
        return false;
    // The object's address travels as reference data and comes back in each callback. The hook
    // belongs to this handle, so a newly made native window needs it installed again.
    return SetWindowSubclass (handle, snapSubclassProc, snapSubclassId, reinterpret_cast<DWORD_PTR> (this)) != FALSE;
}

int DocumentWindowWithSnap::hitTestFrame (void* windowHandle, int64_t lParam)
{
    RECT frame {};
    if (! GetWindowRect (static_cast<HWND> (windowHandle), &frame))
        return SnapHitTest::notHandled;

    RECT border {};
    // The rectangle starts at zero, so an 8-pixel frame on each side would give left -8 and right
    // 8, hence a width of 16.
    AdjustWindowRectEx (&border, WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, FALSE, 0);
    // The rectangle around an empty client area: its top-left is negative.
    const juce::Rectangle<int> borderRect (static_cast<int> (border.left), static_cast<int> (border.top),
                                           static_cast<int> (border.right - border.left),
                                           static_cast<int> (border.bottom - border.top));
    POINT pointer {};
    GetCursorPos (&pointer);
    return SnapHitTest::hitTest (SnapHitTest::pointFromLParam (lParam),
                                 { static_cast<int> (pointer.x), static_cast<int> (pointer.y) },
                                 snapGeometry (toRectangle (frame), borderRect));
}
