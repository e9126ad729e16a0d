/*
 * Starts one real application in a temporary home and checks its start-up, window, commands,
 * suspend and resume, profile handling at exit, and shutdown. The suite's set-up replaces
 * warnings, driver alerts and Stream Deck connections with recorders before it initialises the
 * application, and the tests read those recorders. Tests share the application, its settings and
 * its profiles folder, so many put back what they change or clear the warnings before counting
 * them. The order of definition matters: the exit test needs a run in which no profile was loaded
 * yet, and the shutdown test has to be the last to use the application. A separate table at the
 * end checks which names count as plain file names.
 */
#include "core/RegularFile.h"
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/EmbeddedResources.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixControlApplication.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"

#include "StandaloneWindowing.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"
#include "testing/TestOutputFolder.h"

#include "ui/lookandfeel/AppFonts.h"
#include "library/BrowserComponent.h"
#include "sampler/PlaybackEngine.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "system/UpdaterComponent.h"
#include "app/SetupComponent.h"
#include "streamdeck/WebSocketClient.h"
#include "core/SettingKeys.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"
#include "testing/DefaultFolders.h"

#include <gtest/gtest.h>

#include <utility>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

#if JUCE_LINUX
namespace juce
{
// Asked once at the end of the suite's set-up, after the first page and a Chinese text were drawn;
// the start is expected to leave it false.
bool systemFontFoldersWereRead();
}
#endif

namespace
{
// Initialised in the order written here, so the JUCE environment is requested before the audio
// one.
const auto& ravixControlApplicationEnvironment = programEnvironment<JuceTestEnvironment>();
// Engines of this program open the virtual audio device, never one of the system.
const auto& ravixControlApplicationAudio = programEnvironment<VirtualSamplerAudio>();

// find() insists on a size to fill in; it is dropped here because only the presence of the
// resource counts.
bool embedded (const char* name)
{
    int size = 0;
    return EmbeddedResources::find (name, size) != nullptr;
}

// Reads the level from the archive on disk, not from the live model, so a test can tell what was
// really saved. Without a "profile.xml" entry the result is a void var, whose text is empty and so
// matches no expected level.
juce::var micLevelInProfile (const juce::File& profile)
{
    juce::ZipFile zip (profile);
    const auto* entry = zip.getEntry ("profile.xml");
    if (entry == nullptr)
        return {};
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (*entry));
    const auto tree = juce::ValueTree::fromXml (in->readEntireStreamAsString());
    return tree.getChildWithName ("mixerTree")["micLevel"];
}

// A Stream Deck client that counts the connections the application starts.
struct ConnectionCountingClient : WebSocketClient
{
    // Static because the application makes and owns the client objects, while the tests need one
    // count across them. It keeps growing for the whole program, so compare differences, not
    // totals.
    static inline int connects = 0;
    // Opens nothing. It returns the count after the increment, 1 for the first call and 2 for the
    // second, so no two calls give the same number.
    int connect (const juce::String&) override
    {
        ++connects;
        return connects;
    }
};

