// The window against a device that answers every command late (argument: its answer time in
// milliseconds, within the 3000 ms response time-out): a click on a tab while the connection's
// push is being sent, from the click's arrival to the repaint timer it starts, and a quit asked
// for a second later, from the request to the main window gone (shutdown's part that waits for
// the device). Each run opens the device anew first, which asks it 15 questions.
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
#include "testing/BenchmarkInTemporaryHome.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/PeerClick.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

// Whether the device has been sent a fader assignment, the first group of the push.
bool pushHasBegun (int device)
{
    for (int i = RavixSim_commandCount (device) - 1; i >= 0; --i)
    {
        uint32_t category = 0, opcode = 0;
        RavixSim_getCommand (device, i, &category, &opcode, nullptr, 0);
        if (category == 0x805)
            return true;
    }
    return false;
}

struct Repaint : juce::Timer
{
    void timerCallback() override
    {
        stopTimer();
        answeredAt = Clock::now();
        answered = true;
    }
    Clock::time_point answeredAt;
    std::atomic<bool> answered { false };
};

void clickAndQuitWhileASlowDevicePushes (benchmark::State& state)
{
    const auto answerMs = (uint32_t) state.range (0);
    for (auto _ : state)
    {
        RavixSim_reset();
        if (ravix::sim::registerSimulatedDriver() != 0)
        {
            state.SkipWithError ("the simulated driver could not be registered");
            return;
        }
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        MainContentComponent::setAlertHandler ([] (const juce::String&, const juce::String&) {});
        const int device = RavixSim_plug (RavixSimModelFull);
        RavixSim_setOption (device, RavixSimOptionResponseDelayMs, answerMs);

        auto window = std::make_unique<MainWindow> ("Ravix App");
        window->setVisible (true);
        Repaint repaint;
        std::atomic<bool> quit { false };
        Clock::time_point clickedAt, quitAskedAt, quitDoneAt;

        // The user, whatever the message thread does meanwhile.
        std::thread user ([&] {
            while (! pushHasBegun (device))
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            clickedAt = Clock::now();
            juce::MessageManager::callAsync ([&] {
                auto& editor = window->getMainContent().getContentComponent().getSetupArea().getEditor();
                auto& tabs = editor.getTabs();
                const juce::String target = editor.getCurrentTabName() == "MIXER" ? "ROUTING" : "MIXER";
                clickThroughItsWindow (*tabs.getTabbedButtonBar().getTabButton (tabs.getTabNames().indexOf (target)));
                repaint.startTimer (1);
            });
            std::this_thread::sleep_for (std::chrono::seconds (1));
            quitAskedAt = Clock::now();
            juce::MessageManager::callAsync ([&] {
                window.reset();
                quitDoneAt = Clock::now();
                quit = true;
            });
        });
        while (! (quit && repaint.answered))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        user.join();

        const double clickMs = millisecondsBetween (clickedAt, repaint.answeredAt) - 100.0; // the helper's own 100 ms
        state.SetIterationTime (clickMs / 1000.0);
        state.counters["click_ms"] = clickMs;
        state.counters["quit_ms"] = millisecondsBetween (quitAskedAt, quitDoneAt);
        state.counters["commands_sent"] = RavixSim_commandCount (device);

        MainContentComponent::setAlertHandler ({});
        RavixSim_reset();
    }
}
} // namespace

BENCHMARK (clickAndQuitWhileASlowDevicePushes)
    ->ArgName ("answer_ms")
    ->Arg (300)
    ->Arg (2000)
    ->Arg (2500)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);

int main (int argc, char** argv)
{
    // X errors are ignored as in the application.
    JuceTestEnvironment framework;
    framework.SetUp();
    const int result = runBenchmarksInTemporaryHome (argc, argv);
    framework.TearDown();
    return result;
}
