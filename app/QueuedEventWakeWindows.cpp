#include "QueuedEventWake.h"

// Windows hands every message to the message loop itself.
struct QueuedEventWake::Impl
{};

QueuedEventWake::QueuedEventWake (juce::Component&)
{}

QueuedEventWake::~QueuedEventWake() = default;

int QueuedEventWake::getWakeCount() const noexcept
{
    return 0;
}