// One application object for the whole program: the framework allows one per
// process, and its translation manager is created only once per run.
class RunningApplication : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite. The home, the handlers and the stored
    // settings have to be in place before initialise(), because the start already reads and uses
    // them.
    static void SetUpTestSuite()
    {
        // Comes first: the settings folder below and the documents the tests look for are expected
        // inside this home.
        home = std::make_unique<TemporaryHome>();
        // Set before the start so that its warnings are caught too; the default files test expects
        // none of them. Later tests clear the list and count what one call adds.
        AppFolders::setWarningHandler (
            [] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); });
        // A broken key-bindings file must not stop the start: this one, nested 30,000 deep,
        // exhausted the parser's stack.
        const auto settingsFolder = AppFolders::getAppDataLocation();
        // The application has not run in this home yet, so the folder may not exist when the
        // key-bindings file is written into it.
        settingsFolder.createDirectory();
        settingsFolder.getChildFile ("keyBinds.xml")
            .replaceWithText ("<KEYMAPPINGS>" + juce::String::repeatedString ("<MAPPING>", 30000)
                              + juce::String::repeatedString ("</MAPPING>", 30000) + "</KEYMAPPINGS>");
        // Left, top, width and height. The size is far too large on purpose: the main window test
        // expects it cut down to 856 by 706.
        UserSettings::get().setValue (SettingKeys::mainWindowPos, "20 30 3000 2000");
        // Closing writes the value to the file, so the application finds it there when it opens
        // the settings itself.
        UserSettings::close();

        // No driver is registered here: its alert is recorded instead of shown.
        MainContentComponent::setAlertHandler (
            [] (const juce::String& title, const juce::String& text) { driverAlerts.add (title + ": " + text); });
        // Whatever client the start creates is already the counting one, so no real connection is
        // attempted. The second function answers with an empty text whatever it is given. The
        // tear-down takes both out again.
        ContentComponent::setStreamDeckServices ([] { return std::make_unique<ConnectionCountingClient>(); },
                                                 [] (const juce::String&) { return juce::String(); });
        app = std::make_unique<RavixControlApplication>();
        // "test" stands inside a longer word and in mixed case, which the test mode check relies
        // on.
        app->initialise ("Ravix App.exe -autoTeSt");
#if JUCE_LINUX
        // Every text of the first page drawn, and Chinese in the Play font, which falls back to
        // the CJK family.
        app->getMainWindow()->createComponentSnapshot (app->getMainWindow()->getLocalBounds());
        // Only a surface to draw on: its pixels are never looked at. Drawing the text makes the
        // fonts look up their glyphs, and that lookup is what is being measured.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        g.setFont (appRegularFont);
        g.drawText (juce::String::fromUTF8 ("\xe4\xb8\xad\xe6\x96\x87"), image.getBounds(), juce::Justification::left);
        // Kept in a flag at this moment, because a later test could make the fonts read the
        // folders and spoil the answer.
        fontFoldersReadByTheStart = juce::systemFontFoldersWereRead();
#endif
    }

    // Undoes the set-up in reverse: the application goes first, while its handlers and its home
    // still exist, since a shutdown still writes settings.
    static void TearDownTestSuite()
    {
        // The shutdown test has normally done this already, and repeating it is harmless. It is
        // needed when a filter leaves that test out.
        app->shutdown();
        app.reset();
        ContentComponent::setStreamDeckServices ({}, {});
        AppFolders::setWarningHandler (nullptr);
        home.reset();
    }

    // An empty text gives the Documents folder itself, which the first test uses.
    static juce::File documents (const juce::String& relative)
    {
        return home->getFolder().getChildFile ("Documents").getChildFile (relative);
    }

    // Valid only between initialise() and shutdown(): after a shutdown getMainWindow() is null and
    // this would dereference it.
    static MainContentComponent& content()
    {
        return app->getMainWindow()->getMainContent();
    }

    // These are static because the framework makes a new fixture object for each test, while the
    // application has to live through the whole suite.
    static inline std::unique_ptr<TemporaryHome> home;
    static inline std::unique_ptr<RavixControlApplication> app;
    static inline juce::StringArray warnings;
    static inline juce::StringArray driverAlerts;
    static inline bool fontFoldersReadByTheStart = false;
};
} // namespace

TEST_F (RunningApplication, StartUpCreatesFoldersAndPathSettings)
{
    ASSERT_TRUE (app->isRunning());
    auto& settings = UserSettings::get();
    expectDefaultFolders (documents (""));
    EXPECT_EQ (settings.getValue (SettingKeys::developerMode), "0");
    EXPECT_EQ (settings.getFile().getParentDirectory(), AppFolders::getAppDataLocation());
    // The settings were saved during start-up, before the window existed.
    EXPECT_TRUE (settings.getFile().loadFileAsString().contains (SettingKeys::profilePath));
}

