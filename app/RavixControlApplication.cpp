#include "RavixControlApplication.h"

#include "core/RegularFile.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "MainContentComponent.h"
#include "MainWindow.h"
#include "QuitSignals.h"
#include "ShellMessageBox.h"
#include "SingleInstanceGuard.h"
#include "StartupPrewarm.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/LookResources.h"
#include "library/BrowserComponent.h"
#include "sampler/PlaybackEngine.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "system/KeyBindingsFile.h"
#include "system/UpdateFileDownload.h"
#include "system/UpdaterComponent.h"
#include "core/SettingKeys.h"
#include "ui/panels/InputSelectorListTextWindow.h"
#include "ui/widgets/InputSelectorList.h"
#include "lighting/ScribbleStrip.h"
#include "system/GainSetupWindow.h"
#include "pages/mic/MicConfig.h"
#include "pages/mic/ValueEntrySliders.h"
#include "ui/deviceview/FaderStrip.h"

namespace
{
std::unique_ptr<juce::ApplicationCommandManager> commandManager;

// The profile commands come once the profile list has been read, after the key bindings: their
// mappings are applied when the commands arrive.
struct WaitingKeyBindings : juce::ApplicationCommandManagerListener
{
    void applicationCommandInvoked (const juce::ApplicationCommandTarget::InvocationInfo&) override {}
    void applicationCommandListChanged() override
    {
        if (commandManager != nullptr)
            KeyBindingsFile::applyWaitingMappings (*commandManager);
    }
} waitingKeyBindings;
} // namespace

RavixControlApplication::RavixControlApplication() = default;

RavixControlApplication::~RavixControlApplication()
{
    quitSignals.reset();
    mainWindow.reset();
}

bool RavixControlApplication::moreThanOneInstanceAllowed()
{
    // Where the framework cannot hand a second start to us, our own guard does it.
    return ! SingleInstanceGuard::frameworkHandlesSecondStarts();
}

juce::ApplicationCommandManager* RavixControlApplication::getCommandManager()
{
    return commandManager.get();
}

#if JUCE_LINUX
namespace juce
{
// One of our framework mends (cmake/JucePatches.cmake): starts the program that the desktop asks
// for the theme's name, so that it runs while the application starts instead of while the
// desktop is made.
void startThemeNameQueryAhead();
} // namespace juce
#endif

void RavixControlApplication::initialise (const juce::String& commandLine)
{
#if JUCE_LINUX
    juce::startThemeNameQueryAhead();
#endif

    // The floors below the shell warn and draw icons through what it installs here; a
    // warning handler already in place (a test's) stays.
    if (! AppFolders::hasWarningHandler())
        AppFolders::setWarningHandler (ShellMessageBox::showWarning);
    DefaultFiles::setIconRenderer (LookResources::iconImage);
    InputSelectorList::setRenamePrompt (&InputSelectorListTextWindow::askForInputName);
    FaderStrip::registerScribbleStripMaker (&ScribbleStrip::makeForFaderStrip);
    ValueEntrySliders::registerKinds();
    MicConfig::setGainSetupPanelMaker ([] (juce::Component& micSetupPanel, std::shared_ptr<juce::ValueTree> root) {
        return std::make_unique<GainSetupWindow> (&micSetupPanel, "Window Component", std::move (root));
    });

    instanceGuard = std::make_unique<SingleInstanceGuard> (AppFolders::getAppDataLocation(),
                                                           [this] { anotherInstanceStarted ({}); });
    if (! instanceGuard->acquire())
    {
        quit();
        return;
    }
    // Ctrl+C and SIGTERM quit as the window's Exit does, while boxes can still be shown.
    quitSignals = std::make_unique<QuitSignals> ([this] {
        if (mainWindow == nullptr)
        {
            systemRequestedQuit();
            return true;
        }
        return mainWindow->quitAskingAboutUnsavedChanges();
    });

    // The first window's pictures and drawings are made while the settings load and the
    // framework's desktop is made.
    const StartupPrewarm prewarm;
    UserSettings::open();
    AppFolders::removeStaleTemporaryFiles();
    // A first run's default files go to the disk meanwhile too; the default folders wait for them.
    DefaultFiles::startWritingFirstRunFiles();
    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    // Commands start down the chain from here whatever has the keyboard focus: the framework
    // would start at the focused component, and a page's chain never leads back up to the
    // library browser that owns the profile commands.
    commandManager->setFirstCommandTarget (this);
    auto& settings = UserSettings::get();

    {
        // A first run on a disk that cannot be written gives one message, not one per folder
        // and file; the main content's mic profiles and pictures are among them.
        const AppFolders::GatheredWarnings oneMessage;
        const auto languageCode = settings.getValue (SettingKeys::languageCode, "EN");
        writeLanguagePacks();
        auto* translations = TranslationManager::getInstance();
        translations->setLanguage (languageCode);
        setFontsForLanguage (translations->getLanguage());
        translations->loadLanguagePack (translations->getLanguage());

        createDefaultFolders (settings.getValue (SettingKeys::profilePath));
        applyColourScheme();

        {
            // What the window's parts store while they are made reaches the disk in the one save below.
            const UserSettings::SavesHeldBack oneSave;
            mainWindow = std::make_unique<MainWindow> (getApplicationName());
        }
        if (! settings.saveIfNeeded())
            showWarningMessage (translateText ("Failed to Save Settings"),
                                translateText ("Ravix Application was unable to save its settings to ")
                                    + settings.getFile().getFullPathName());
    }

    if (asksForTestMode (commandLine))
    {
        mainWindow->getMainContent().getUpdater().setTestMode (true);
        testMode = true;
    }

    settings.setValue (SettingKeys::developerMode, "0");

    if (! settings.getBoolValue (SettingKeys::minimizeOnStart, false))
        mainWindow->restoreWindowStateFromString (settings.getValue (SettingKeys::mainWindowPos));

    fitWindowToDisplay();
    loadKeyBindings();
    startupFinished = true;
}

