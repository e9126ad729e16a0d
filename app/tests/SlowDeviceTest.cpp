// A device slow to answer, within the response time-out: the window's timers and input run
// between its commands, and a quit ends without waiting for the commands still to be sent.
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/PeerClick.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include "DirectStartSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace
{
const auto& slowDeviceEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& slowDeviceAudio = programEnvironment<VirtualSamplerAudio>();

// Longer than the message thread waits for a command, scaled down from seconds.
constexpr uint32_t answerMs = 250;

class SlowDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::make_unique<TemporaryHome>();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        UserSettings::open();
        setDirectStartValues (UserSettings::get());
        MainContentComponent::setAlertHandler (
            [this] (const juce::String& title, const juce::String&) { boxes.add (title); });
        device = RavixSim_plug (RavixSimModelFull);
        RavixSim_setOption (device, RavixSimOptionResponseDelayMs, answerMs);
    }

    void TearDown() override
    {
        window.reset();
        MainContentComponent::setAlertHandler ({});
        RavixSim_reset();
        UserSettings::close();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<MainWindow> window;
    juce::StringArray boxes;
    int device = -1;
};

// A timer of the window, as its repaint is: it ticks while the device is being sent the push of
// the connection, between one command and the next, and a click on a tab is answered meanwhile.
// The quit then drops the rest of the push: the device gets nothing more, and nothing is shown.
TEST_F (SlowDevice, TheWindowsTimersAndInputRunBetweenItsCommandsAndAQuitDropsTheRest)
{
    struct Ticks : juce::Timer
    {
        void timerCallback() override { commandCounts.insert (RavixSim_commandCount (device)); }
        int device = -1;
        std::set<int> commandCounts;
    } ticks;
    ticks.device = device;
    ticks.startTimer (10);

    window = std::make_unique<MainWindow> ("Ravix App");
    window->setVisible (true);
    auto& main = window->getMainContent();
    // The hang guards are generous: today's code holds the message thread for the whole push.
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }, std::chrono::seconds (60)));
    const int atConnection = RavixSim_commandCount (device);
    ASSERT_TRUE (
        eventually ([&] { return RavixSim_commandCount (device) >= atConnection + 8; }, std::chrono::seconds (60)));

    auto& editor = main.getContentComponent().getSetupArea().getEditor();
    auto& tabs = editor.getTabs();
    const juce::String target = editor.getCurrentTabName() == "MIXER" ? "ROUTING" : "MIXER";
    ASSERT_TRUE (clickThroughItsWindow (*tabs.getTabbedButtonBar().getTabButton (tabs.getTabNames().indexOf (target))));
    EXPECT_TRUE (eventually ([&] { return editor.getCurrentTabName() == target; }, std::chrono::seconds (60)));
    const int atClick = RavixSim_commandCount (device);
    // The push goes on after the click.
    EXPECT_TRUE (eventually ([&] { return RavixSim_commandCount (device) >= atClick + 2; }, std::chrono::seconds (60)));

    int between = 0;
    for (const int count : ticks.commandCounts)
        between += count > atConnection && count < atClick ? 1 : 0;
    EXPECT_GE (between, 3) << "the timer ticked at " << between << " of the commands between the connection ("
                           << atConnection << ") and the click (" << atClick << ")";

    const int atQuit = RavixSim_commandCount (device);
    window.reset();
    settle ((int) answerMs * 3);
    // At most the command under way when the quit came.
    EXPECT_LE (RavixSim_commandCount (device), atQuit + 1);
    EXPECT_TRUE (boxes.isEmpty()) << boxes.joinIntoString (", ");
}
} // namespace

// The gain set-up's meter reads the device four times a second: the window's timer ticks while
// each read waits for the slow device's answer, not only between one and the next.
TEST_F (SlowDevice, TheWindowsTimersRunWhileTheMicMeterWaitsForTheDevice)
{
    window = std::make_unique<MainWindow> ("Ravix App");
    window->setVisible (true);
    auto& main = window->getMainContent();
    ASSERT_TRUE (eventually ([&] { return main.isDeviceConnected(); }, std::chrono::seconds (60)));

    // The meter reads (0x80C) the device has received.
    const auto meterReads = [this] {
        int reads = 0;
        for (int i = 0; i < RavixSim_commandCount (device); ++i)
        {
            uint32_t category = 0, opcode = 0;
            RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
            reads += category == 0x80C ? 1 : 0;
        }
        return reads;
    };
    struct Ticks : juce::Timer
    {
        void timerCallback() override { ++perReads[reads()]; }
        std::function<int()> reads;
        std::map<int, int> perReads; // ticks seen while that many reads had been received
    } ticks;
    ticks.reads = meterReads;
    main.getModelRoot()->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", true, nullptr);
    ticks.startTimer (10);
    ASSERT_TRUE (eventually ([&] { return meterReads() >= 6; }, std::chrono::seconds (60)));
    ticks.stopTimer();
    main.getModelRoot()->getOrCreateChildWithName ("setupTree", nullptr).setProperty ("pollMeterLevel", false, nullptr);

    // Between the first read and the fifth, each a quarter of a second at the device.
    int waitsWithTicks = 0;
    for (int read = 1; read <= 4; ++read)
        waitsWithTicks += ticks.perReads[read] >= 5 ? 1 : 0;
    EXPECT_GE (waitsWithTicks, 3) << "ticks per read: " << ticks.perReads[1] << ", " << ticks.perReads[2] << ", "
                                  << ticks.perReads[3] << ", " << ticks.perReads[4];
    EXPECT_TRUE (boxes.isEmpty()) << boxes.joinIntoString (", ");
}
