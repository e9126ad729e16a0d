/*
 * Drives the components of the main window and checks what they show, pass on or store: status
 * bar, tabbed editor, Stream Deck connection and native windows. Most tests share one fixture,
 * which opens the settings in a throw-away home, and they act through settings, value tree
 * properties, posted messages or direct calls. Many of these changes arrive later through the
 * message loop, so settle() or eventually() stands between such a change and its check. The UI
 * scale and the Stream Deck services belong to the whole program, so the tests that change them
 * put them back at their end.
 */
#include "app/ComponentEditor.h"
#include "app/ContentComponent.h"
#include "app/MainContentComponent.h"
#include "app/MainWindow.h"
#include "app/RavixTabbedComponent.h"
#include "app/SetupComponent.h"
#include "app/StatusBar.h"
#include "app/StatusUpdater.h"
#include "ui/lookandfeel/DialogWindowLookAndFeel.h"
#include "ui/panels/ShellDialog.h"
#include "ui/deviceview/EditorPageMode.h"
#include "ui/lookandfeel/RavixLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "core/UserSettings.h"

#include "StandaloneWindowing.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/TemporaryHome.h"

#include "device/transport/BusConfig.h"
#include "system/GlobalSettingsDialog.h"
#include "system/SystemConfig.h"
#include "system/TutorialWindow.h"
#include "pages/mixer/ChannelConfig.h"
#include "ui/deviceview/FaderLevelSources.h"
#include "streamdeck/WebSocketClient.h"
#include "core/SettingKeys.h"
#include "library/BrowserComponent.h"
#include "lighting/LightingConfig.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "testing/ProgramEnvironment.h"
#include "testing/VirtualSamplerAudio.h"

#include <gtest/gtest.h>

using kelva::dice::kProductIdFull;
using kelva::dice::kProductIdMini;

namespace
{
const auto& shellComponentsEnvironment = programEnvironment<JuceTestEnvironment>();
// Engines of this program open the virtual audio device, never one of the system.
const auto& shellComponentsAudio = programEnvironment<VirtualSamplerAudio>();

// Each test starts with fresh settings in a throw-away home.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The home has to exist before the settings open, or they would open outside the
        // throw-away place.
        home = std::make_unique<TemporaryHome>();
        UserSettings::open();
    }

    void TearDown() override
    {
        // The reverse of the set-up: the settings are closed while their home still exists.
        UserSettings::close();
        home.reset();
    }

    std::unique_ptr<TemporaryHome> home;
};

// A Stream Deck client that records what the content component asks of it.
struct RecordingClient : WebSocketClient
{
    // These are static because the content component makes its clients itself through a factory,
    // so a test holds no client to prepare or ask. Values set here apply to clients that already
    // exist as well as to later ones.
    static inline juce::StringArray connects;
    static inline int created = 0;
    // What connect() returns. With -1 the content component reports that it has no connection yet;
    // with 4 it reports connection id 4.
    static inline int nextId = -1;
    static inline int status = WebSocketClient::closed;

    RecordingClient() { ++created; }
    int connect (const juce::String& address) override
    {
        connects.add (address);
        return nextId;
    }
    int getStatus() const override { return status; }

    static void reset()
    {
        connects.clear();
        created = 0;
        nextId = -1;
        status = WebSocketClient::closed;
    }
};

// The host names the content component asked to have resolved. An empty list shows that no look-up
// took place.
juce::StringArray resolved;

void useRecordingStreamDeck (const juce::String& address)
{
    // This also puts nextId back to -1 and the status to closed, so a test that needs other values
    // sets them after this call.
    RecordingClient::reset();
    resolved.clear();
    // The services stay installed after this function returns, so the address is captured by
    // value. They must be in place before a ContentComponent is made, since its constructor may
    // already connect.
    ContentComponent::setStreamDeckServices ([] { return std::make_unique<RecordingClient>(); },
                                             [address] (const juce::String& host) {
        resolved.add (host);
        return address;
    });
}
} // namespace

using StatusBarTest = ShellTest;

