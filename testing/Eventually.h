#pragma once

#include <chrono>
#include <functional>

// Checks the condition every interval until it holds, for at most the timeout; true when it
// held. Between checks the time goes to the wait set below: on the thread of a running message
// loop that is the loop itself (JuceTestEnvironment sets it), so the messages and timers the
// condition waits for are delivered; elsewhere a sleep while other threads or processes work.
bool eventually (const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds (5),
                 std::chrono::milliseconds interval = std::chrono::milliseconds (5));

// Lets the time pass as eventually does between checks, for what a test cannot wait on by a
// condition (messages that must not come, the rest of a burst).
void settle (int milliseconds = 50);

// How eventually and settle pass the time; an empty function sleeps.
void setEventuallyWait (std::function<void (std::chrono::milliseconds)> wait);
