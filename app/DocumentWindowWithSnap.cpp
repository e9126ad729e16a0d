/*
 * Puts off making the native window until this class's own style flags apply, and collects the
 * title bar and button rectangles that the hit test for a frame press works on.
 */
#include "DocumentWindowWithSnap.h"

DocumentWindowWithSnap::DocumentWindowWithSnap (const juce::String& name, juce::Colour background, int buttonsShown,
                                                bool onDesktop)
    : juce::DocumentWindow (name, background, buttonsShown, false)
{
    // While the base constructor runs, virtual calls do not reach this class, so a window made
    // there would lack nativeFrameStyleFlags().
    if (onDesktop)
        addToDesktop();
}

int DocumentWindowWithSnap::getDesktopWindowStyleFlags() const
{
    // The framework's flags carry the minimise and close buttons and the drop shadow.
    return juce::DocumentWindow::getDesktopWindowStyleFlags() | nativeFrameStyleFlags();
}

SnapHitTest::Geometry DocumentWindowWithSnap::snapGeometry (juce::Rectangle<int> frame,
                                                            juce::Rectangle<int> border) const
{
    SnapHitTest::Geometry geometry;
    geometry.frame = frame;
    geometry.border = border;
    auto* self = const_cast<DocumentWindowWithSnap*> (this);
    geometry.titleBar = self->getTitleBarArea();
    juce::Button* buttons[] = { self->getMinimiseButton(), self->getMaximiseButton(), self->getCloseButton() };
    // An absent or hidden button leaves its slot at the default.
    for (size_t i = 0; i < geometry.buttons.size(); ++i)
        if (buttons[i] != nullptr && buttons[i]->isShowing())
            geometry.buttons[i] = buttons[i]->getScreenBounds();
    return geometry;
}