TEST_F (StatusBarTest, LabelsFollowThePostedPrefixes)
{
    StatusBar bar;
    bar.setSize (1152, 30);
    auto* updater = StatusUpdater::getInstance();

    updater->postStatus ("Ravix connected via USB", StatusUpdater::left);
    updater->postStatus ("ignored", StatusUpdater::centre);
    settle();
    // A text without a line break gets one added at its end. One that already has a break, such as
    // "two\nlines" below, stays as it is, and an empty text becomes a single "\n".
    EXPECT_EQ (bar.getLeftLabel().getText(), "Ravix connected via USB\n");
    EXPECT_EQ (bar.getCentreLabel().getText(), "");

    updater->postStatus ("two\nlines", StatusUpdater::left);
    settle();
    EXPECT_EQ (bar.getLeftLabel().getText(), "two\nlines");

    updater->postStatus ("", StatusUpdater::left);
    settle();
    EXPECT_EQ (bar.getLeftLabel().getText(), "\n");

    // A longer right text moves the button left by the same amount.
    updater->postStatus ("Connected", StatusUpdater::right);
    settle();
    // Text widths depend on the font, so the test compares positions before and after instead of
    // fixed numbers. If the label grows by 50 pixels, the button must move 50 to the left while
    // the label's right edge stays at 1112.
    const int buttonBefore = bar.getReconnectButton().getX();
    const int widthBefore = bar.getRightLabel().getWidth();
    updater->postStatus ("Not Connected to Stream Deck App", StatusUpdater::right);
    settle();
    const int grown = bar.getRightLabel().getWidth() - widthBefore;
    EXPECT_GT (grown, 0);
    EXPECT_EQ (bar.getReconnectButton().getX(), buttonBefore - grown);
    EXPECT_EQ (bar.getRightLabel().getRight(), 1152 - 40);

    // Laid out as the label draws it, the right text stays on one line inside its box.
    const auto& right = bar.getRightLabel();
    const auto area = right.getBorderSize().subtractedFrom (right.getLocalBounds()).toFloat();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (right.getFont(), right.getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          right.getJustificationType(),
                          juce::jmax (1, (int) (area.getHeight() / right.getFont().getHeight())),
                          right.getMinimumHorizontalScale());
    // The -1 takes in all glyphs to the end, and false leaves white space out of the box, so a
    // trailing space cannot make the text look too wide.
    const auto drawn = glyphs.getBoundingBox (0, -1, false);
    EXPECT_LE (drawn.getHeight(), right.getFont().getHeight() + 1.0f) << "wrapped into more lines";
    EXPECT_GE (drawn.getX(), area.getX() - 0.5f);
    EXPECT_LE (drawn.getRight(), area.getRight() + 0.5f);
}

TEST_F (StatusBarTest, ReconnectButtonAsksForTheStreamDeck)
{
    struct Listener : juce::ActionListener
    {
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& m) override { messages.add (m); }
    } listener;

    StatusBar bar;
    StatusUpdater::getInstance()->addActionListener (&listener);
    // triggerClick() only posts the click, and the action message is posted in its turn, so the
    // listener has heard nothing until settle() has run.
    const_cast<juce::TextButton&> (bar.getReconnectButton()).triggerClick();
    settle();
    // The updater outlives this test while the listener lives on its stack, so it must be removed
    // before the function ends.
    StatusUpdater::getInstance()->removeActionListener (&listener);
    EXPECT_TRUE (listener.messages.contains ("ConnectStreamdeck"));
}

