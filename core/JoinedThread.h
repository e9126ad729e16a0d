#pragma once

#include <functional>
#include <thread>

// One piece of start-up work on a thread of its own: waited for where its result is needed,
// and at the latest when its owner goes (a function's static at the program's end).
class JoinedThread
{
public:
    JoinedThread() = default;
    JoinedThread (const JoinedThread&) = delete;
    JoinedThread& operator= (const JoinedThread&) = delete;
    ~JoinedThread() { wait(); }

    // Waits for the work started before, then starts this one.
    void start (std::function<void()> work)
    {
        wait();
        thread = std::thread (std::move (work));
    }

    bool isRunning() const { return thread.joinable(); }

    void wait()
    {
        if (thread.joinable())
            thread.join();
    }

private:
    std::thread thread;
};
