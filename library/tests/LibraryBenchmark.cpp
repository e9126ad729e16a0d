// Figures, not a test: registering 1,000 new samples in the sample table (one save for the
// pass) with the bytes written to "sampleTable.json", the first complete listing of a samples
// tree of 1,000 files, its registration included, and saving and loading the built-in default
// profile (archive and merge, without a device).
#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "core/DefaultFiles.h"
#include "library/BrowserComponent.h"
#include "library/FileTreeContainerComp.h"
#include "library/SampleRegistration.h"
#include "testing/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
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
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const TemporaryHome home;
    UserSettings::open();
    constexpr int count = 1000;

    const auto samples = makeSamples (getSamplesFolder(), "new-", count);
    const auto table = getAppDataFolder().getChildFile ("sampleTable.json");
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const int registered = SampleRegistration::registerFiles (samples);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    std::cout << "registering " << registered << " new samples: " << seconds << " s, " << table.getSize()
              << " bytes written to sampleTable.json (one save)\n";

    const auto treeFolder = getSamplesFolder().getSiblingFile ("TreeSamples");
    makeSamples (treeFolder, "tree-", count);
    UserSettings::get().setValue (SettingKeys::samplesPath, treeFolder.getFullPathName());
    const juce::WildcardFileFilter filter ("*.wav;*.mp3", "*", "samples");
    const auto listStart = juce::Time::getMillisecondCounterHiRes();
    {
        FileTreeContainerComp tree (treeFolder, &filter, nullptr);
        auto& list = tree.getFileList();
        while (list.isStillLoading() || list.getNumFiles() < count)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        // The last change message, with the registration of the whole listing.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        std::cout << "first complete listing of a " << list.getNumFiles()
                  << "-file samples tree, registration included: "
                  << juce::Time::getMillisecondCounterHiRes() - listStart - 20.0 << " ms\n";
    }

    {
        auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        BrowserComponent browser (model);
        for (int n = 1; n <= 4; ++n)
            getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture");
        const auto builtIn = getDefaultProfileFile();
        constexpr int rounds = 20;
        auto loadStart = juce::Time::getMillisecondCounterHiRes();
        for (int i = 0; i < rounds; ++i)
            browser.loadProfile (builtIn.getFullPathName(), *model, getAppDataFolder(), false);
        const auto loadMs = (juce::Time::getMillisecondCounterHiRes() - loadStart) / rounds;
        const auto saved = getProfilesFolder().getChildFile ("Bench.ravix");
        const auto saveStart = juce::Time::getMillisecondCounterHiRes();
        for (int i = 0; i < rounds; ++i)
            browser.saveProfile (saved, *model, getAppDataFolder());
        const auto saveMs = (juce::Time::getMillisecondCounterHiRes() - saveStart) / rounds;
        std::cout << "default profile: load and merge " << loadMs << " ms, save " << saveMs << " ms ("
                  << saved.getSize() << " bytes), mean of " << rounds << "\n";
    }
    UserSettings::close();
    return 0;
}