TEST_F (StatusBarTest, ReconnectCaptionIsOneLineInsideTheButton)
{
    // The scale is a global that the fixture does not restore. It is saved here and put back after
    // the loop, or later tests would run at 1.5.
    const float savedScale = uiScale;
    for (const float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        // Set before the bar is built, so that its construction and its layout both happen at this
        // scale.
        uiScale = scale;
        StatusBar bar;
        bar.setLookAndFeel (RavixLookAndFeel::getInstance());
        bar.setSize (1152, 30);
        auto& button = dynamic_cast<StatusBar::ReconnectButton&> (
            const_cast<juce::TextButton&> (bar.getReconnectButton()));
        // The button's size is the same at both scales, so the caption has to fit 164 by 24 pixels
        // at 1.5 as well.
        EXPECT_EQ (button.getWidth(), 164);
        EXPECT_EQ (button.getHeight(), 24);

        // Laid out as the button draws it, in up to the two lines the main look would allow.
        const auto font = button.getCaptionFont();
        const auto area = button.getCaptionArea().toFloat();
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, button.getButtonText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              juce::Justification::centred, 2, 1.0f);
        const auto drawn = glyphs.getBoundingBox (0, -1, false);
        EXPECT_LE (drawn.getHeight(), font.getHeight() + 1.0f) << "wrapped into more lines";
        EXPECT_GE (drawn.getX(), area.getX() - 0.5f);
        EXPECT_LE (drawn.getRight(), area.getRight() + 0.5f);
        EXPECT_GE (drawn.getY(), area.getY() - 0.5f);
        EXPECT_LE (drawn.getBottom(), area.getBottom() + 0.5f);
        // A caption shortened to fit would pass the checks of its box, so the number of glyphs is
        // checked too.
        EXPECT_EQ (glyphs.getNumGlyphs(), button.getButtonText().removeCharacters (" ").length() + 3) << "nothing cut";
        bar.setLookAndFeel (nullptr);
    }
    uiScale = savedScale;
}

using ComponentEditorTest = ShellTest;

TEST_F (ComponentEditorTest, TabSetFollowsTheConnectedModel)
{
    // Stored before the editor is built, so the first check covers the tabs made by the
    // constructor. The later changes of this setting reach an editor that is already running.
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kProductIdMini);
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    ComponentEditor editor (model);
    auto& tabs = editor.getTabs();
    EXPECT_EQ (tabs.getTabNames(), ComponentEditor::tabNamesFor (kProductIdMini));

    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kProductIdFull);
    settle();
    EXPECT_EQ (tabs.getTabNames(), ComponentEditor::tabNamesFor (kProductIdFull));

    // EFFECTS shown, then the Mini connects: MIXER.
    tabs.setCurrentTabIndex (3);
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kProductIdMini);
    settle();
    // The Mini's set is shorter than the full one, so the index that was shown cannot simply be
    // kept. The tab expected next is therefore checked by its name.
    EXPECT_EQ (tabs.getNumTabs(), 6);
    EXPECT_EQ (tabs.getCurrentTabName(), "MIXER");

    // An unknown model leaves the tabs as they are.
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, 77);
    settle();
    EXPECT_EQ (tabs.getNumTabs(), 6);
}

// A page is laid out when it is shown, before it becomes visible, in the area the framework's
// tabs would give it; hidden pages are not laid out again while the tabs change size.
TEST_F (ComponentEditorTest, APageIsLaidOutWhenShown)
{
    // Counts its layouts and notes the bounds it has at the moment it becomes visible. A page
    // shown first and laid out afterwards would note an empty rectangle.
    struct Page : juce::Component
    {
        int layouts = 0;
        juce::Rectangle<int> boundsWhenShown;
        void resized() override { ++layouts; }
        void visibilityChanged() override
        {
            if (isVisible())
                boundsWhenShown = getBounds();
        }
    };
    // Declared before the tabs, so the pages are destroyed after them. The tabs are given them
    // with false as the last argument and do not delete them.
    Page first, second;
    RavixTabbedComponent tabs (nullptr);
    tabs.setTabBarDepth (40);
    tabs.addTab ("A", juce::Colours::black, &first, false);
    tabs.addTab ("B", juce::Colours::black, &second, false);
    tabs.setCurrentTabIndex (0);
    tabs.setSize (300, 200);
    // The second size change is the one that would lay out a hidden page again if the tabs passed
    // it on to all pages.
    tabs.setSize (320, 210);

    // From 320 by 210, the outline takes one pixel left, right and at the bottom: 320 - 2 = 318
    // wide and 210 - 40 - 1 = 169 high. There is no outline between the bar and the page, so y is
    // 40.
    const juce::Rectangle<int> area (1, 40, 318, 169); // below the bar, inside the outline of one
    EXPECT_EQ (tabs.pageArea(), area);
    EXPECT_EQ (first.getBounds(), area);
    EXPECT_EQ (second.layouts, 0) << "a hidden page was laid out";

    tabs.setCurrentTabIndex (1);
    EXPECT_EQ (second.boundsWhenShown, area);
    // One layout in all: showing the page must not lay it out a second time, nor may the earlier
    // size changes have reached it.
    EXPECT_EQ (second.layouts, 1);

    // The framework's own layout of the same tabs puts a page in the same place.
    Page plain;
    juce::TabbedComponent framework (juce::TabbedButtonBar::TabsAtTop);
    framework.setTabBarDepth (40);
    framework.setOutline (1);
    framework.addTab ("A", juce::Colours::black, &plain, false);
    framework.setSize (320, 210);
    EXPECT_EQ (plain.getBounds(), area);
}

