/*
 * Puts the system tab into a host that stands in for the main content and checks what a button
 * press leads to: a call on the host, an open window, a setting or a property of the model. The
 * path is the same in most tests: build() makes the tab, click() feeds keys and a press to the
 * page, and the test then reads the host's call list or the page's open window. User settings and
 * the UI scale are global to the process, so the fixture resets both before and after a test. A
 * reference from build() is valid until the tab is reset or built again.
 */
#include "system/SystemConfig.h"

#include "system/AboutRAVIXWindow.h"
#include "system/GlobalSettingsDialog.h"
#include "system/HelpAndSupportWindow.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/Eventually.h"
#include "testing/MainContentDouble.h"
#include "testing/ProgramEnvironment.h"
#include "testing/Screenshot.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/RAVIXScrollableDialogWindow.h"

#include <gtest/gtest.h>

namespace
{
const auto& systemPageEnvironment = programEnvironment<LookTestEnvironment>();

// The main content as the page sees it: records what it is asked and answers with fixed
// device data.
class RecordingMainContent : public MainContentDouble
{
public:
    void showTutorialContinue() override { calls.add ("tutorial"); }
    void showAnalyticsOptIn (bool fromSettings) override
    {
        calls.add ("analytics " + juce::String (fromSettings ? "true" : "false"));
    }
    void checkForUpdates (bool userRequested) override
    {
        // The setting is read inside the call, so the entry holds developer mode as it was during
        // the check. A value read after the click would miss a mode that is switched on just for
        // the check.
        calls.add ("update " + juce::String (userRequested ? "true" : "false")
                   + " developerMode=" + UserSettings::get().getValue (SettingKeys::developerMode));
    }
    juce::String getSerialNumber() override { return serial; }
    void getFirmwareVersion (uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) override
    {
        a = 1, b = 2, c = 3, d = firmwareBuild;
    }
    void getDiceVersion (uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) override { a = 4, b = 5, c = 6, d = 7; }
    void getFpgaVersion (uint32_t& version) override { version = 42; }

    juce::StringArray calls;
    juce::String serial { "RVX-0001" };
    // A variable, unlike the other version numbers, because the About test sets it to 0 to play a
    // device that is not connected.
    uint32_t firmwareBuild = 9;
};

// JUCE delivers action messages through the message loop, so a test has to let the loop run before
// it reads the list.
struct ActionRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

class SystemPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        UserSettings::get().clear();
        model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    }
    // The tab goes first, while the settings, the scale and the host it was built with are still
    // in place.
    void TearDown() override
    {
        system.reset();
        UserSettings::get().clear();
        uiScale = 1.0f;
    }

    // A second call constructs the new tab before the assignment deletes the old one. The old one
    // then leaves the host by itself, as a JUCE component does when it is deleted.
    GlobalSettings& build()
    {
        system = std::make_unique<SystemConfig> (model);
        host.addAndMakeVisible (*system);
        host.setSize (1600, 900);
        system->setBounds (host.getLocalBounds());
        return system->getPage();
    }

    // Calls the page's handlers directly, so the effect is there on return without a run of the
    // message loop. The keys go first because the page takes the chord from the key change, not
    // from the press. Without an argument an empty set is sent, which also ends a chord left from
    // an earlier click. Needs build() before it.
    void click (const juce::String& name, juce::ModifierKeys modifiers = {})
    {
        auto& page = system->getPage();
        page.modifierKeysChanged (modifiers);
        page.buttonClicked (page.getButton (name));
    }

    RecordingMainContent host;
    std::shared_ptr<juce::ValueTree> model;
    std::unique_ptr<SystemConfig> system;
};

