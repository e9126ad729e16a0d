// What the mix assignment panel's always-running 16 ms timer costs: one frame (the pulse step
// and a repaint of the whole panel) and the processor share of the timer while the panel is
// hidden, as it is whenever the mixer page is not shown.
#include "pages/mixer/MixAssignment.h"

#include "core/ModelTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <iostream>

namespace
{
// Processor share of this process while the message loop runs for the given time.
double cpuShareOfMessageLoop (int seconds)
{
    const auto cpuStart = std::clock();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (seconds * 1000);
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    return (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC / wall * 100.0;
}

struct NoOwner : MixAssignmentOwner
{
    void refreshRoutingToggles (int) override {}
};
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    constexpr int seconds = 5;
    const auto idleLoop = cpuShareOfMessageLoop (seconds);

    juce::ValueTree root (ModelTree::rootType);
    root.getOrCreateChildWithName ("submixerTree", nullptr)
        .getOrCreateChildWithName ("monitorTree", nullptr)
        .setProperty ("monitoredOutput", 2, nullptr);
    NoOwner owner;
    MixAssignment panel (owner, root);
    panel.setSize (270, 260);
    panel.getMonitorButton (2).setToggleState (true, juce::dontSendNotification);

    juce::Image frame (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    constexpr int frames = 2000;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < frames; ++i)
    {
        panel.update();
        juce::Graphics g (frame);
        panel.paintEntireComponent (g, true);
    }
    const auto perFrame = (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0 / frames;

    // Hidden: the timer still runs, but a hidden component's repaint draws nothing.
    panel.setVisible (false);
    const auto hidden = cpuShareOfMessageLoop (seconds);

    std::cout << "one frame (pulse step and full repaint): " << perFrame << " us per 16 ms tick\n"
              << "message loop alone:                      " << idleLoop << " % of one core\n"
              << "the same with the hidden panel's timer:  " << hidden << " % of one core\n";
    return 0;
}
