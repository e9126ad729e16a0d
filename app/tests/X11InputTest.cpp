// Linux: input that Xlib reads from the display's connection during a round trip (a paint, a
// query of the window) waits in Xlib's own queue, where the message loop's wait on the
// connection does not see it.
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
const auto& x11InputEnvironment = programEnvironment<JuceTestEnvironment>();

struct CountsPresses : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};
} // namespace

TEST (X11Input, APressReadDuringARoundTripIsHandledWithoutFurtherInput)
{
    CountsPresses window;
    window.setBounds (100, 100, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // The user's pointer and button, on a connection of their own.
    Display* user = XOpenDisplay (nullptr);
    ASSERT_NE (user, nullptr);
    const auto centre = window.getScreenBounds().getCentre();
    XTestFakeMotionEvent (user, -1, centre.x, centre.y, 0);
    XSync (user, False);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    for (int round = 0; round < 3; ++round)
    {
        const int before = window.presses;
        XTestFakeButtonEvent (user, 1, True, 0);
        XTestFakeButtonEvent (user, 1, False, 0);
        XSync (user, False);
        // The server has sent the press; the window's round trip reads it along with its answer.
        peer->isFocused();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        EXPECT_EQ (window.presses, before + 1) << "round " << round;
    }
    XCloseDisplay (user);
}
