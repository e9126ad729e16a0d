// What one mic meter update costs on the message thread, where it runs four times a second: the
// level read from the model, the mask drawn and rescaled to the meter's size.
#include "system/GainSetupWindow.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "testing/BenchmarkInTemporaryHome.h"
#include "ui/lookandfeel/UiScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

namespace
{
// The argument is the interface scale in percent.
void meterUpdate (benchmark::State& state)
{
    uiScale = (float) state.range (0) / 100.0f;
    {
        auto root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
        GainSetupWindow window (nullptr, "Window Component", root);
        window.setSize (scaledLength (690.0f), scaledLength (340.0f));
        auto setup = root->getChildWithName (Ids::setupTree);
        const int levels[] { 0, 729, 2053, 3692, 4096 };
        int i = 0;
        for (auto _ : state)
        {
            setup.setProperty (Ids::micMeterLevel, levels[i % 5] + (i & 1), nullptr);
            ++i;
        }
    }
    uiScale = 1.0f;
}
} // namespace

BENCHMARK (meterUpdate)->ArgName ("uiScalePercent")->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
