#pragma once

#include <functional>
#include <memory>

// A quit asked for by a signal (Ctrl+C in the terminal that started the program, SIGTERM from the
// session or a kill): the request reaches the message thread while its loop still runs, so that
// it takes the way of the window's Exit, whose questions and failure boxes can still be shown.
// A second signal while that request is still being answered ends the program at once. Windows
// sends a windowed program no such signals: there this does nothing.
class QuitSignals
{
public:
    // onQuitRequested runs on the message thread, once per request; it returns true when the
    // program goes on quitting, false when it stays (the next signal asks again).
    explicit QuitSignals (std::function<bool()> onQuitRequested);
    ~QuitSignals();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
