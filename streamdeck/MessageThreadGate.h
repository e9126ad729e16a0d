#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <exception>

// How the network thread reaches what belongs to the message thread (the model, the command
// list): under the message-manager lock, asked for only until teardown begins. The owner's
// destructor calls beginTeardown on the message thread before it waits for the network thread,
// which gives up a wait already under way, so the two threads never wait for each other.
class MessageThreadGate
{
public:
    // The handling of a message that needed the lock is dropped during teardown.
    struct Closed : std::exception
    {
        const char* what() const noexcept override { return "the client is tearing down"; }
    };

    // Holds the lock for its lifetime when isOpen().
    class Access
    {
    public:
        explicit Access (MessageThreadGate& gate);
        ~Access();
        bool isOpen() const noexcept { return entered; }
        // Throws Closed when teardown kept the lock from being taken.
        void require() const;

    private:
        MessageThreadGate& gate;
        bool entered = false;

        JUCE_DECLARE_NON_COPYABLE (Access)
    };

    void beginTeardown();
    bool isTearingDown() const noexcept { return tearingDown.load(); }

private:
    bool enter();
    void exit();

    juce::MessageManager::Lock lock;
    std::atomic<bool> tearingDown { false };
    bool heldHere = false;
};