void RavixControlApplication::fitWindowToDisplay()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForPoint (mainWindow->getPosition());
    if (display == nullptr)
        display = displays.getDisplayForRect (mainWindow->getBounds());
    if (display == nullptr || mainWindow->isFullScreen())
        return;
    if (mainWindow->getWidth() > display->userArea.getWidth()
        || mainWindow->getHeight() > display->userArea.getHeight())
        mainWindow->setSize (856, 706);
}

void RavixControlApplication::applyColourScheme()
{
    juce::LookAndFeel::setDefaultLookAndFeel (RavixLookAndFeel::getInstance());
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        desktop.getComponent (i)->sendLookAndFeelChange();
}

void RavixControlApplication::writeLanguagePacks()
{
    DefaultFiles::writeLanguagePacks();
}

void RavixControlApplication::loadKeyBindings()
{
    KeyBindingsFile::restore (*commandManager);
    commandManager->addListener (&waitingKeyBindings);
}

void RavixControlApplication::createDefaultFolders (const juce::String& profilePath)
{
    // A new icons folder's icons are drawn once the window shows and written by a thread of
    // their own; whatever looks for them waits.
    DefaultFiles::createDefaultFolders (profilePath, true);
}

void RavixControlApplication::writeDefaultProfiles (const juce::File& folder)
{
    DefaultFiles::writeDefaultProfiles (folder);
}

void RavixControlApplication::writeDefaultMicProfiles (const juce::File& folder)
{
    DefaultFiles::writeDefaultMicProfiles (folder);
}

bool RavixControlApplication::asksForTestMode (const juce::String& commandLine)
{
    return commandLine.containsIgnoreCase ("test");
}

void RavixControlApplication::applyProfilesOnExit()
{
    auto& settings = UserSettings::get();
    auto& browser = mainWindow->getMainContent().getProfileBrowser();
    auto model = browser.getModelRoot();
    const auto last = settings.getValue (SettingKeys::lastLoadedProfile);

    // Saving a model that no profile was loaded into (a run without a device) would
    // overwrite the user's last profile with an empty model.
    if (settings.getBoolValue (SettingKeys::autoSave, false) && browser.hasLoadedProfileThisRun()
        && RegularFile::isPlainFileName (last))
    {
        const auto file = getProfilesFolder().getChildFile (last);
        if (! browser.saveProfile (file, *model, getAppDataFolder()))
            showWarningMessage (translateText ("Failed to Save Profile"),
                                translateText ("Ravix Application was unable to save the profile ")
                                    + file.getFullPathName() + translateText (" The previous version was kept. "));
    }

    // Like "lastLoadedProfile", the profile to switch to is a file of the profiles folder.
    const auto target = settings.getValue (SettingKeys::setProfileOnShutdown, "None");
    if (target != "None" && RegularFile::isPlainFileName (target))
    {
        browser.loadProfile (getProfilesFolder().getChildFile (target).getFullPathName(), *model, getAppDataFolder(),
                             false);
        settings.setValue (SettingKeys::lastLoadedProfile, last);
    }
}

void RavixControlApplication::shutdown()
{
    // A second instance that quit during start-up has nothing to clean up.
    if (! startupFinished)
        return;
    startupFinished = false;
    // Icons still to be drawn would otherwise be missing from their new folder for good.
    DefaultFiles::waitForIcons();

    // A quit that did not come through systemRequestedQuit (the installer's start) saves here.
    if (! profilesAppliedOnExit)
        applyProfilesOnExit();
    UserSettings::get().setValue (SettingKeys::mainWindowPos, mainWindow->getWindowStateAsString());
    mainWindow.reset();
    // The window's downloads have stopped; the threads that talked with their servers end too.
    UpdateFileDownload::finishExchanges();
    UserSettings::close();
    TranslationManager::deleteInstance();
    commandManager.reset();
    quitSignals.reset();
    instanceGuard.reset();
}

void RavixControlApplication::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow == nullptr)
        return;
    auto* peer = mainWindow->getPeer();
    if (peer != nullptr && peer->isMinimised())
        peer->setMinimised (false);
    else
        mainWindow->setVisible (true);
}

void RavixControlApplication::systemRequestedQuit()
{
    // Saved while the message loop still runs: after it has stopped no box can show a failure.
    if (startupFinished && ! profilesAppliedOnExit)
    {
        profilesAppliedOnExit = true;
        applyProfilesOnExit();
    }
    AppFolders::getTemporaryLocation().deleteRecursively();
    quit();
}

void RavixControlApplication::suspended()
{
    if (mainWindow != nullptr)
        if (auto engine = mainWindow->getMainContent().getPlaybackEngine())
            engine->closeAudioDevice();
}

void RavixControlApplication::resumed()
{
    if (mainWindow == nullptr)
        return;
    auto& content = mainWindow->getMainContent();
    if (auto engine = content.getPlaybackEngine())
        engine->startResumeTimer();
    if (UserSettings::get().getBoolValue (SettingKeys::AutoConnectToStreamdeck, true))
        content.reconnectStreamDeck();
}

juce::ApplicationCommandTarget* RavixControlApplication::getNextCommandTarget()
{
    return mainWindow.get();
}