// A new device picture reaches the five lighting pages through the LIGHTING tab.
TEST_F (ComponentEditorTest, ANewPictureReachesEveryLightingPage)
{
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kProductIdFull);
    ComponentEditor editor (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    auto& tabs = editor.getTabs();
    auto* lighting = dynamic_cast<LightingConfig*> (
        tabs.getTabContentComponent (tabs.getTabNames().indexOf ("LIGHTING")));
    ASSERT_NE (lighting, nullptr);

    RecordingDeviceImage picture;
    editor.setInteractiveDeviceImage (&picture);
    // The cast to a reference throws when a page does not take a device picture, so such a page
    // fails the test instead of being passed over.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (dynamic_cast<InteractiveDeviceImageConsumer&> (lighting->getPage (i)).getInteractiveDeviceImage(),
                   &picture)
            << i;
}

// The routing page registers its commands with the manager the editor hands it, and the
// editor passes them on to it as the first target of that manager.
TEST_F (ComponentEditorTest, RoutingCommandsReachTheRoutingPage)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    juce::ApplicationCommandManager commands;
    ComponentEditor editor (model, &commands);
    commands.setFirstCommandTarget (&editor);
    EXPECT_EQ (commands.getNumCommands(), 117);
    EXPECT_EQ (commands.getNameOfCommand (1012), "Turn On:Music:Line Out");

    auto mixer = model->getChildWithName ("mixerTree");
    // With false the command runs before the call returns, so the tree can be read at once without
    // settle(). The return value tells whether a target carried it out.
    EXPECT_TRUE (commands.invokeDirectly (1012, false));
    EXPECT_EQ (mixer["musicToLineOut"].toString(), "8192");
    EXPECT_FALSE (commands.invokeDirectly (1117, false));

    // Before a profile load: the default routing again, the page still following the model.
    editor.refreshChannelAndRouting();
    // Both directions are needed: the route switched on above goes back to "0", while a route that
    // is on by default reads "8192". Clearing the whole routing would pass the first check and
    // fail the second.
    EXPECT_EQ (mixer["musicToLineOut"].toString(), "0");
    EXPECT_EQ (mixer["micToLineOut"].toString(), "8192");
    // The manager was declared before the editor and outlives it. It keeps a plain pointer to its
    // first target, which would dangle once the editor is gone.
    commands.setFirstCommandTarget (nullptr);
}

TEST_F (ComponentEditorTest, TheMixerPagePublishesTheFaderSourcesAndResetsBeforeAProfileLoad)
{
    // The pages are fetched below by their index, and index 7 exists only in the full model's set,
    // as the Mini has six tabs.
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kProductIdFull);
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    ComponentEditor editor (model);
    auto& tabs = editor.getTabs();
    auto* channels = dynamic_cast<ChannelConfig*> (tabs.getTabContentComponent (1));
    auto* system = dynamic_cast<SystemConfig*> (tabs.getTabContentComponent (7));
    ASSERT_NE (channels, nullptr);
    ASSERT_NE (system, nullptr);
    EXPECT_EQ (editor.getPublishedLevelNames(), FaderLevelSources::names());
    EXPECT_EQ (editor.getPublishedLevelNames().size(), 11);

    // The channel half first: levels and submix mode back to their defaults, then the routing.
    auto mixer = model->getChildWithName ("mixerTree");
    auto submixer = model->getChildWithName ("submixerTree");
    // Each value is moved away from its default first: level 10 against 255, route 8192 against 0,
    // submix mode on against off, link off against on. A refresh that left one out would show in
    // the checks.
    mixer.setProperty ("gameLevel", "10", nullptr);
    mixer.setProperty ("musicToLineOut", "8192", nullptr);
    submixer.setProperty ("submixMode", true, nullptr);
    submixer.getChildWithName ("linkingTree").setProperty ("gameLinked", false, nullptr);
    editor.refreshChannelAndRouting();
    EXPECT_EQ (mixer["gameLevel"].toString(), "255");
    EXPECT_FALSE ((bool) submixer["submixMode"]);
    EXPECT_TRUE ((bool) submixer.getChildWithName ("linkingTree")["gameLinked"]);
    EXPECT_EQ (mixer["musicToLineOut"].toString(), "0");
    // This asks the page itself, since the tree could be reset while the page still shows the
    // submix mode.
    EXPECT_FALSE (channels->getChannelSettings().isSubmixMode());

    // "Profile Loaded" reaches the page through the editor and its container.
    struct Recorder : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } fromContainer;
    channels->addActionListener (&fromContainer);
    editor.actionListenerCallback ("Profile Loaded");
    // Action messages are delivered through the message loop, and this one passes through the
    // editor and then the container, so the test waits for it.
    EXPECT_TRUE (eventually ([&] { return fromContainer.messages.contains ("Profile Loaded"); }));
    channels->removeActionListener (&fromContainer);
}

