/*
 * Hands posted texts to one replaceable callback kept under a lock.
 */
#include "StatusPosting.h"

namespace
{
juce::CriticalSection carrierLock;
StatusPosting::Carrier carrier;
} // namespace

void StatusPosting::setCarrier (Carrier newCarrier)
{
    const juce::ScopedLock lock (carrierLock);
    carrier = std::move (newCarrier);
}

void StatusPosting::post (const juce::String& text, int position)
{
    // The call runs on a copy outside the lock, so a slow carrier holds up no other thread.
    Carrier current;
    {
        const juce::ScopedLock lock (carrierLock);
        current = carrier;
    }
    if (current)
        current (text, position);
}
