#include "MessageThreadGate.h"

MessageThreadGate::Access::Access (MessageThreadGate& owner) : gate (owner), entered (owner.enter())
{}

MessageThreadGate::Access::~Access()
{
    if (entered)
        gate.exit();
}

void MessageThreadGate::Access::require() const
{
    if (! entered)
        throw Closed();
}

void MessageThreadGate::beginTeardown()
{
    tearingDown = true;
    lock.abort();
}

bool MessageThreadGate::enter()
{
    // The message thread itself (tests, callers on it) already owns what the lock guards.
    if (juce::MessageManager::existsAndIsCurrentThread())
        return ! tearingDown;

    // Without a message loop there is nothing to wait for.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;

    // A wait can end without the lock (an abort, also one left from before): look again.
    while (! tearingDown)
    {
        if (lock.tryEnter())
        {
            heldHere = true;
            return true;
        }
    }
    return false;
}

void MessageThreadGate::exit()
{
    if (heldHere)
    {
        heldHere = false;
        lock.exit();
    }
}