// Covers what has to be ready before the first page is drawn. The pack is compared byte for byte
// with the embedded resource, and the look-and-feel by address, so an equal but separate object
// would fail.
TEST_F (RunningApplication, StartUpWritesTheLanguagePackAndChoosesFontsAndLook)
{
    int size = 0;
    const char* builtIn = EmbeddedResources::find ("ZH_tr", size);
    juce::MemoryBlock written;
    ASSERT_TRUE (AppFolders::getLanguagePacksLocation().getChildFile ("ZH.tr").loadFileAsData (written));
    EXPECT_EQ (written, juce::MemoryBlock (builtIn, (size_t) size));
    EXPECT_EQ (TranslationManager::getInstance()->getLanguage(), "EN");
    EXPECT_EQ (appRegularFont.getTypefaceName(), "Play");
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), RavixLookAndFeel::getInstance());
    // The embedded faces need no list of the system's fonts, and a family is looked up alone.
    EXPECT_FALSE (fontFoldersReadByTheStart);
}

TEST_F (RunningApplication, StartUpWritesDefaultFilesAndIcons)
{
    // A copy, because the names of icons, profiles and mic profiles are appended to it.
    std::vector<const char*> needed = DefaultFiles::presetResources();
    needed.insert (needed.end(), DefaultFiles::iconResources().begin(), DefaultFiles::iconResources().end());
    for (const auto* list : { &DefaultFiles::profiles(), &DefaultFiles::micProfiles() })
        for (const auto& builtIn : *list)
            needed.push_back (builtIn.resourceName);
    // Collects every missing name before failing, so one run shows the whole list. The file counts
    // below mean nothing while a resource is absent, which is why the check on it is an ASSERT.
    juce::StringArray missing;
    for (const char* name : needed)
        if (! embedded (name))
            missing.add (name);
    ASSERT_TRUE (missing.isEmpty()) << "embedded resources missing: " << missing.joinIntoString (", ");

    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
    EXPECT_EQ (documents ("Ravix/Profiles").getNumberOfChildFiles (juce::File::findFiles, "*.ravix"), 5);
    // The six built-in mic profiles and the "Default" the mic profile manager makes at a first start.
    EXPECT_EQ (documents ("Ravix/MicProfiles").getNumberOfChildFiles (juce::File::findFiles, "*.ravixMicProfile"), 7);
    EXPECT_TRUE (documents ("Ravix/MicProfiles").getChildFile ("Default.ravixMicProfile").existsAsFile());
    EXPECT_EQ (documents ("Ravix/Presets").getNumberOfChildFiles (juce::File::findFiles, "*.preset"), 7);
    // A first start's icons are drawn once the message loop runs; whatever asks for the folder
    // gets them.
    ASSERT_EQ (getIconsFolder(), documents ("Ravix/Icons"));
    // List the folder only after getIconsFolder() was called above; listed earlier, it could still
    // be empty.
    const auto icons = documents ("Ravix/Icons").findChildFiles (juce::File::findFiles, false, "*.png");
    EXPECT_EQ (icons.size(), 8);
    for (const auto& icon : icons)
    {
        // A file that cannot be decoded gives a null image with empty bounds, so the size check
        // catches damaged pictures as well.
        const auto image = juce::ImageFileFormat::loadFrom (icon);
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (128, 128)) << icon.getFileName();
    }
}

TEST_F (RunningApplication, TestModeComesFromTheCommandLine)
{
    EXPECT_TRUE (app->isTestMode());
    EXPECT_TRUE (content().getUpdater().isTestMode());

    struct Case
    {
        const char* commandLine;
        bool testMode;
    };
    // The word counts in any case and anywhere in the line: "-autotest" matches, while "te st"
    // fails because the space splits it. The function is static, so these lines can be tried
    // without a second application object.
    const Case cases[] = { { "/TeSt", true }, { "-autotest", true }, { "TEST", true },
                           { "tst", false },  { "", false },         { "te st", false } };
    for (const auto& c : cases)
        EXPECT_EQ (RavixControlApplication::asksForTestMode (c.commandLine), c.testMode) << c.commandLine;
}

