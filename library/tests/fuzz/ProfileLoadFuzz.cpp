// libFuzzer target for the profile reader and the merge. An input that starts like a ZIP archive
// is loaded as a profile file; any other input is taken as the text of "profile.xml" and packed
// into a stored archive first, so that the merge rules see every tree the mutator makes. Seed it
// with the built-in profiles (resources/profiles/*.xml) and archives that the library tests write.
#include "core/AppFolders.h"
#include "core/UserSettings.h"
#include "library/BrowserComponent.h"
#include "testing/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>

namespace
{
struct FuzzWorld
{
    juce::ScopedJuceInitialiser_GUI framework;
    TemporaryHome home;
    juce::File input = home.getFolder().getChildFile ("input.ravix");
    std::shared_ptr<juce::ValueTree> model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    BrowserComponent browser { model };
    // Each input is merged into the model the default profile makes, so that its numbers meet
    // numbers and its texts texts.
    juce::ValueTree startingModel = [this] {
        browser.loadProfile (getDefaultProfileFile().getFullPathName(), *model, getAppDataFolder(), false);
        return model->createCopy();
    }();
};

FuzzWorld& world()
{
    static FuzzWorld instance;
    return instance;
}

void writeArchiveOf (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::ZipFile::Builder zip;
    zip.addEntry (new juce::MemoryInputStream (data, size, true), 0, "profile.xml", juce::Time (2024, 0, 1, 0, 0));
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    zip.writeToStream (out, nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& w = world();
    if (size >= 2 && data[0] == 'P' && data[1] == 'K')
        w.input.replaceWithData (data, size);
    else
        writeArchiveOf (w.input, data, size);
    *w.model = w.startingModel.createCopy();
    w.browser.loadProfile (w.input.getFullPathName(), *w.model, getAppDataFolder(), true);
    return 0;
}