TEST_F (ComponentEditorTest, SelectionBringsItsPageAndSyncsTheBrowser)
{
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    // Made before the editor, so that the node is already in the model when the editor is built.
    auto browserUpdate = model->getOrCreateChildWithName ("browserUpdate", nullptr);
    ComponentEditor editor (model);
    auto& tabs = editor.getTabs();
    auto selection = model->getChildWithName ("selectedContext");
    ASSERT_TRUE (selection.isValid());

    struct Case
    {
        int pageMode;
        const char* element;
        const char* tab;
        const char* sync;
    };
    // The page mode decides along with the element: FaderStrip2 leads to MIXER in mode 1 but to
    // LIGHTING in mode 0. The sync value is "1" for SAMPLER, "2" for EFFECTS and "0" for the other
    // tabs here.
    const Case cases[] = {
        { 1, "FaderStrip2", "MIXER", "0" },    { 1, "sampleBankB", "SAMPLER", "1" },
        { 1, "effects3", "EFFECTS", "2" },     { 1, "swearSelectionDummyComponent", "CONFIGURE", "0" },
        { 0, "FaderStrip2", "LIGHTING", "0" }, { 2, "FaderStrip1", "CONFIGURE", "0" },
    };
    for (const auto& c : cases)
    {
        // Choosing a tab sets the page mode as well, so the mode of the case has to be written
        // after this line.
        tabs.setCurrentTabIndex (0);
        browserUpdate.setProperty ("TabSelectionSync", "", nullptr);
        editorPageMode = c.pageMode;
        // A value tree tells its listeners only of real changes. Without the step back to "0", the
        // "1" left by the case before would make the next "1" no change at all.
        selection.setProperty ("numselected", "0", nullptr);
        // Cleared once more, because the deselection may have written a value of its own. What is
        // read at the end then comes from the selection.
        browserUpdate.setProperty ("TabSelectionSync", "", nullptr);
        // The id is written before the count, so that it is in place when the change to "1" is
        // announced.
        selection.setProperty ("selectedID", c.element, nullptr);
        selection.setProperty ("numselected", "1", nullptr);
        EXPECT_EQ (tabs.getCurrentTabName(), c.tab) << c.element;
        EXPECT_EQ (browserUpdate["TabSelectionSync"].toString(), c.sync) << c.element;
    }

    // Two elements selected: no new tab, sync "0".
    tabs.setCurrentTabIndex (0);
    // The id still names the element of the last case, so it is the count of two that keeps the
    // MIC tab in front.
    selection.setProperty ("numselected", "2", nullptr);
    EXPECT_EQ (tabs.getCurrentTabName(), "MIC");
    EXPECT_EQ (browserUpdate["TabSelectionSync"].toString(), "0");

    // Choosing a tab sets the page mode.
    tabs.setCurrentTabIndex (2);
    // The mode follows the chosen tab: index 2 gives 2, index 5 gives 0 and index 7 gives 1, the
    // three modes that the cases above set by hand.
    EXPECT_EQ (editorPageMode, 2);
    tabs.setCurrentTabIndex (5);
    EXPECT_EQ (editorPageMode, 0);
    tabs.setCurrentTabIndex (7);
    EXPECT_EQ (editorPageMode, 1);
}

