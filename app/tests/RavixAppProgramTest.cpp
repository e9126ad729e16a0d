// Runs the real program: what only a whole process shows (one instance per user,
// the files every start writes).
#include "core/AppFolders.h"
#include "core/DefaultFiles.h"
#include "core/EmbeddedResources.h"
#include "core/UserSettings.h"

#include "testing/Eventually.h"
#include "testing/TemporaryHome.h"

#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "core/SettingKeys.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::String programPath()
{
    const char* path = std::getenv ("RAVIX_APP_BINARY");
    return path != nullptr ? juce::String (path) : juce::String();
}

juce::StringArray missingDefaultFiles()
{
    // Without them the program stops at its "Error Writing Default Profiles" warning.
    juce::StringArray missing;
    for (const auto* list : { &DefaultFiles::profiles(), &DefaultFiles::micProfiles() })
        for (const auto& builtIn : *list)
        {
            int size = 0;
            if (EmbeddedResources::find (builtIn.resourceName, size) == nullptr)
                missing.add (builtIn.resourceName);
        }
    return missing;
}

class Program
{
public:
    explicit Program (const juce::StringArray& arguments = {})
    {
        const auto path = programPath();
        pid = ::fork();
        if (pid == 0)
        {
            std::vector<std::string> storage { path.toStdString() };
            for (const auto& a : arguments)
                storage.push_back (a.toStdString());
            std::vector<char*> argv;
            for (auto& s : storage)
                argv.push_back (s.data());
            argv.push_back (nullptr);
            ::execv (argv[0], argv.data());
            ::_exit (127);
        }
    }

    ~Program() { stop(); }

    pid_t getPid() const { return pid; }

    // The exit status once the process ended within the time, else nothing.
    std::optional<int> waitForExit (int timeoutMs)
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;;)
        {
            int status = 0;
            if (pid > 0 && ::waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
            if (juce::Time::getMillisecondCounter() > end)
                return std::nullopt;
            juce::Thread::sleep (50);
        }
    }

    bool isRunning() const
    {
        int status = 0;
        return pid > 0 && ::waitpid (pid, &status, WNOHANG) == 0;
    }

    void stop()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGTERM);
        if (! waitForExit (5000))
        {
            ::kill (pid, SIGKILL);
            waitForExit (5000);
        }
    }

private:
    pid_t pid = -1;
};

// A whole start of the program, with its folders, files and window.
constexpr std::chrono::seconds startTimeout { 30 };
// Checks walk the display's window tree while other test programs change it: seldom.
constexpr std::chrono::milliseconds checkInterval { 100 };

// Windows of other programs come and go while a probe walks the tree: one that is gone by the
// time it is asked about answers BadWindow (or BadDrawable), and Xlib's default handler would
// end this process, leaving the started program to hold the test run open. Such a window is
// not there; any other error fails the test. Installed for the span of one walk.
class XErrorTrap
{
public:
    explicit XErrorTrap (Display* d) : display (d), previous (XSetErrorHandler (handle)) {}
    ~XErrorTrap()
    {
        // Errors of the walk's requests arrive before the previous handler is back.
        XSync (display, False);
        XSetErrorHandler (previous);
    }

private:
    static int handle (Display*, XErrorEvent* error)
    {
        if (error->error_code != BadWindow && error->error_code != BadDrawable)
            ADD_FAILURE() << "X error " << (int) error->error_code << " on request " << (int) error->request_code;
        return 0;
    }

    Display* display;
    XErrorHandler previous;
};

// Map state of the top-level window named "Ravix App" that belongs to the process.
class WindowProbe
{
public:
    WindowProbe() : display (XOpenDisplay (nullptr)) {}
    ~WindowProbe()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isOpen() const { return display != nullptr; }

    std::optional<int> mapStateOfWindow (pid_t pid, const juce::String& name = "Ravix App")
    {
        return mapStateOfWindowUnder (DefaultRootWindow (display), pid, name);
    }