TEST_F (RunningApplication, MainWindowIsShownAndCaptured)
{
    auto* window = app->getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Ravix App");
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (content().getName(), "mainComp");

    // The stored window was larger than the display: it is reduced, keeping its place.
    EXPECT_EQ (window->getWidth(), 856);
    EXPECT_EQ (window->getHeight(), 706);

    // Taken in the window's own coordinates, so with 856 by 706 the pixel checked below is the one
    // at 428, 353.
    const auto shot = window->createComponentSnapshot (window->getLocalBounds());
    // The first tab, the MIC page, shows its panels there.
    EXPECT_EQ (shot.getPixelAt (window->getWidth() / 2, window->getHeight() / 2), juce::Colour (0xff2d3230));
    const auto file = juce::File (testOutputFolder().u8string()).getChildFile ("ravix-app-main-window.png");
    file.getParentDirectory().createDirectory();
    // A FileOutputStream on an existing file continues at its end, so a picture from an earlier
    // run would stay in front of the new one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
}

// Calls the handler directly instead of starting a second process. The text passed is no
// meaningful command line: the window has to come back whatever the other instance was given.
TEST_F (RunningApplication, SecondStartBringsTheHiddenWindowBack)
{
    auto* window = app->getMainWindow();
    window->setVisible (false);
    app->anotherInstanceStarted ("ignored");
    EXPECT_TRUE (window->isVisible());
}

// Suspending has to close the device at once, without a resume timer running. Resuming only has to
// start the timer, so this test does not wait for the device to open again.
TEST_F (RunningApplication, SuspendClosesTheSamplerDeviceAndResumeRearmsIt)
{
    auto engine = content().getPlaybackEngine();
    ASSERT_NE (engine, nullptr);
    auto& host = ravixControlApplicationAudio.getHost();
    EXPECT_EQ (host.getOpenDeviceName(), "Sample (Ravix Virtual)");
    app->suspended();
    EXPECT_FALSE (engine->isReady());
    EXPECT_EQ (host.getOpenDeviceName(), "");
    EXPECT_FALSE (engine->isResumeTimerStarted());
    app->resumed();
    EXPECT_TRUE (engine->isResumeTimerStarted());
    // A second resume with no suspend in between must leave the timer running, not toggle it off.
    app->resumed();
    EXPECT_TRUE (engine->isResumeTimerStarted());
}

TEST_F (RunningApplication, ResumeReconnectsTheStreamDeckUnlessAutoConnectIsOff)
{
    auto& settings = UserSettings::get();
    for (const bool autoConnect : { true, false })
    {
        SCOPED_TRACE (autoConnect ? "auto-connect on" : "auto-connect off");
        settings.setValue (SettingKeys::AutoConnectToStreamdeck, autoConnect);
        // The start and the resumes of the previous test may have connected already, so only the
        // difference counts. It is read straight after resumed(), so the connection has to be
        // asked for before that call returns.
        const int before = ConnectionCountingClient::connects;
        app->resumed();
        EXPECT_EQ (ConnectionCountingClient::connects - before, autoConnect ? 1 : 0);
    }
    // Removes the key instead of setting it to true, so later tests see the default again.
    settings.removeValue (SettingKeys::AutoConnectToStreamdeck);
}

