// How long a click on the window waits while the Stream Deck plugin floods the link with 10,000
// routing keys: the real application with the simulated device, the ROUTING page shown, and the
// click given through the X server's test input (pointer moved to the MIXER tab, button pressed)
// once 200 keys were handled. The figure is the time from the click to the tab's mouse-down on
// the message thread; the counter says how many keys had been handled by then (10,000: the click
// waited for the whole flood).
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "streamdeck/WebSocketClient.h"
#include "streamdeck/tests/LoopbackStreamDeckServer.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

struct LoopbackClient : WebSocketClient
{
    static inline std::string address;
    int connect (const juce::String&) override { return WebSocketClient::connect (juce::String (address)); }
};

const std::string toggleKey =
    R"({"event":"keyUp","action":"com.ostwerk.ravix.routingtable","context":"k","device":"d","payload":{"settings":{"RoutingAction":"Toggle","RoutingInput":"Mic","RoutingOutput":"Headphones"}}})";

// Notes when the tab got the mouse-down, on the message thread.
struct PressWatch : juce::MouseListener
{
    void mouseDown (const juce::MouseEvent&) override { pressedAt = Clock::now(); }
    Clock::time_point pressedAt;
};

void runUntil (const std::function<bool()>& done)
{
    while (! done())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// A left click at a point of the screen, as the X server's input gives it.
void clickThroughTheServer (juce::Point<int> onScreen)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, onScreen.x, onScreen.y);
    XTestFakeButtonEvent (display, Button1, True, CurrentTime);
    XTestFakeButtonEvent (display, Button1, False, CurrentTime);
    XFlush (display);
    XCloseDisplay (display);
}

void clickDuringKeyFlood (benchmark::State& state)
{
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        state.SkipWithError ("no simulated driver");
        return;
    }
    {
        UserSettings::open();
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        UserSettings::close();
    }
    RavixSim_plug (RavixSimModelFull);
    LoopbackStreamDeckServer plugin;
    LoopbackClient::address = plugin.address();
    ContentComponent::setStreamDeckServices ([] { return std::make_unique<LoopbackClient>(); }, {});
    {
        RavixControlApplication application;
        application.initialise ("Ravix App.exe");
        auto* window = application.getMainWindow();
        window->setVisible (true);
        auto& main = window->getMainContent();
        runUntil ([&] { return main.isDeviceConnected() && plugin.isConnected(); });

        auto& tabs = main.getContentComponent().getSetupArea().getEditor().getTabs();
        auto& bar = tabs.getTabbedButtonBar();
        const auto routing = tabs.getTabNames().indexOf ("ROUTING");
        const auto mixer = tabs.getTabNames().indexOf ("MIXER");
        PressWatch watch;
        bar.getTabButton (mixer)->addMouseListener (&watch, true);
        const auto mixerAt = bar.getTabButton (mixer)->localPointToGlobal (juce::Point<int> (10, 10));
        auto mixerTree = main.getModelRoot()->getChildWithName ("mixerTree");

        constexpr int keys = 10000;
        for (auto _ : state)
        {
            tabs.setCurrentTabIndex (routing);
            runUntil ([] { return true; });
            // Every toggle reaches the model.
            std::atomic<int> toggles { 0 };
            struct Count : juce::ValueTree::Listener
            {
                explicit Count (std::atomic<int>& n) : count (n) {}
                void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
                {
                    if (id.toString() == "micToHP")
                        ++count;
                }
                std::atomic<int>& count;
            } counter (toggles);
            mixerTree.addListener (&counter);

            for (int i = 0; i < keys; ++i)
                plugin.sendText (toggleKey);
            std::atomic<Clock::time_point> clickedAt { Clock::time_point::max() };
            std::thread user ([&] {
                // While the flood is being handled.
                while (toggles < 200)
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                clickedAt = Clock::now();
                clickThroughTheServer (mixerAt);
            });
            watch.pressedAt = {};
            // The test input can get lost; a minute after the flood the run gives up.
            auto giveUpAt = Clock::time_point::max();
            runUntil ([&] {
                if (toggles >= keys && giveUpAt == Clock::time_point::max())
                    giveUpAt = Clock::now() + std::chrono::minutes (1);
                return watch.pressedAt > clickedAt.load() || Clock::now() > giveUpAt;
            });
            // How many of the keys had been handled when the click was.
            state.counters["keysBeforeClick"] = toggles.load();
            user.join();
            if (watch.pressedAt < clickedAt.load())
                state.SkipWithError ("the click never arrived");
            else
                state.SetIterationTime (std::chrono::duration<double> (watch.pressedAt - clickedAt.load()).count());
            runUntil ([&] { return toggles >= keys; });
            mixerTree.removeListener (&counter);
        }
        bar.getTabButton (mixer)->removeMouseListener (&watch);
        application.shutdown();
    }
    ContentComponent::setStreamDeckServices ({}, {});
    RavixSim_reset();
}
} // namespace

// One application per process, one flood.
BENCHMARK (clickDuringKeyFlood)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // The framework as the tests start it (X errors ignored as the application does).
    JuceTestEnvironment framework;
    framework.SetUp();
    {
        const TemporaryHome home;
        VirtualSamplerAudio audio;
        audio.SetUp();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        audio.TearDown();
    }
    framework.TearDown();
    return 0;
}
