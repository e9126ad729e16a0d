// Figures, not a test: registering 1,000 new samples in the sample table (one save for the
// pass) with the bytes written to "sampleTable.json", the first complete listing of a samples
// tree of 1,000 files, its registration included, and saving and loading the built-in default
// profile (archive and merge, without a device), and the vendor commands the push of a profile
// load sends against the fewest the bridge's grouping allows. The first two are first passes (a
// second one over the same files writes nothing), so they run once.
#include "ProfileLoadHost.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "core/DefaultFiles.h"
#include "device/control/tests/CommandTrace.h"
#include "device/control/tests/FixtureModel.h"
#include "library/BrowserComponent.h"
#include "library/FileTreeContainerComp.h"
#include "library/SampleRegistration.h"
#include "testing/BenchmarkInTemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace
{
constexpr int sampleCount = 1000;

juce::Array<juce::File> makeSamples (const juce::File& folder, const juce::String& prefix, int count)
{
    folder.createDirectory();
    juce::Array<juce::File> files;
    for (int i = 0; i < count; ++i)
    {
        auto file = folder.getChildFile (prefix + juce::String (i).paddedLeft ('0', 4) + ".wav");
        file.replaceWithText ("RIFF");
        files.add (file);
    }
    return files;
}

void registerNewSamples (benchmark::State& state)
{
    const auto samples = makeSamples (getSamplesFolder(), "new-", sampleCount);
    const auto table = getAppDataFolder().getChildFile ("sampleTable.json");
    int registered = 0;
    for (auto _ : state)
        registered = SampleRegistration::registerFiles (samples);
    state.counters["registered"] = registered;
    state.counters["bytesWritten"] = (double) table.getSize();
}

void firstTreeListing (benchmark::State& state)
{
    const auto treeFolder = getSamplesFolder().getSiblingFile ("TreeSamples");
    makeSamples (treeFolder, "tree-", sampleCount);
    UserSettings::get().setValue (SettingKeys::samplesPath, treeFolder.getFullPathName());
    const juce::WildcardFileFilter filter ("*.wav;*.mp3", "*", "samples");
    // The last change message, with the registration of the whole listing, arrives in this span
    // after the listing is complete; it is not counted.
    constexpr int settleMs = 20;
    int listed = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        FileTreeContainerComp tree (treeFolder, &filter, nullptr);
        auto& list = tree.getFileList();
        while (list.isStillLoading() || list.getNumFiles() < sampleCount)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMs);
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (elapsed - settleMs / 1000.0);
        listed = list.getNumFiles();
    }
    state.counters["listed"] = listed;
}

void defaultProfileLoad (benchmark::State& state)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    BrowserComponent browser (model);
    for (int n = 1; n <= 4; ++n)
        getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    const auto builtIn = getDefaultProfileFile();
    for (auto _ : state)
        browser.loadProfile (builtIn.getFullPathName(), *model, getAppDataFolder(), false);
}

void defaultProfileSave (benchmark::State& state)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    BrowserComponent browser (model);
    for (int n = 1; n <= 4; ++n)
        getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
    browser.loadProfile (getDefaultProfileFile().getFullPathName(), *model, getAppDataFolder(), false);
    const auto saved = getProfilesFolder().getChildFile ("Bench.ravix");
    for (auto _ : state)
        browser.saveProfile (saved, *model, getAppDataFolder());
    state.counters["bytes"] = (double) saved.getSize();
}

// The built-in default profile loaded over the fixture model by a bridge whose device records
// the commands, against the fewest that could carry the push.
void profilePushCommands (benchmark::State& state)
{
    RecordingTarget device;
    auto model = std::make_shared<juce::ValueTree> (makeFixtureModel());
    auto bridge = std::make_shared<ControlValueChangeListener> ([&device] { return &device; }, *model);
    bridge->setDeviceConnected (true);
    bridge->flushPendingChanges();
    ProfileLoadHost host (bridge);
    BrowserComponent browser (model);
    host.addAndMakeVisible (browser);
    const auto builtIn = getDefaultProfileFile().getFullPathName();
    std::vector<TracedCommand> push;
    for (auto _ : state)
    {
        device.take();
        browser.loadProfile (builtIn, *model, getAppDataFolder(), true);
        push = device.take();
    }
    state.counters["commands"] = (double) push.size();
    state.counters["minimum"] = (double) fewestCommands (push);
}
} // namespace

BENCHMARK (registerNewSamples)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (firstTreeListing)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (defaultProfileLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (defaultProfileSave)->Unit (benchmark::kMillisecond);
BENCHMARK (profilePushCommands)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