// The setup area hands the picture to the browser with the editor, and its commands pass
// through the browser on to the editor and the routing page.
TEST_F (ComponentEditorTest, TheSetupAreaChainsTheBrowserBeforeTheEditor)
{
    SetupComponent setup (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    RecordingDeviceImage picture;
    setup.setInteractiveDeviceImage (&picture, std::make_shared<juce::Component>());
    EXPECT_EQ (setup.getBrowser().getInteractiveDeviceImage(), &picture);

    // The framework asks the next target for a command that the one before does not know, so the
    // order is setup area, browser, editor, routing page. A break in this chain would cut off all
    // targets behind it.
    EXPECT_EQ (setup.getNextCommandTarget(), &setup.getBrowser());
    EXPECT_EQ (setup.getBrowser().getNextCommandTarget(), &setup.getEditor());
    // The editor's own next target, the routing page, stays reachable behind the browser.
    EXPECT_NE (setup.getEditor().getNextCommandTarget(), nullptr);
    // The names of the level sources go from the editor to the browser, so both must hold the same
    // list.
    EXPECT_EQ (setup.getBrowser().getFaderSourceLevelNames(), setup.getEditor().getPublishedLevelNames());
}

// The browser's "Profile Loaded" passes through the editor to the CONFIGURE tab, which puts a
// locked Mini's faders back on their printed sources over what the profile merged in.
TEST_F (ComponentEditorTest, ProfileLoadedReachesTheFaderSettings)
{
    UserSettings::get().setValue (SettingKeys::connectedProdID, kProductIdMini);
    UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, true);
    auto model = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    // The property carries the fader's name as well as the node does: fader 2 keeps its index in
    // "FaderMeter2listIndex" on the node "FaderMeter2".
    const auto listIndex = [&model] (int fader) {
        const auto name = "FaderMeter" + juce::String (fader);
        return juce::Identifier (name + "listIndex");
    };
    for (int k = 0; k < 4; ++k)
        model->getOrCreateChildWithName ("FaderMeter" + juce::String (k), nullptr)
            .setProperty (listIndex (k), k, nullptr);
    ComponentEditor editor (model);
    // The list index each of the Mini's four faders must return to. The last is 6, not 3, so a
    // plain count from 0 would not pass.
    const int printed[] { 0, 1, 2, 6 };
    // This plays the part of the loaded profile: the faders get 5, 4, 3 and 2, as strings. Each
    // differs from its printed source, so every fader has to be put back.
    for (int k = 0; k < 4; ++k)
        model->getChildWithName ("FaderMeter" + juce::String (k))
            .setProperty (listIndex (k), juce::String (5 - k), nullptr);

    editor.actionListenerCallback ("Profile Loaded");
    settle();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ ((int) model->getChildWithName ("FaderMeter" + juce::String (k))[listIndex (k)], printed[k]) << k;
    UserSettings::get().removeValue (SettingKeys::MiniLockFadersToLabels);
    UserSettings::get().removeValue (SettingKeys::connectedProdID);
}

