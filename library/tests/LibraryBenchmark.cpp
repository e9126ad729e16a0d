// Figures, not a test: registering 1,000 new samples in the sample table (one save for the
// pass) with the bytes written to "sampleTable.json", the first complete listing of a samples
// tree of 1,000 files, its registration included, and saving and loading the built-in default
// profile (archive and merge, without a device), and the vendor commands the push of a profile
// load sends against the fewest the bridge's grouping allows. The first two are first passes (a
// second one over the same files writes nothing), so they run once. Last, the resident memory of
// the icon list over a folder of 4,096 pictures of 4096 x 4096 pixels (72 KB files), with the
// screens at its top, middle and end drawn, and the most the program held meanwhile (the
// framework's PNG decoder holds one picture twice while it reads it). And the import of a bundle
// whose one entry lies as many folders deep as a path of 4096 bytes holds.
#include "ProfileLoadHost.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "core/DefaultFiles.h"
#include "device/control/tests/CommandTrace.h"
#include "device/control/tests/FixtureModel.h"
#include "library/BrowserComponent.h"
#include "library/FileTreeContainerComp.h"
#include "library/IconSelector.h"
#include "library/ProfileBundleImport.h"
#include "library/tests/HandMadeZip.h"
#include "library/SampleRegistration.h"
#include "testing/BenchmarkInTemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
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
// The figure of this program's memory that /proc gives under that name ("VmRSS", "VmHWM"), in MB.
double memoryFigureMB (const std::string& name)
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (name + ":", 0) == 0)
            return std::stod (line.substr (name.size() + 1)) / 1024.0;
    return 0.0;
}

// A camera-sized picture as users' icons are: large, of few colours, so a small file.
juce::File writeLargeIcon (const juce::File& file)
{
    constexpr int side = 4096;
    juce::Image image (juce::Image::ARGB, side, side, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::darkorange);
        g.fillEllipse (256.0f, 256.0f, side - 512.0f, side - 512.0f);
        g.setColour (juce::Colours::white);
        g.fillRect (side / 3, side / 3, side / 3, side / 3);
    }
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    file.replaceWithData (png.getData(), png.getDataSize());
    return file;
}

void iconListMemory (benchmark::State& state)
{
    constexpr int icons = 4096;
    const auto folder = getIconsFolder();
    folder.createDirectory();
    const auto picture = writeLargeIcon (folder.getSiblingFile ("large-icon.png"));
    // Links to one file: the list reads each as a picture of its own.
    for (int i = 0; i < icons; ++i)
        std::filesystem::create_hard_link (picture.getFullPathName().toStdString(),
                                           folder.getChildFile ("icon" + juce::String (i).paddedLeft ('0', 4) + ".png")
                                               .getFullPathName()
                                               .toStdString());
    const auto before = memoryFigureMB ("VmRSS");
    for (auto _ : state)
    {
        IconSelector list;
        list.setBounds (0, 0, 10 * 68, 400);
        while (list.getFileList().isStillLoading() || list.getFileList().getNumFiles() < icons)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        list.updateContent();
        const auto rowsShown = list.getHeight() / list.getRowHeight() + 1;
        juce::Image screen (juce::Image::ARGB, list.getWidth(), list.getRowHeight(), true);
        for (const auto first : { 0, list.getNumRows() / 2, list.getNumRows() - rowsShown })
            for (int row = first; row < first + rowsShown; ++row)
            {
                juce::Graphics g (screen);
                list.paintListBoxItem (row, g, list.getWidth(), list.getRowHeight(), false);
            }
        state.counters["residentMB"] = memoryFigureMB ("VmRSS");
    }
    state.counters["residentBeforeMB"] = before;
    state.counters["peakMB"] = memoryFigureMB ("VmHWM");
}
void deepEntryImport (benchmark::State& state)
{
    const auto place = getAppDataFolder().getChildFile ("DeepImport");
    const ProfileBundleImport::Folders folders { place.getChildFile ("Samples"), place.getChildFile ("Icons"),
                                                 place.getChildFile ("Profiles") };
    // Room is left for the temporary file written beside the target.
    juce::String deep;
    while (folders.samples.getFullPathName().length() + deep.length() + 32 < ProfileBundleImport::maxPathBytes)
        deep << "d/";
    HandMadeZip zip;
    zip.add (deep + "x.wav", "deep");
    const auto bundle = place.getChildFile ("deep.ravixProfile");
    place.createDirectory();
    zip.writeTo (bundle);
    int written = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        folders.samples.deleteRecursively();
        state.ResumeTiming();
        written = ProfileBundleImport::importBundle (bundle, folders);
    }
    state.counters["folders"] = deep.length() / 2;
    state.counters["written"] = written;
}
} // namespace

BENCHMARK (registerNewSamples)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (firstTreeListing)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (defaultProfileLoad)->Unit (benchmark::kMillisecond);
BENCHMARK (defaultProfileSave)->Unit (benchmark::kMillisecond);
BENCHMARK (profilePushCommands)->Unit (benchmark::kMillisecond);
BENCHMARK (deepEntryImport)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (iconListMemory)->Iterations (1)->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    return runBenchmarksInTemporaryHome (argc, argv);
}
