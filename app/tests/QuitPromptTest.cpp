/*
 * Checks what happens to unsaved microphone profile changes when the user quits. Each test makes
 * the profile dirty by changing a model property, arms a timed answer, then triggers a close that
 * blocks in a modal prompt until the timer clicks an option. The outcome is read from the profile
 * file, the dirty flag, the recorded prompt texts and, where a QuitRecorder exists, the number of
 * quit requests. The answer has to be armed before each close, because the test's own code does
 * not run again until the prompt is gone.
 */
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RAVIXTrayIconComponent.h"
#include "core/AppFolders.h"
#include "core/Identifiers.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "library/LibraryAlerts.h"
#include "library/MicProfile.h"
#include "library/MicProfileManager.h"
#include "library/UnsavedMicProfileChangesDialogWindowOwner.h"
#include "ui/panels/RAVIXTriOptionDialogWindow.h"

#include "MainWindowWithoutDriver.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

namespace
{
const auto& quitPromptEnvironment = programEnvironment<JuceTestEnvironment>();
const auto& quitPromptAudio = programEnvironment<VirtualSamplerAudio>();

// Stands for the application object: counts the quit requests the window makes.
struct QuitRecorder : juce::JUCEApplication
{
    const juce::String getApplicationName() override { return "QuitRecorder"; }
    const juce::String getApplicationVersion() override { return "0"; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    // Only counts, so the test goes on running after a quit request and can check that there was
    // exactly one, or none.
    void systemRequestedQuit() override { ++quitRequests; }
    int quitRequests = 0;
};

// The main window quitting without asking how.
class QuitPrompt : public MainWindowWithoutDriver
{
protected:
    void SetUp() override
    {
        // The base class opens the user settings, so it has to run before the exit behaviour is
        // stored in them.
        MainWindowWithoutDriver::SetUp();
        UserSettings::get().setValue (SettingKeys::exitBehaviour, "exit");
    }

    // Records the prompt shown while the window closes and answers it with the option's result.
    void answerPromptWith (int optionIndex)
    {
        // The timer fires inside the prompt's own modal loop, while the closing call is still
        // waiting. If no dialog is up after 100 ms, nothing is recorded, so an empty prompts list
        // means that the user was not asked.
        juce::Timer::callAfterDelay (100, [this, optionIndex] {
            auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            if (dialog == nullptr)
                return;
            prompts.add (dialog->getName());
            if (auto* panel = dynamic_cast<RAVIXTriOptionDialogWindow*> (dialog->getContentComponent()))
            {
                messages.add (panel->getMessageLabel().getText());
                // Option 0 is Save As, 1 is Save and 2 discards the changes.
                panel->getOptionButton (optionIndex).triggerClick();
            }
        });
    }

    // Reads the ratio from the file on disk, not from the model. A file that does not parse, a
    // missing tree and a missing attribute all give an empty string.
    static juce::String storedRatio (const juce::File& file)
    {
        auto xml = juce::parseXML (file);
        auto* dsp = xml != nullptr ? xml->getChildByName ("dspTreeMicProfile") : nullptr;
        return dsp != nullptr ? dsp->getStringAttribute ("MIC_COMP_RATIO") : juce::String();
    }

