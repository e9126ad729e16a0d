// What the mix assignment panel's always-running 16 ms timer costs: one frame (the pulse step
// and a repaint of the whole panel) and the processor share of the timer while the panel is
// hidden, as it is whenever the mixer page is not shown.
#include "pages/mixer/MixAssignment.h"

#include "core/ModelTree.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <ctime>
#include <memory>

namespace
{
struct NoOwner : MixAssignmentOwner
{
    void refreshRoutingToggles (int) override {}
};

struct Panel
{
    Panel()
    {
        root.getOrCreateChildWithName ("submixerTree", nullptr)
            .getOrCreateChildWithName ("monitorTree", nullptr)
            .setProperty ("monitoredOutput", 2, nullptr);
        panel.setSize (270, 260);
        panel.getMonitorButton (2).setToggleState (true, juce::dontSendNotification);
    }
    juce::ValueTree root { ModelTree::rootType };
    NoOwner owner;
    MixAssignment panel { owner, root };
};

void frame (benchmark::State& state)
{
    Panel panel;
    juce::Image image (juce::Image::ARGB, panel.panel.getWidth(), panel.panel.getHeight(), true);
    for (auto _ : state)
    {
        panel.panel.update();
        juce::Graphics g (image);
        panel.panel.paintEntireComponent (g, true);
    }
    state.SetLabel ("pulse step and full repaint, once per 16 ms tick");
}

// One second of the message loop per iteration; cpu_share is the process's processor time per
// second of it (1 = one whole core).
void messageLoopSecond (benchmark::State& state, bool withHiddenPanel)
{
    std::unique_ptr<Panel> panel;
    if (withHiddenPanel)
    {
        panel = std::make_unique<Panel>();
        // Hidden: the timer still runs, but a hidden component's repaint draws nothing.
        panel->panel.setVisible (false);
    }
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        const auto cpuStart = std::clock();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        cpuSeconds += (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_share"] = benchmark::Counter (cpuSeconds, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (frame)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (messageLoopSecond, alone, false)->UseRealTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (messageLoopSecond, withHiddenPanel, true)
    ->UseRealTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
