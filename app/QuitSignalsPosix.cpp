/*
 * Turns SIGINT and SIGTERM into a call of the quit callback on the message thread. The handler
 * marks a request as open and writes one byte to a pipe; the message loop watches the read end,
 * drains it and posts the callback as a separate message. The flag and the write end are shared by
 * the whole process, so only one instance may be in use at a time.
 */
#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// What the handler may touch: a pipe's write end and a flag, nothing that allocates or locks.
int wakeWriter = -1;
volatile std::sig_atomic_t requestOpen = 0;

void onQuitSignal (int signalNumber)
{
    if (requestOpen != 0)
    {
        // Asked again while the first request is still being answered: the user means it.
        std::signal (signalNumber, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect on
        // return, with the default action that ends the program.
        std::raise (signalNumber);
        return;
    }
    requestOpen = 1;
    if (wakeWriter >= 0)
    {
        const char byte = 'q';
        [[maybe_unused]] const auto written = ::write (wakeWriter, &byte, 1);
    }
}

constexpr int quitSignals[] { SIGINT, SIGTERM };
} // namespace

struct QuitSignals::Impl
{
    explicit Impl (std::function<bool()> callback) : onQuitRequested (std::move (callback))
    {
        // Non-blocking at both ends: the handler can never hang in its write, and the read loop
        // ends once the pipe is empty.
        if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            juce::Logger::writeToLog ("Quit signals: no pipe; Ctrl+C and SIGTERM end the program without its shutdown");
            return;
        }
        wakeWriter = pipeEnds[1];
        requestOpen = 0;
        juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int) { readRequests(); });

        struct sigaction action
        {};
        action.sa_handler = onQuitSignal;
        sigemptyset (&action.sa_mask);
        // Lets system calls that a signal interrupts resume, where they support it, instead of
        // failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size (quitSignals); ++i)
            ::sigaction (quitSignals[i], &action, &previous[i]);
        installed = true;
    }

    ~Impl()
    {
        // The earlier handlers come back before the pipe closes, so that no signal writes to a
        // closed descriptor.
        if (installed)
            for (size_t i = 0; i < std::size (quitSignals); ++i)
                ::sigaction (quitSignals[i], &previous[i], nullptr);
        if (pipeEnds[0] >= 0)
        {
            juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
            wakeWriter = -1;
            ::close (pipeEnds[0]);
            ::close (pipeEnds[1]);
        }
    }

    void readRequests()
    {
        char buffer[16];
        bool asked = false;
        while (::read (pipeEnds[0], buffer, sizeof (buffer)) > 0)
            asked = true;
        if (! asked)
            return;
        // Answered on a message of its own: the request may open questions with loops of their own.
        juce::MessageManager::callAsync ([this, living = std::weak_ptr<bool> (alive)] {
            if (living.expired())
                return;
            // When the program goes on quitting the flag stays 1, so another signal during the
            // shutdown ends it at once.
            if (! onQuitRequested())
                requestOpen = 0;
        });
    }

    std::function<bool()> onQuitRequested;
    int pipeEnds[2] { -1, -1 };
    struct sigaction previous[std::size (quitSignals)] {};
    bool installed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

QuitSignals::QuitSignals (std::function<bool()> onQuitRequested)
    : impl (std::make_unique<Impl> (std::move (onQuitRequested)))
{}

QuitSignals::~QuitSignals() = default;