TEST_F (ComponentEditorTest, RecentColoursFile)
{
    const auto file = ComponentEditor::recentColoursFile();
    {
        // This editor lives in its own block, so it is gone before the file is read and then
        // written anew.
        ComponentEditor editor (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
        // Without a stored file the list holds one fully transparent entry, which the editor also
        // writes to the file as "00000000".
        ASSERT_EQ (editor.getRecentColours().size(), 1);
        EXPECT_EQ (editor.getRecentColours().getColour (0).getARGB(), 0x00000000u);
        EXPECT_EQ (editor.getPredefinedColours().size(), 10);
    }
    ASSERT_TRUE (file.existsAsFile());
    juce::PropertiesFile written (file, UserSettings::getStorageOptions());
    EXPECT_EQ (written.getValue ("Colour0"), "00000000");

    juce::PropertiesFile seeded (file, UserSettings::getStorageOptions());
    seeded.clear();
    seeded.setValue ("Colour0", "FFFF0000");
    // Saved at once, because the editor made next reads the file and not this object.
    seeded.save();
    ComponentEditor editor (std::make_shared<juce::ValueTree> ("ValueTreeRoot"));
    // The stored colour keeps its place at index 0, and the transparent entry follows it: one
    // colour in the file gives two in the list.
    ASSERT_EQ (editor.getRecentColours().size(), 2);
    EXPECT_EQ (editor.getRecentColours().getColour (0).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (editor.getRecentColours().getColour (1).getARGB(), 0x00000000u);
}

using StreamDeckPolicyTest = ShellTest;

TEST_F (StreamDeckPolicyTest, ConnectsLocallyOrToTheSecondPc)
{
    useRecordingStreamDeck ("10.0.0.5");
    {
        ContentComponent content;
        EXPECT_EQ (RecordingClient::connects, juce::StringArray ({ ContentComponent::localAddress }));
        EXPECT_TRUE (content.hasNoConnectionYet());
        EXPECT_TRUE (content.getStreamDeckClient().getMixerTree().hasType ("mixerTree"));
    }

    // Two PCs but no name: local.
    useRecordingStreamDeck ("10.0.0.5");
    UserSettings::get().setValue (SettingKeys::StreamdeckUsingTwoPCs, true);
    {
        ContentComponent content;
        EXPECT_EQ (RecordingClient::connects, juce::StringArray ({ ContentComponent::localAddress }));
        EXPECT_TRUE (resolved.isEmpty());
    }

    useRecordingStreamDeck ("10.0.0.5");
    UserSettings::get().setValue (SettingKeys::StreamdeckSecondPCName, "studio-pc");
    // Set after useRecordingStreamDeck(), which has just put it back to -1, and before the
    // component connects in its constructor.
    RecordingClient::nextId = 4;
    {
        ContentComponent content;
        EXPECT_EQ (resolved, juce::StringArray ({ "studio-pc" }));
        EXPECT_EQ (RecordingClient::connects, juce::StringArray ({ "ws://10.0.0.5:6805/?RAVIXApp" }));
        EXPECT_FALSE (content.hasNoConnectionYet());
        EXPECT_EQ (content.getConnectionId(), 4);
    }

    // The name is not found: the notice, and nothing connects.
    useRecordingStreamDeck ({});
    {
        ContentComponent content;
        EXPECT_TRUE (RecordingClient::connects.isEmpty());
        ASSERT_NE (content.getOpenDialog(), nullptr);
        EXPECT_EQ (content.getOpenDialog()->getName(), "Second PC Not Found");
    }
    // Takes the recording functions out again, so that they do not stay installed for later tests
    // in this program.
    ContentComponent::setStreamDeckServices ({}, {});
}

TEST_F (StreamDeckPolicyTest, ReconnectRequests)
{
    useRecordingStreamDeck ("10.0.0.5");
    // With automatic connection off, the constructor makes a client but does not connect it, so
    // the counts below come from the requests alone.
    UserSettings::get().setValue (SettingKeys::AutoConnectToStreamdeck, false);
    ContentComponent content;
    EXPECT_TRUE (RecordingClient::connects.isEmpty());

    // The first request goes through the first connect, with the failure notice on.
    RecordingClient::nextId = 1;
    content.actionListenerCallback ("ConnectStreamdeck");
    EXPECT_EQ (RecordingClient::connects.size(), 1);
    EXPECT_TRUE (content.getStreamDeckClient().getNotifyOnFailure());
    // Still one client: the first request uses the one made with the component, while the request
    // after a failure replaces it.
    EXPECT_EQ (RecordingClient::created, 1);

    // While connecting nothing happens; after a failure a new client connects.
    RecordingClient::status = WebSocketClient::connecting;
    content.actionListenerCallback ("ConnectStreamdeck");
    EXPECT_EQ (RecordingClient::connects.size(), 1);
    RecordingClient::status = WebSocketClient::failed;
    content.actionListenerCallback ("ConnectStreamdeck");
    EXPECT_EQ (RecordingClient::created, 2);
    EXPECT_EQ (RecordingClient::connects.size(), 2);
    // Both the failure notice and the mixer tree belong to the client, so a replacement has to be
    // given them again.
    EXPECT_TRUE (content.getStreamDeckClient().getNotifyOnFailure());
    EXPECT_TRUE (content.getStreamDeckClient().getMixerTree().isValid());

    content.actionListenerCallback ("something else");
    EXPECT_EQ (RecordingClient::connects.size(), 2);
    ContentComponent::setStreamDeckServices ({}, {});
}

TEST_F (StreamDeckPolicyTest, TheSettingsDialogsReconnectReachesTheClient)
{
    useRecordingStreamDeck ("10.0.0.5");
    UserSettings::get().setValue (SettingKeys::AutoConnectToStreamdeck, false);
    ContentComponent content;
    auto& pages = content.getSetupArea().getEditor().getTabs();
    auto* system = dynamic_cast<SystemConfig*> (pages.getTabContentComponent (pages.getTabNames().indexOf ("SYSTEM")));
    ASSERT_NE (system, nullptr);
    auto& page = system->getPage();
    // Called directly instead of through a click, so the dialog is already open when the next line
    // asks for it.
    page.buttonClicked (page.getButton ("globalSettings"));
    ASSERT_NE (page.getOpenWindow(), nullptr);
    auto* dialog = dynamic_cast<GlobalSettingsDialog*> (page.getOpenWindow()->getContentComponent());
    ASSERT_NE (dialog, nullptr);

    RecordingClient::nextId = 1;
    for (auto* child : dialog->getContent().getChildren())
        if (child->getName() == "reconnectStreamdeck")
            dynamic_cast<juce::Button*> (child)->triggerClick();
    // The click and the request it sends both go through the message loop. If no child has the
    // name looked for, nothing is clicked and this wait fails.
    ASSERT_TRUE (eventually ([] { return RecordingClient::connects.size() == 1; }));
    page.getOpenWindow()->exitModalState (0);
    // A modal window is not gone as soon as it is told to exit. The test waits for it, so that the
    // components behind it are not destroyed while it is still open.
    ASSERT_TRUE (eventually ([&] { return page.getOpenWindow() == nullptr; }));
    ContentComponent::setStreamDeckServices ({}, {});
}

namespace
{
// The id the next native window gets: the framework numbers its native windows in steps of two.
juce::uint32 nextNativeWindowId()
{
    juce::Component probe;
    probe.addToDesktop (0);
    // The id has to be read before the probe leaves the desktop, as its native window is deleted
    // there. If the probe gets 7, the next window gets 9, and one made twice would end with 11.
    const auto id = probe.getPeer()->getUniqueID();
    probe.removeFromDesktop();
    return id + 2;
}
} // namespace

// A native window is made and dropped again for nothing at every start otherwise: the main window
// and each dialog get theirs once, already with the style of their own class.
TEST (ShellWindows, EachWindowGetsItsNativeWindowOnce)
{
    {
        // Taken directly before the window is made, since any other native window in between would
        // use up the expected id.
        const auto expected = nextNativeWindowId();
        DocumentWindowWithSnap window ("main", juce::Colours::black, juce::DocumentWindow::allButtons);
        ASSERT_NE (window.getPeer(), nullptr);
        EXPECT_EQ (window.getPeer()->getUniqueID(), expected);
        // A native window made in a base class constructor would carry that class's flags, because
        // the derived override is not yet in effect there.
        EXPECT_EQ (window.getPeer()->getStyleFlags(), window.getDesktopWindowStyleFlags());
    }

    ShellDialog::Style style;
    // The harder case for a single native window: the framework may have to build it again when
    // this property changes after it is on the desktop.
    style.alwaysOnTop = true;
    style.background = juce::Colour (0xff1c1c1c);
    auto* panel = new juce::Component();
    panel->setSize (400, 80);
    const auto expected = nextNativeWindowId();
    const std::unique_ptr<juce::DialogWindow> dialog (ShellDialog::create ("RAVIX", panel, style));
    ASSERT_NE (dialog->getPeer(), nullptr);
    EXPECT_EQ (dialog->getPeer()->getUniqueID(), expected);
    EXPECT_TRUE (dialog->isAlwaysOnTop());
    EXPECT_EQ (dialog->getContentComponent(), panel);
    EXPECT_EQ (dialog->getBackgroundColour(), style.background);
    EXPECT_EQ (&dialog->getLookAndFeel(), DialogWindowLookAndFeel::getInstance());
}
