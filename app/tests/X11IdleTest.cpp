// Linux: a window whose contents do not change leaves the framework's timer thread asleep. Its
// frame timer runs while there is something to paint or a frame listener, not at every frame of
// the display for the whole run.
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const auto& x11IdleEnvironment = programEnvironment<JuceTestEnvironment>();

struct CountsPaints : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::darkgrey);
        ++paints;
    }
    int paints = 0;
};

// How often the framework's timer thread has gone to sleep; -1 without it. Being put aside by
// the scheduler is left out: a busy machine does that to a sleeping thread too.
long timerThreadSwitches()
{
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        std::getline (comm, name);
        if (name != "JUCE Timer")
            continue;
        std::ifstream status (task.path() / "status");
        long switches = 0;
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                switches = std::stol (line.substr (line.find (':') + 1));
        return switches;
    }
    return -1;
}

void runFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (X11Idle, AWindowWhoseContentsDoNotChangeLeavesTheTimerThreadAsleep)
{
    CountsPaints window;
    window.setBounds (100, 100, 200, 200);
    window.addToDesktop (0);
    window.setVisible (true);
    runFor (400);
    ASSERT_GT (window.paints, 0);

    const long before = timerThreadSwitches();
    ASSERT_GE (before, 0);
    runFor (500);
    // A frame timer at the display's rate (100 Hz under Xvfb) woke it about fifty times; its own
    // check every 100 ms and the other timers of the framework, some five to ten.
    EXPECT_LT (timerThreadSwitches() - before, 25);

    // A change is still painted, and a frame listener still gets its frames.
    const int paints = window.paints;
    window.repaint();
    runFor (200);
    EXPECT_GT (window.paints, paints);

    int frames = 0;
    {
        const juce::VBlankAttachment attachment (&window, [&frames] { ++frames; });
        runFor (300);
    }
    EXPECT_GT (frames, 5);
}
