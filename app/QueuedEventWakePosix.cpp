// The framework's X window system and its X symbols (compiled alone, not in a unity batch).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "QueuedEventWake.h"

struct QueuedEventWake::Impl
{
    explicit Impl (juce::Component& w) : window (w) {}

    void check()
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* peer = window.getPeer();
        if (system == nullptr || peer == nullptr || system->getDisplay() == nullptr)
            return;
        auto* display = system->getDisplay();
        auto* x = juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // QueuedAlready only counts what Xlib has already read; it neither reads the connection
        // nor flushes, so an idle check costs no round trip.
        if (x->xEventsQueued (display, QueuedAlready) == 0)
            return;
        // Interned once and kept, since interning asks the display server and waits for its reply.
        if (wakeAtom == None)
            wakeAtom = x->xInternAtom (display, "RAVIX_QUEUED_EVENT_WAKE", False);
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = (::Window) peer->getNativeHandle();
        event.xclient.message_type = wakeAtom;
        event.xclient.format = 32;
        // With an empty event mask the server sends the event to the client that created the
        // window, which is this program, so its connection gets data to read. The flush is needed
        // because Xlib buffers requests.
        x->xSendEvent (display, event.xclient.window, False, NoEventMask, &event);
        x->xFlush (display);
        ++wakes;
    }

    juce::Component& window;
    Atom wakeAtom = None;
    int wakes = 0;
    // Declared last: the members check() uses exist before the first callback, and the attachment
    // is destroyed before them.
    juce::VBlankAttachment attachment { &window, [this] { check(); } };
};

QueuedEventWake::QueuedEventWake (juce::Component& window) : impl (std::make_unique<Impl> (window))
{}

QueuedEventWake::~QueuedEventWake() = default;

int QueuedEventWake::getWakeCount() const noexcept
{
    return impl->wakes;
}