// With nothing focused the command manager asks the application first; from there a command
// must reach every target below it.
TEST_F (RunningApplication, CommandsTravelFromTheApplicationDownTheMainContent)
{
    auto* window = app->getMainWindow();
    auto& mainContent = window->getMainContent();
    // This local hides the fixture's content() function for the rest of the test.
    auto& content = mainContent.getContentComponent();
    const std::vector<juce::ApplicationCommandTarget*> expected { window, &mainContent, &content,
                                                                  &content.getSetupArea() };
    std::vector<juce::ApplicationCommandTarget*> chain;
    // Stops after as many targets as are expected, four, so a chain that loops back cannot hang
    // the test. Targets beyond the fourth are therefore not checked.
    for (auto* target = app->getNextCommandTarget(); target != nullptr && chain.size() < expected.size();
         target = target->getNextCommandTarget())
        chain.push_back (target);
    EXPECT_EQ (chain, expected);
}

// Goes through the exit step by step in one run: nothing loaded, unusable names, a loaded profile,
// then a shutdown profile. The first step holds only while no earlier test has loaded a profile
// into this application.
TEST_F (RunningApplication, ExitSavesOnlyAProfileLoadedInThisRun)
{
    auto& settings = UserSettings::get();
    auto& browser = content().getProfileBrowser();
    auto model = browser.getModelRoot();
    const auto profiles = getProfilesFolder();
    settings.setValue (SettingKeys::autoSave, true);

    // No profile loaded yet (a run without a device): the user's profile stays as it is.
    const auto mine = profiles.getChildFile ("Mine.ravix");
    // Plain text instead of an archive, so a save of any kind would change the content and show up
    // in the comparison.
    ASSERT_TRUE (mine.replaceWithText ("the user's own profile"));
    settings.setValue (SettingKeys::lastLoadedProfile, "Mine.ravix");
    app->applyProfilesOnExit();
    EXPECT_EQ (mine.loadFileAsString(), "the user's own profile");

    // Names that are no plain file name never get written to.
    for (const char* name : { "", "..", "../Escaped.ravix", "sub/Nested.ravix" })
    {
        settings.setValue (SettingKeys::lastLoadedProfile, name);
        app->applyProfilesOnExit();
    }
    // "../Escaped.ravix" would land beside the profiles folder if the name were simply appended to
    // its path.
    EXPECT_FALSE (profiles.getSiblingFile ("Escaped.ravix").exists());
    EXPECT_TRUE (profiles.isDirectory());

    // A profile loaded in this run is saved with the live model (and the strip pictures in use).
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE (
            getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png").replaceWithText ("picture"));
    // A tree apart from the live model, used to write files with a known level. The file starts
    // with 10, the load brings it into the model, and the model is then set to 77, so finding 77
    // in the file proves that the exit saved the live values.
    juce::ValueTree stored ("ValueTreeRoot");
    stored.getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", "10", nullptr);
    ASSERT_TRUE (browser.saveProfile (mine, stored, getAppDataFolder()));
    ASSERT_TRUE (browser.loadProfile (mine.getFullPathName(), *model, getAppDataFolder(), false));
    EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), "Mine.ravix");
    model->getChildWithName ("mixerTree").setProperty ("micLevel", "77", nullptr);
    app->applyProfilesOnExit();
    EXPECT_EQ (micLevelInProfile (mine).toString(), "77");

    // A shutdown profile is loaded into the model but does not become the last loaded one.
    const auto other = profiles.getChildFile ("Other.ravix");
    stored.getChildWithName ("mixerTree").setProperty ("micLevel", "5", nullptr);
    ASSERT_TRUE (browser.saveProfile (other, stored, getAppDataFolder()));
    // With the autosave off only the shutdown profile is at work: the model goes from 77 to 5,
    // while the file of the last loaded profile keeps its 77.
    settings.setValue (SettingKeys::autoSave, false);
    settings.setValue (SettingKeys::setProfileOnShutdown, "Other.ravix");
    app->applyProfilesOnExit();
    EXPECT_EQ (model->getChildWithName ("mixerTree")["micLevel"].toString(), "5");
    EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), "Mine.ravix");
    EXPECT_EQ (micLevelInProfile (mine).toString(), "77");
    // "None" switches the shutdown profile off; otherwise the later tests that call
    // applyProfilesOnExit() would load "Other.ravix" each time.
    settings.setValue (SettingKeys::setProfileOnShutdown, "None");

    // Tells a missing resource apart from a load that fails. The load after it leaves the default
    // as the last loaded profile for the tests that follow.
    ASSERT_TRUE (embedded ("Default_ravix")) << "embedded resource missing: Default_ravix";
    EXPECT_TRUE (browser.loadProfile (getDefaultProfileFile().getFullPathName(), *model, getAppDataFolder(), false));
    EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), "Default.ravix");
}

