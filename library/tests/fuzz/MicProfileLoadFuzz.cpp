// libFuzzer target: any bytes as a mic profile file, loaded through the mic profile manager as
// the browser and the start load one, then written elsewhere as "Save As" writes the current one.
#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/UserSettings.h"
#include "library/LibraryAlerts.h"
#include "library/MicProfileManager.h"
#include "testing/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
struct FuzzWorld
{
    FuzzWorld()
    {
        UserSettings::get().setValue ("micProfilesPath", folder.getFullPathName());
        folder.createDirectory();
        // Nobody is there to close a box.
        LibraryAlerts::setHandler ([] (const juce::String&, const juce::String&) {});
        AppFolders::setWarningHandler ([] (const juce::String&, const juce::String&) {});
        model->getOrCreateChildWithName (Ids::dspTree, nullptr);
        model->getOrCreateChildWithName (Ids::setupTree, nullptr);
        manager = std::make_unique<MicProfileManager> (model);
    }

    juce::ScopedJuceInitialiser_GUI framework;
    TemporaryHome home;
    juce::File folder = home.getFolder().getChildFile ("MicProfiles");
    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    std::unique_ptr<MicProfileManager> manager;
};

FuzzWorld& world()
{
    static FuzzWorld instance;
    return instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();
    const auto input = w.folder.getChildFile ("Input.ravixMicProfile");
    input.replaceWithData (data, size);
    if (w.manager->loadMicProfile (input))
        w.manager->writeCurrentProfileTo (w.folder.getChildFile ("Copy.ravixMicProfile"));
    return 0;
}