    // The same search in the tree under one window.
    std::optional<int> mapStateOfWindowUnder (Window top, pid_t pid, const juce::String& name = "Ravix App")
    {
        const XErrorTrap trap (display);
        return search (top, pid, name);
    }

private:
    std::optional<int> search (Window window, pid_t pid, const juce::String& name)
    {
        if (ownerOf (window) == pid && nameOf (window) == name)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, window, &attributes))
                return attributes.map_state;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (! XQueryTree (display, window, &root, &parent, &children, &count))
            return std::nullopt;
        std::optional<int> found;
        for (unsigned int i = 0; i < count && ! found; ++i)
            found = search (children[i], pid, name);
        if (children != nullptr)
            XFree (children);
        return found;
    }

    long ownerOf (Window window)
    {
        const Atom pidAtom = XInternAtom (display, "_NET_WM_PID", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long owner = -1;
        if (pidAtom != None
            && XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data)
                   == Success
            && data != nullptr && items == 1 && format == 32)
            owner = static_cast<long> (*reinterpret_cast<unsigned long*> (data));
        if (data != nullptr)
            XFree (data);
        return owner;
    }

    // The framework writes WM_NAME as UTF8_STRING, which XFetchName does not read.
    juce::String nameOf (Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        juce::String result;
        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format, &items,
                                &after, &data)
                == Success
            && data != nullptr && format == 8)
            result = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) items);
        if (data != nullptr)
            XFree (data);
        return result;
    }

    Display* display;
};

class RavixAppProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The build sets it beside the test (app/tests/CMakeLists.txt): without it the program
        // was never built for this test, which must not pass for skipped.
        ASSERT_FALSE (programPath().isEmpty()) << "RAVIX_APP_BINARY is not set";
        const auto missing = missingDefaultFiles();
        ASSERT_TRUE (missing.isEmpty()) << "embedded resources missing: " << missing.joinIntoString (", ");
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X display: windows need one (xvfb-run)";
        // The program finds the simulated device as ./run.sh sets it up; without a driver
        // its start would stop at the driver alert.
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    }

    static juce::File appData() { return AppFolders::getAppDataLocation(); }
    static juce::File settingsFile() { return appData().getChildFile ("Ravix.settings"); }

    static bool startUpFinished()
    {
        // "developerMode" is stored after the window exists; the guard's FIFO exists while it runs.
        return appData().getChildFile ("instance.fifo").exists()
               && settingsFile().loadFileAsString().contains (SettingKeys::developerMode);
    }

    static juce::MemoryBlock builtInPack()
    {
        int size = 0;
        const char* data = EmbeddedResources::find ("ZH_tr", size);
        return { data, (size_t) size };
    }

    TemporaryHome home;
};
} // namespace

TEST_F (RavixAppProgram, SecondStartEndsAtOnceAndShowsTheFirstWindow)
{
    WindowProbe probe;
    ASSERT_TRUE (probe.isOpen());

    // Start hidden, as if minimised to the tray.
    UserSettings::get().setValue (SettingKeys::minimizeOnStart, "1");
    UserSettings::close();

    Program first;
    ASSERT_TRUE (eventually (startUpFinished, startTimeout, checkInterval))
        << "the first instance did not finish its start-up";
    ASSERT_TRUE (
        eventually ([&] { return probe.mapStateOfWindow (first.getPid()).has_value(); }, startTimeout, checkInterval));
    EXPECT_NE (probe.mapStateOfWindow (first.getPid()), IsViewable);

    Program second ({ "test" });
    const auto exitCode = second.waitForExit (20000);
    ASSERT_TRUE (exitCode.has_value()) << "the second instance kept running";
    EXPECT_EQ (*exitCode, 0);
    EXPECT_FALSE (probe.mapStateOfWindow (second.getPid()).has_value());

    EXPECT_TRUE (eventually ([&] { return probe.mapStateOfWindow (first.getPid()) == IsViewable; },
                             std::chrono::seconds (10), checkInterval))
        << "the first instance did not show its window";
    EXPECT_TRUE (first.isRunning());
}

