// What the input strips' direct level sends cost against a device that answers after 50 ms: how
// many slider moves one 0x806 command carries (the coalescing of the strips' workers), the
// message thread's time per move, and how often the eight workers wake up on an idle page.
#include "ServicesHost.h"

#include "pages/mixer/ChannelSettings.h"

#include "core/ModelTree.h"
#include "core/UserSettings.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceInterface.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <iostream>

namespace
{
// Voluntary context switches of every thread of this process (Linux; 0 elsewhere).
long voluntarySwitches()
{
    long total = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        std::ifstream status (task.getChildFile ("status").getFullPathName().toStdString());
        std::string line;
        while (std::getline (status, line))
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol (line.substr (line.find (':') + 1));
    }
    return total;
}

long switchesPerSecondWhileIdle (int seconds)
{
    const auto before = voluntarySwitches();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (seconds * 1000);
    return (voluntarySwitches() - before) / seconds;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    TemporaryHome home;
    UserSettings::open();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        std::cerr << "the simulated driver could not be registered\n";
        return 1;
    }
    RavixSim_reset();
    const int device = RavixSim_plug (RavixSimModelFull);

    juce::ValueTree root (ModelTree::rootType);
    ServicesHost host;
    host.device = std::make_shared<DiceInterface>();
    host.device->attachDevice();
    auto* deviceInterface = host.device.get();
    // The bridge stays disconnected: every level command the device logs is a strip's own.
    host.bridge = std::make_shared<ControlValueChangeListener> ([deviceInterface] { return deviceInterface; }, root);
    constexpr int idleSeconds = 5;
    const auto switchesWithoutPage = switchesPerSecondWhileIdle (idleSeconds);

    auto page = std::make_unique<ChannelSettings> (root);
    host.setSize (1800, 300);
    page->setSize (1800, 300);
    host.addAndMakeVisible (*page);
    const auto switchesWithPage = switchesPerSecondWhileIdle (idleSeconds);

    RavixSim_setOption (device, RavixSimOptionResponseDelayMs, 50);
    RavixSim_clearCommandLog (device);
    constexpr int movesPerStrip = 100;
    double messageThreadMs = 0.0;
    for (int move = 0; move < movesPerStrip; ++move)
    {
        for (const auto& strip : page->getChannelMixer().getStrips())
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            strip->getSlider (0).setValue (move % 2 == 0 ? move : 100 - move, juce::sendNotificationSync);
            messageThreadMs += juce::Time::getMillisecondCounterHiRes() - start;
        }
        // A drag's mouse events come about every 5 ms; the strips' model writes run meanwhile.
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        messageThreadMs += juce::Time::getMillisecondCounterHiRes() - start - 5.0;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil (2000);
    const int moves = movesPerStrip * (int) page->getChannelMixer().getStrips().size();
    const int sends = RavixSim_commandCount (device);

    page.reset();
    host.bridge.reset();
    host.device.reset();
    RavixSim_reset();
    UserSettings::close();

    std::cout << "moves: " << moves << ", 0x806 commands sent: " << sends
              << ", moves per command: " << (sends > 0 ? (double) moves / sends : 0.0) << "\n"
              << "message thread per move: " << messageThreadMs * 1000.0 / moves << " us\n"
              << "voluntary context switches per second while idle: " << switchesWithoutPage << " without the page, "
              << switchesWithPage << " with its eight strips\n";
    return 0;
}