// Tries a file that is no archive, a folder and, outside Windows, a named pipe under profile
// names. Each has to give one warning and the default profile.
TEST_F (RunningApplication, AProfileThatCannotBeLoadedGivesTheDefaultAndAMessageAndStaysWhole)
{
    auto& settings = UserSettings::get();
    auto& browser = content().getProfileBrowser();
    auto model = browser.getModelRoot();
    const auto profiles = getProfilesFolder();
    juce::ValueTree stored ("ValueTreeRoot");
    stored.getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", "33", nullptr);

    const auto damaged = profiles.getChildFile ("Damaged.ravix");
    ASSERT_TRUE (damaged.replaceWithText ("not an archive"));
    const auto directory = profiles.getChildFile ("Folder.ravix");
    ASSERT_TRUE (directory.createDirectory().wasOk());
    juce::StringArray names { "Damaged.ravix", "Folder.ravix" };
#if ! JUCE_WINDOWS
    // Its open would block the message thread until a writer came.
    ASSERT_EQ (::mkfifo (profiles.getChildFile ("Pipe.ravix").getFullPathName().toRawUTF8(), 0600), 0);
    names.add ("Pipe.ravix");
#endif
    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        // A marker value: when the level is no longer 1 afterwards, another profile really reached
        // the model. It is set again for each name, since the round before left the default's
        // level there.
        model->getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", "1", nullptr);
        settings.setValue (SettingKeys::lastLoadedProfile, name);
        // Cleared for each name, so the count of one below belongs to this load alone.
        warnings.clear();
        content().getContentComponent().getSetupArea().loadLastProfileOrDefault();
        ASSERT_EQ (warnings.size(), 1);
        EXPECT_TRUE (warnings[0].contains (profiles.getChildFile (name).getFullPathName())) << warnings[0];
        EXPECT_TRUE (warnings[0].contains ("default profile")) << warnings[0];
        EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), "Default.ravix");
        EXPECT_NE (model->getChildWithName ("mixerTree")["micLevel"].toString(), "1"); // the default's
    }
    settings.setValue (SettingKeys::autoSave, true);
    app->applyProfilesOnExit(); // autoSave writes the default, never the failing file
    EXPECT_EQ (damaged.loadFileAsString(), "not an archive");
    settings.setValue (SettingKeys::autoSave, false);
    // Removed so that later tests find no unusable entries in the shared folder. Where no pipe was
    // made this does nothing.
    profiles.getChildFile ("Pipe.ravix").deleteFile();
    directory.deleteRecursively();
}