    // Both lists grow with each prompt, so a test that checks several closes has to clear them in
    // between.
    juce::StringArray prompts, messages;
};
} // namespace

TEST_F (QuitPrompt, UnsavedMicProfileChangesAreAskedAboutBeforeQuittingAndSaved)
{
    MainWindow window ("Ravix App");
    settle();
    auto& content = window.getMainContent().getContentComponent();
    const auto profileFile = getMicProfilesFolder().getChildFile ("Default.ravixMicProfile");
    ASSERT_TRUE (profileFile.existsAsFile());
    const auto storedBefore = storedRatio (profileFile);

    // Clean: closing asks nothing.
    answerPromptWith (1);
    window.closeButtonPressed();
    // Runs past the 100 ms of the armed answer, so the timer has fired and found no dialog before
    // the list is checked.
    settle (300);
    EXPECT_TRUE (prompts.isEmpty());

    // Setting the property on the model is enough to make the profile dirty, as moving a control
    // would. No undo manager is passed.
    content.getModel()->getChildWithName (Ids::dspTree).setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
    ASSERT_TRUE (content.getMicProfileManager().getCurrentProfile()->isDirty());
    ASSERT_TRUE (UserSettings::get().getBoolValue (SettingKeys::isMicProfileDirty));
    // The file must hold another value before the save, or finding "4" in it afterwards would
    // prove nothing.
    EXPECT_NE (storedBefore, "4");

    // Dirty: the prompt waits for its answer before the window goes on quitting; "Save" writes.
    answerPromptWith (1);
    window.closeButtonPressed();
    // No settling is needed here: closeButtonPressed returns only after the prompt was answered
    // and the save was done.
    EXPECT_EQ (prompts, juce::StringArray ("Unsaved Changes"));
    EXPECT_EQ (messages, juce::StringArray ("Default Has unsaved changes would you like to save before quitting?"));
    EXPECT_EQ (storedRatio (profileFile), "4");
    EXPECT_FALSE (content.getMicProfileManager().getCurrentProfile()->isDirty());
    EXPECT_EQ (content.getMicProfileManager().getCurrentProfileName(), "Default") << "nothing else is opened";
}

TEST_F (QuitPrompt, ASaveThatFailsBeforeQuittingSaysSoAndQuitsNothing)
{
    // Created before the window, so that it is the running application instance when the window
    // asks to quit.
    QuitRecorder application;
    juce::StringArray alerts;
    LibraryAlerts::setHandler ([&alerts] (const juce::String& title, const juce::String&) { alerts.add (title); });
    // Save As into a folder that cannot be made: a plain file stands in its place.
    const auto blocker = home->getFolder().getChildFile ("blocker");
    // With a file at this path, no folder can be made there, so writing Copy.ravixMicProfile below
    // it has to fail on every platform.
    blocker.replaceWithText ("a file, not a folder");
    const auto previousChooser = UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (
        [blocker] (const juce::File&, const juce::String&) { return blocker.getChildFile ("Copy.ravixMicProfile"); });

    {
        MainWindow window ("Ravix App");
        settle();
        auto& content = window.getMainContent().getContentComponent();
        content.getModel()->getChildWithName (Ids::dspTree).setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);

        answerPromptWith (0); // Save As
        window.closeButtonPressed();
        EXPECT_EQ (prompts, juce::StringArray ("Unsaved Changes"));
        EXPECT_EQ (alerts, juce::StringArray ("Error Saving Mic Profile!"));
        // A failed save ends the quit: the alert is shown, no request reaches the application and
        // the profile stays dirty, so the same window can be closed again below.
        EXPECT_EQ (application.quitRequests, 0);
        EXPECT_TRUE (content.getMicProfileManager().getCurrentProfile()->isDirty()) << "the changes are kept";

        // Saved, the window quits.
        answerPromptWith (1); // Save
        window.closeButtonPressed();
        EXPECT_EQ (application.quitRequests, 1);
        EXPECT_FALSE (content.getMicProfileManager().getCurrentProfile()->isDirty());
    }
    // The chooser and the alert handler are set for the whole program and outlive the test. The
    // alert handler also refers to the local alerts list, so it is removed before that list goes
    // away.
    UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (previousChooser);
    LibraryAlerts::setHandler ({});
}

// Every quit the user asks for asks first: the tray's Close as the window's Exit. A Save As whose
// file dialog is cancelled keeps the changes, so the program stays.
TEST_F (QuitPrompt, TheTraysCloseAsksAndACancelledSaveAsKeepsTheProgramRunning)
{
    QuitRecorder application;
    const auto previousChooser = UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (
        [] (const juce::File&, const juce::String&) { return juce::File(); });
    {
        MainWindow window ("Ravix App");
        settle();
        auto& content = window.getMainContent().getContentComponent();
        content.getModel()->getChildWithName (Ids::dspTree).setProperty (Ids::MIC_COMP_RATIO, 4, nullptr);
        auto* tray = window.getTrayIcon();
        ASSERT_NE (tray, nullptr);

        // Both ways to quit run through the same checks, and the second one starts from the
        // changes that the first one kept.
        const std::function<void()> quits[] { [&] { tray->handleMenuChoice (RAVIXTrayIconComponent::close); },
                                              [&] { window.closeButtonPressed(); } };
        for (const auto& quit : quits)
        {
            // Cleared for each round, since the check below expects exactly one prompt.
            prompts.clear();
            answerPromptWith (0); // Save As, then the file dialog is cancelled
            quit();
            EXPECT_EQ (prompts, juce::StringArray ("Unsaved Changes"));
            EXPECT_EQ (application.quitRequests, 0);
            EXPECT_TRUE (content.getMicProfileManager().getCurrentProfile()->isDirty()) << "the changes are kept";
        }

        // Discarded, the tray's Close quits.
        answerPromptWith (2);
        tray->handleMenuChoice (RAVIXTrayIconComponent::close);
        // Exactly one request in the whole test: the two cancelled rounds added none, and
        // discarding needs no file to be written first.
        EXPECT_EQ (application.quitRequests, 1);
    }
    UnsavedMicProfileChangesDialogWindowOwner::setSaveAsChooser (previousChooser);
}
