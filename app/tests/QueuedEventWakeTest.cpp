// Xlib's short macro names (None, Bool) would break the test framework's header: it comes first.
#include <gtest/gtest.h>

// The framework's X window system and its X symbols (compiled alone, not in a unity batch).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "app/QueuedEventWake.h"

#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

namespace
{
const auto& wakeEnvironment = programEnvironment<JuceTestEnvironment>();

struct PaintCountingWindow : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        ++paints;
    }
    int paints = 0;
};
} // namespace

// An exposure that an X round trip read into Xlib's queue, with nothing more arriving from the
// display, still has the window drawn.
TEST (QueuedEventWake, AnEventReadByARoundTripIsHandled)
{
    PaintCountingWindow window;
    window.setSize (200, 100);
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    QueuedEventWake wake (window);
    settle (300);

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    auto* x = juce::X11Symbols::getInstance();
    const auto handle = (::Window) window.getPeer()->getNativeHandle();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XEvent event {};
        event.xexpose.type = Expose;
        event.xexpose.window = handle;
        event.xexpose.width = 200;
        event.xexpose.height = 100;
        window.paints = 0;
        x->xSendEvent (display, handle, False, NoEventMask, &event);
        // The round trip reads the event from the connection into the queue.
        x->xSync (display, False);
        ASSERT_GT (x->xEventsQueued (display, QueuedAlready), 0);
    }

    EXPECT_TRUE (eventually ([&] { return window.paints > 0; }, std::chrono::seconds (3)));
    EXPECT_GT (wake.getWakeCount(), 0);
    window.removeFromDesktop();
}