// The first connection arrives while a load runs (a window inside it keeps the message loop
// going): the connection's profile follows that load, and only a real failure warns.
TEST_F (RunningApplication, AConnectionDuringALoadLoadsTheWantedProfileAfterIt)
{
    // The load of "Running.ravix" changes a property of the model, and the listener takes that
    // moment to ask for the last profile while the first load is still on the call stack.
    auto& settings = UserSettings::get();
    auto& browser = content().getProfileBrowser();
    auto model = browser.getModelRoot();
    const auto profiles = getProfilesFolder();
    for (int n = 1; n <= 4; ++n)
    {
        const auto strip = getAppDataFolder().getChildFile ("scribble" + juce::String (n) + ".png");
        // An earlier test wrote plain text under these names. The old file has to go first,
        // because the stream would append the PNG to it.
        strip.deleteFile();
        juce::FileOutputStream out (strip);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 156, 64, true), out));
    }
    const auto save = [&] (const char* name, const char* micLevel) {
        juce::ValueTree stored ("ValueTreeRoot");
        stored.getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", micLevel, nullptr);
        EXPECT_TRUE (browser.saveProfile (profiles.getChildFile (name), stored, getAppDataFolder()));
    };
    save ("Running.ravix", "5");
    save ("Wanted.ravix", "11");
    ASSERT_TRUE (profiles.getChildFile ("Damaged.ravix").replaceWithText ("not an archive"));

    struct ConnectionDuringLoad : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
        {
            // Only the first change stands for the connection. Loading the wanted profile changes
            // properties too, and without this flag each change would ask for yet another load.
            if (std::exchange (connected, true))
                return;
            content().getContentComponent().getSetupArea().loadLastProfileOrDefault();
        }
        bool connected = false;
    };
    const struct
    {
        const char* last;
        const char* loaded;
        // Empty means that the level is the default profile's own; the test then only checks that
        // it is not the 5 of "Running.ravix".
        const char* micLevel;
        int warnings;
    } cases[] { { "Wanted.ravix", "Wanted.ravix", "11", 0 }, { "Damaged.ravix", "Default.ravix", "", 1 } };
    // In the first case the model gets 5 from "Running.ravix" and ends at 11 from "Wanted.ravix",
    // without a warning. In the second the damaged file gives one warning, and the default takes
    // its place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.last);
        // Set before the load starts, because the listener reads it in the middle of that load.
        settings.setValue (SettingKeys::lastLoadedProfile, c.last);
        warnings.clear();
        ConnectionDuringLoad connection;
        model->addListener (&connection);
        // The wanted profile has to be loaded by the time this call returns: the checks below run
        // no message loop that could finish it later.
        EXPECT_TRUE (browser.loadProfile (profiles.getChildFile ("Running.ravix").getFullPathName(), *model,
                                          getAppDataFolder(), false));
        // The tree keeps only a pointer to the listener, which ends with this round of the loop.
        model->removeListener (&connection);
        // Had the load changed no property, the listener would never have been called and the
        // checks below would say nothing about a connection.
        EXPECT_TRUE (connection.connected);
        EXPECT_EQ (warnings.size(), c.warnings) << warnings.joinIntoString ("\n");
        EXPECT_EQ (settings.getValue (SettingKeys::lastLoadedProfile), c.loaded);
        const auto micLevel = model->getChildWithName ("mixerTree")["micLevel"].toString();
        if (*c.micLevel != 0)
            EXPECT_EQ (micLevel, c.micLevel);
        else
            EXPECT_NE (micLevel, "5"); // the default's
    }
}