TEST_F (SystemPageTest, EachButtonCallsItsOperationOrOpensItsWindow)
{
    auto& page = build();
    // A row sets either the expected call or the expected window and leaves the other null.
    const struct
    {
        const char* button;
        const char* call;
        const char* window;
    } cases[] = {
        { "tutorial", "tutorial", nullptr },
        { "manual", nullptr, "HelpAndSupportWindow" },
        { "firmwareUpdate", "update true developerMode=0", nullptr },
        { "AboutRAVIX", nullptr, "AboutRAVIXWindow" },
        { "acknowledgements", nullptr, "RAVIXScrollableDialogWindow" },
        { "analytics", "analytics true", nullptr },
        { "globalSettings", nullptr, "GlobalSettingsDialog" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        host.calls.clear();
        click (c.button);
        // For a window button the expected list is empty, so opening a window must not also call
        // one of the recorded operations.
        EXPECT_EQ (host.calls, c.call != nullptr ? juce::StringArray (c.call) : juce::StringArray());
        if (c.window == nullptr)
            continue;
        auto* window = page.getOpenWindow();
        ASSERT_NE (window, nullptr);
        auto* content = window->getContentComponent();
        // The window is told by the type of its content. The result is a string so that a failure
        // prints both kinds, with "other" for a content of none of the four types.
        const juce::String kind = dynamic_cast<HelpAndSupportWindow*> (content) != nullptr ? "HelpAndSupportWindow"
                                  : dynamic_cast<AboutRAVIXWindow*> (content) != nullptr   ? "AboutRAVIXWindow"
                                  : dynamic_cast<RAVIXScrollableDialogWindow*> (content) != nullptr
                                      ? "RAVIXScrollableDialogWindow"
                                  : dynamic_cast<GlobalSettingsDialog*> (content) != nullptr ? "GlobalSettingsDialog"
                                                                                             : "other";
        EXPECT_EQ (kind, c.window);
    }
}

TEST_F (SystemPageTest, DeveloperModeHoldsOnlyDuringACheckStartedWithCtrlAndAlt)
{
    build();
    const auto ctrlAlt = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
    const struct
    {
        const char* what;
        juce::ModifierKeys keys;
        // The setting as the host sees it within checkForUpdates, not after the click.
        const char* during;
    } cases[] = {
        { "no keys", {}, "0" },
        { "Ctrl+Alt", ctrlAlt, "1" },
        { "Ctrl+Alt+Shift", ctrlAlt.withFlags (juce::ModifierKeys::shiftModifier), "1" },
        { "Ctrl only", juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), "0" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        host.calls.clear();
        click ("firmwareUpdate", c.keys);
        EXPECT_EQ (host.calls, juce::StringArray (juce::String ("update true developerMode=") + c.during));
        // The default passed is true, so a missing key would fail here: after the click the
        // setting must be stored as false, also in the rows where it was 1 during the check.
        EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::developerMode, true));
    }

    // A click uses the chord up: without a change of the keys the next check is a plain one.
    auto& page = system->getPage();
    page.modifierKeysChanged (ctrlAlt);
    // Another button's click is enough to end the chord, although no key change reports the keys
    // as released.
    page.buttonClicked (page.getButton ("tutorial"));
    EXPECT_FALSE (page.isDeveloperChordHeld());
    host.calls.clear();
    // click() cannot be used here: it would send an empty key change first and so end the chord
    // itself.
    page.buttonClicked (page.getButton ("firmwareUpdate"));
    EXPECT_EQ (host.calls, juce::StringArray ("update true developerMode=0"));
}

TEST_F (SystemPageTest, AWindowReplacesThePreviousAndGoesWhenDismissed)
{
    auto& page = build();
    click ("manual");
    // A SafePointer turns null when its component is deleted, so the test can ask about the old
    // window without touching freed memory.
    juce::Component::SafePointer<juce::DialogWindow> first (page.getOpenWindow());
    click ("acknowledgements");
    // No message loop has run since the click, so the first window must be deleted at once and not
    // by a posted message.
    EXPECT_EQ (first.getComponent(), nullptr);
    juce::Component::SafePointer<juce::DialogWindow> second (page.getOpenWindow());
    ASSERT_NE (second.getComponent(), nullptr);
    EXPECT_EQ (second->getContentComponent()->getWidth(), 624);
    EXPECT_EQ (second->getContentComponent()->getHeight(), 423);
    // The end of a modal state is handled through the message loop, which is why the next line
    // waits instead of checking at once.
    second->exitModalState (0);
    ASSERT_TRUE (eventually ([&] { return second == nullptr; }));
    EXPECT_EQ (page.getOpenWindow(), nullptr);

    // One left open goes with the page.
    click ("globalSettings");
    juce::Component::SafePointer<juce::DialogWindow> third (page.getOpenWindow());
    system.reset();
    EXPECT_EQ (third.getComponent(), nullptr);
    // Lets messages still queued by the closed windows run out before the fixture is torn down.
    settle (20);
}

