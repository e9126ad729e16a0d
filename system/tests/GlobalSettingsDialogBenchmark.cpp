// What opening the global settings dialog from the SYSTEM page costs with 1,000 profiles in the
// profiles folder, and with none for comparison: the dialog built (the folder listed for its
// "load profile on exit" box), its window created, put on the desktop and painted once.
#include "system/GlobalSettingsDialog.h"
#include "system/SystemConfig.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/TemporaryHome.h"
#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
juce::File makeProfilesFolder (int count)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ravix-profiles-" + juce::Uuid().toString());
    folder.createDirectory();
    for (int i = 0; i < count; ++i)
        folder.getChildFile ("profile-" + juce::String (i).paddedLeft ('0', 4) + ".ravix").create();
    return folder;
}

int listedProfiles (GlobalSettingsDialog& dialog)
{
    for (auto* child : dialog.getContent().getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->getName() == "profileOnExitBox")
            return box->getNumItems();
    return 0;
}

// The argument is the number of profiles.
void openWithProfiles (benchmark::State& state)
{
    const auto profiles = makeProfilesFolder ((int) state.range (0));
    UserSettings::get().setValue (SettingKeys::profilePath, profiles.getFullPathName());
    SystemConfig system (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    system.setSize (1600, 900);
    auto& page = system.getPage();
    int listed = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        page.buttonClicked (page.getButton ("globalSettings"));
        auto* window = page.getOpenWindow();
        if (window == nullptr || window->getPeer() == nullptr)
        {
            state.SkipWithError ("the dialog did not open");
            break;
        }
        window->getPeer()->performAnyPendingRepaintsNow();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        if (auto* dialog = dynamic_cast<GlobalSettingsDialog*> (window->getContentComponent()))
            listed = listedProfiles (*dialog);
        window->exitModalState (0);
        while (page.getOpenWindow() != nullptr)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    // The profiles and "None".
    state.counters["boxItems"] = listed;
    profiles.deleteRecursively();
}
} // namespace

BENCHMARK (openWithProfiles)
    ->ArgName ("profiles")
    ->Arg (0)
    ->Arg (1000)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    const TemporaryHome home;
    internWindowManagerAtoms();
    const juce::ScopedJuceInitialiser_GUI framework;
    UserSettings::open();
    setFontsForLanguage ("EN");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UserSettings::close();
    return 0;
}