TEST_F (RavixAppProgram, EveryStartWritesFoldersSettingsAndTheLanguagePack)
{
    const auto pack = appData().getChildFile ("LanguagePacks/ZH.tr");
    {
        Program run;
        ASSERT_TRUE (eventually (startUpFinished, startTimeout, checkInterval));
    }
    juce::MemoryBlock written;
    ASSERT_TRUE (pack.loadFileAsData (written));
    EXPECT_EQ (written, builtInPack());

    const auto documents = home.getFolder().getChildFile ("Documents/Ravix");
    for (const char* folder : { "Profiles", "Samples/Recorded", "MicProfiles", "Presets", "Icons" })
        EXPECT_TRUE (documents.getChildFile (folder).isDirectory()) << folder;
    EXPECT_TRUE (documents.getChildFile ("Profiles/Default.ravix").existsAsFile());

    const auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    juce::PropertySet stored;
    stored.restoreFromXml (*xml);
    EXPECT_EQ (stored.getValue (SettingKeys::developerMode), "0");
    EXPECT_EQ (stored.getValue (SettingKeys::profilePath), documents.getChildFile ("Profiles").getFullPathName());

    // An edited pack is replaced by the built-in one at the next start.
    ASSERT_TRUE (pack.replaceWithText ("|phrase|ZH|ZHStatus|ZHNotes\n1|Profiles|edited|\n"));
    Program again;
    EXPECT_TRUE (eventually (
        [&] {
        juce::MemoryBlock now;
        return pack.loadFileAsData (now) && now == builtInPack();
        },
        startTimeout, checkInterval));
}

// Ctrl+C in the terminal and SIGTERM quit as the window's Exit does: the autosave runs while the
// program can still say that it failed, and the program waits for the user to read it.
TEST_F (RavixAppProgram, AQuitBySignalWhoseAutosaveFailsShowsTheFailure)
{
    WindowProbe probe;
    ASSERT_TRUE (probe.isOpen());
    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
        auto& settings = UserSettings::get();
        settings.setValue (SettingKeys::AnalyticsAsked, "1");
        settings.setValue (SettingKeys::TutorialRan, "1");
        settings.setValue (SettingKeys::firstConnect, false);
        settings.setValue (SettingKeys::AutoCheckForUpdates, false);
        settings.setValue (SettingKeys::autoSave, true);
        settings.setValue (SettingKeys::lastLoadedProfile, "Default.ravix");
        // What tells that this run has started and connected; the killed run before left them.
        settings.removeValue (SettingKeys::developerMode);
        settings.removeValue (SettingKeys::connectedProdID);
        UserSettings::close();
        appData().getChildFile ("instance.fifo").deleteFile();
        const auto profile = home.getFolder().getChildFile ("Documents/Ravix/Profiles/Default.ravix");
        profile.deleteRecursively();

        Program run;
        // The device's connection loads the last profile; the start writes it first when it is missing.
        ASSERT_TRUE (eventually (
            [] {
            return startUpFinished() && settingsFile().loadFileAsString().contains (SettingKeys::connectedProdID);
            },
            startTimeout, checkInterval));
        ASSERT_TRUE (profile.existsAsFile());
        // The autosave cannot replace a folder that holds a file.
        ASSERT_TRUE (profile.deleteFile());
        ASSERT_TRUE (profile.getChildFile ("inside").create().wasOk());

        ASSERT_EQ (::kill (run.getPid(), signalNumber), 0);
        EXPECT_TRUE (
            eventually ([&] { return probe.mapStateOfWindow (run.getPid(), "Failed to Save Profile") == IsViewable; },
                        std::chrono::seconds (20), checkInterval))
            << "no message about the failed save";
        EXPECT_TRUE (run.isRunning()) << "the program waits for its message to be read";
        EXPECT_TRUE (profile.getChildFile ("inside").existsAsFile());
        // A second signal while the first is answered ends it at once.
        ::kill (run.getPid(), signalNumber);
        EXPECT_TRUE (run.waitForExit (10000).has_value());
        profile.deleteRecursively();
    }
}

TEST (WindowProbe, AWindowThatIsGoneIsNotFound)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display: windows need one (xvfb-run)";
    WindowProbe probe;
    ASSERT_TRUE (probe.isOpen());

    // A window of another connection, destroyed before the probe asks; the connection stays
    // open so that its id is not handed out again.
    Display* other = XOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    const Window gone = XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow (other, gone);
    XSync (other, False);

    EXPECT_FALSE (probe.mapStateOfWindowUnder (gone, ::getpid()).has_value());
    EXPECT_FALSE (probe.mapStateOfWindow (::getpid()).has_value());
    XCloseDisplay (other);
}