TEST_F (SystemPageTest, TheStoredMicTypeReachesTheModelAndTheReconnectIsRelayed)
{
    // A null entry means that nothing is stored and the model must read 0; the stored text "2"
    // must arrive as the number 2.
    for (const auto& [stored, expected] : { std::pair<const char*, int> { nullptr, 0 }, { "2", 2 } })
    {
        UserSettings::get().clear();
        if (stored != nullptr)
            UserSettings::get().setValue ("MIC_TYPE", stored);
        // A new tree for each row, so the second cannot read a value left by the first.
        model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
        build();
        EXPECT_EQ ((int) model->getChildWithName ("diceTree")["MIC_TYPE"], expected);
        // The settings were cleared above and the default is true, so a false here shows that
        // building the tab stored the key.
        EXPECT_FALSE (UserSettings::get().getBoolValue (SettingKeys::developerMode, true));
    }

    ActionRecorder recorder;
    system->addActionListener (&recorder);
    // Sent first, so that a page relaying just any message would put this one at the head of the
    // list.
    system->getPage().actionListenerCallback ("something else");
    system->getPage().actionListenerCallback ("ConnectStreamdeck");
    ASSERT_TRUE (eventually ([&] { return ! recorder.messages.isEmpty(); }));
    // The wait above ends at the first message; this gives a second, unwanted one time to arrive
    // before the exact comparison.
    settle (20);
    EXPECT_EQ (recorder.messages, juce::StringArray ("ConnectStreamdeck"));
}

TEST_F (SystemPageTest, AboutShowsTheDeviceVersionsOrNotConnected)
{
    auto& page = build();
    // Reads the window that is open at the time of the call, since the second click replaces the
    // first window. Labels are looked for among the direct children of the content.
    const auto texts = [&] {
        juce::StringArray shown;
        for (auto* child : page.getOpenWindow()->getContentComponent()->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                shown.add (label->getText());
        return shown;
    };
    click ("AboutRAVIX");
    auto shown = texts();
    EXPECT_TRUE (shown.contains ("RVX-0001"));
    EXPECT_TRUE (shown.contains ("1.2.3.9"));
    EXPECT_TRUE (shown.contains ("4.5.6.7"));
    EXPECT_TRUE (shown.contains ("42"));
    EXPECT_TRUE (shown.contains ("1.6.4.014"));

    host.firmwareBuild = 0;
    host.serial = {};
    click ("AboutRAVIX");
    shown = texts();
    EXPECT_FALSE (shown.contains ("4.5.6.7"));
    EXPECT_FALSE (shown.contains ("42"));
    int notConnected = 0;
    for (const auto& text : shown)
        notConnected += text == "Not Connected" ? 1 : 0;
    EXPECT_EQ (notConnected, 3);
    EXPECT_FALSE (shown.contains ("RVX-0001"));
}

TEST_F (SystemPageTest, TheButtonsSitOnTheirGridAndANarrowTabScrolls)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        uiScale = scale;
        auto& page = build();
        const char* order[] = { "tutorial",         "manual",    "firmwareUpdate", "AboutRAVIX",
                                "acknowledgements", "analytics", "globalSettings" };
        // Steps of 150 with buttons 130 wide leave gaps of 20. At scale 1 the third button (k = 2)
        // starts at 24 + 300 = 324. The whole offset is scaled as one length, so rounding does not
        // add up along the row.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ (page.getButton (order[k])->getBounds(),
                       juce::Rectangle<int> (scaledLength (24.0f + 150.0f * (float) k), scaledLength (75),
                                             scaledLength (130), scaledLength (170)));
        writeScreenshot (system->createComponentSnapshot (system->getLocalBounds()), "system",
                         "system-tab-" + juce::String (scale) + "x");

        // The row needs 1078: the last button ends at 24 + 900 + 130 = 1054, and a margin of 24
        // follows. At scale 1 the tab becomes 1078 + 64 - 100 = 1042 wide, which leaves the
        // viewport 978, 100 too few, so it must scroll.
        const int narrow = scaledLength (1078) + scaledLength (64) - 100;
        system->setSize (narrow, 900);
        auto& viewport = system->getViewport();
        EXPECT_EQ (viewport.getWidth(), narrow - scaledLength (64));
        EXPECT_TRUE (viewport.getHorizontalScrollBar().isVisible());
        // Deleted before the loop changes the scale, so no tab lives through a change of it.
        system.reset();
    }
}
} // namespace