TEST_F (RunningApplication, TheShutdownProfileLiesInTheProfilesFolderAndAFailedSaveIsReported)
{
    auto& settings = UserSettings::get();
    auto& browser = content().getProfileBrowser();
    auto model = browser.getModelRoot();
    juce::ValueTree stored ("ValueTreeRoot");
    stored.getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", "44", nullptr);
    // A sound profile beside the profiles folder, so only its place can be the reason for not
    // loading it. If it were loaded, the level would become 44 instead of staying 2.
    const auto outside = getProfilesFolder().getSiblingFile ("Outside.ravix");
    ASSERT_TRUE (browser.saveProfile (outside, stored, getAppDataFolder()));
    model->getOrCreateChildWithName ("mixerTree", nullptr).setProperty ("micLevel", "2", nullptr);
    // The same file by a relative and by an absolute path: joining an absolute path to a folder in
    // JUCE gives that path itself, so it needs refusing as well.
    for (const auto& name : juce::StringArray { "../Outside.ravix", outside.getFullPathName() })
    {
        settings.setValue (SettingKeys::setProfileOnShutdown, name);
        app->applyProfilesOnExit();
        EXPECT_EQ (model->getChildWithName ("mixerTree")["micLevel"].toString(), "2") << name;
    }
    settings.setValue (SettingKeys::setProfileOnShutdown, "None");

#if ! JUCE_WINDOWS
    // A folder where the profile should be: the save fails, is reported, and the folder stays.
    // (Wine lets the replacement through, so this runs natively only.)
    const auto blocked = getProfilesFolder().getChildFile ("Blocked.ravix");
    // The folder is not empty, so a file cannot simply be renamed over it.
    ASSERT_TRUE (blocked.getChildFile ("inside").createDirectory().wasOk());
    ASSERT_TRUE (browser.saveProfile (getProfilesFolder().getChildFile ("Loaded.ravix"), stored, getAppDataFolder()));
    // A profile has to be loaded in this run, or the exit would skip the save and there would be
    // no failure to report.
    ASSERT_TRUE (browser.loadProfile (getProfilesFolder().getChildFile ("Loaded.ravix").getFullPathName(), *model,
                                      getAppDataFolder(), false));
    // Set after the load, which stores its own file name under this key. The exit then tries to
    // save to the blocked name.
    settings.setValue (SettingKeys::lastLoadedProfile, "Blocked.ravix");
    settings.setValue (SettingKeys::autoSave, true);
    warnings.clear();
    app->applyProfilesOnExit();
    ASSERT_EQ (warnings.size(), 1);
    EXPECT_TRUE (warnings[0].startsWith ("Failed to Save Profile")) << warnings[0];
    EXPECT_TRUE (blocked.getChildFile ("inside").isDirectory());
    settings.setValue (SettingKeys::autoSave, false);
    blocked.deleteRecursively();
#endif
    outside.deleteFile();
}

TEST_F (RunningApplication, ShutdownStoresTheWindowAndReleasesEverything)
{
    // Fetched while the settings are open, since the shutdown closes them and the file is read
    // again below.
    const auto settingsFile = UserSettings::get().getFile();
    app->shutdown();
    EXPECT_EQ (app->getMainWindow(), nullptr);
    EXPECT_FALSE (UserSettings::isOpen());
    EXPECT_EQ (TranslationManager::getInstance(), nullptr);
    EXPECT_EQ (RavixControlApplication::getCommandManager(), nullptr);
    // With the translation manager gone, a text has to come back as it was given instead of
    // reaching through a null pointer.
    EXPECT_EQ (translateText ("Profiles"), "Profiles");

    // Parses the file itself, so the values checked are those the shutdown left on disk and not
    // ones held in memory.
    const auto xml = juce::parseXML (settingsFile);
    ASSERT_NE (xml, nullptr);
    juce::PropertySet stored;
    stored.restoreFromXml (*xml);
    EXPECT_TRUE (stored.getValue (SettingKeys::mainWindowPos).isNotEmpty());
    EXPECT_EQ (stored.getValue (SettingKeys::developerMode), "0");

    app->shutdown(); // a second shutdown has nothing left to do
}

TEST (PlainFileName, OnlyNamesInsideTheFolder)
{
    struct Case
    {
        const char* name;
        bool plain;
    };
    // Spaces inside a name are fine, but a leading one is not. The backslash and the colon are
    // refused on every platform, although Linux allows them in file names, so a name is judged the
    // same way everywhere.
    const Case cases[] = {
        { "Default.ravix", true }, { "Default - Red.ravix", true }, { "", false },          { ".", false },
        { "..", false },           { "../x.ravix", false },         { "a/b.ravix", false }, { "a\\b.ravix", false },
        { "C:x.ravix", false },    { " padded.ravix", false }
    };
    for (const auto& c : cases)
        EXPECT_EQ (RegularFile::isPlainFileName (c.name), c.plain) << c.name;
}
