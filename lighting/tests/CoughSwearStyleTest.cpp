/*
 * Runs the style page for the cough and bleep buttons against a simulated device. A choice or pick
 * on the page changes properties in the model tree, the bridge listens to that tree, and the
 * device's state is read back to see what arrived. The tests look at both ends: property strings
 * in the tree, and colour words and light values in the device, which are awaited because they
 * arrive later. Others change the tree directly and expect the page to follow, or check its layout
 * and its link to the device picture.
 */
#include "RecordingDeviceImage.h"

#include "lighting/CoughSwearStyle.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/transport/BusConfig.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

// The page writes the model only; the real bridge takes each change through the real transport
// into the simulated device.
namespace
{
const auto& coughSwearEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Colour words and light of the cough button ("muteChat", control index 1, light 23).
constexpr uint32_t coughActiveWord = 128, coughInactiveWord = 129, coughLight = 23;

// Counts the announcements of one property, changed or not.
struct PropertyAnnouncements : juce::ValueTree::Listener
{
    explicit PropertyAnnouncements (juce::Identifier p) : property (p) {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changed) override
    {
        // Compares by property name only, so an announcement that repeats the old value counts as
        // well.
        count += changed == property ? 1 : 0;
    }
    juce::Identifier property;
    int count = 0;
};

// Builds the chain from the device up to the page and takes it down from the page. The page holds
// pointers to the palettes, and the bridge a reference to the tree, so these members are declared
// first and destroyed last.
class CoughSwearStyleTest : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        uiScale = 1.0f;
        // The buttons start with different off styles, cough dimmed and bleep on its second
        // colour, so switching between them must change the option list and the pickers.
        auto cough = root->getOrCreateChildWithName ("muteChat", nullptr);
        cough.setProperty ("muteChatoffStyle", "DIMMED", nullptr);
        cough.setProperty ("muteChatcolour0", "FF00FFFF", nullptr);
        cough.setProperty ("muteChatcolour1", "ffffffff", nullptr);
        auto bleep = root->getOrCreateChildWithName ("swear", nullptr);
        bleep.setProperty ("swearoffStyle", "COLOUR2", nullptr);
        bleep.setProperty ("swearcolour0", "FFFF0000", nullptr);
        bleep.setProperty ("swearcolour1", "FF0000FF", nullptr);

        device = RavixSim_plug (RavixSimModelFull);
        setConnectedProduct (kelva::dice::kProductIdFull);
        auto& deviceInterface = createInterface();
        deviceInterface.attachDevice();
        // A failed assertion here skips the test body, but TearDown still runs; page and bridge
        // are then null, which reset accepts.
        ASSERT_TRUE (deviceInterface.hasDevice());
        // The lambda reads dice at each call instead of keeping the pointer it held when the
        // bridge was built.
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, *root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        // Connecting sends the model's present state. It is flushed and its commands are cleared
        // before the page exists, so whatever the log shows later came after this point.
        RavixSim_clearCommandLog (device);

        page = std::make_unique<CoughSwearStyle> (root, &recent, &predefined);
        page->setBounds (0, 0, 908, 287);
    }

    void TearDown() override
    {
        page.reset();
        // The bridge goes before the base class's TearDown because its lambda reads dice.
        bridge.reset();
        setConnectedProduct (0);
        // The scale is shared by the whole program, so a test that changed it must not pass it on.
        uiScale = 1.0f;
        SimulatedDeviceSession::TearDown();
    }

    // What a click on a list item does: it turns on and the list announces it at once.
    static void choose (StaticItemListComponent& list, int index)
    {
        list.getItem (index)->setToggleState (true, juce::sendNotification);
    }

    int32_t state (int item, uint32_t index)
    {
        int32_t value = 0;
        // A failed read gives -999, which no test expects, so it cannot pass for a real 0 such as
        // the light value of COLOUR2.
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    bool deviceHolds (int item, uint32_t index, int32_t value)
    {
        return eventually ([&] { return state (item, index) == value; });
    }

    // A ValueTree is a handle on shared data, so setting a property on the returned copy changes
    // the model itself.
    juce::ValueTree cough() { return root->getChildWithName ("muteChat"); }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (makeFixtureModel());
    ColourPalette recent;
    ColourPalette predefined { juce::Array<juce::Colour> { juce::Colour (0xff00ffffu), juce::Colour (0xffff2800u) } };
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
    std::unique_ptr<CoughSwearStyle> page;
};
} // namespace

TEST_F (CoughSwearStyleTest, BuildingThePageShowsTheBleepButtonAndWritesNothing)
{
    EXPECT_EQ (root->getChildWithName ("swear")["swearoffStyle"].toString(), "COLOUR2");
    EXPECT_EQ (page->getActivePicker().getColour().getARGB(), 0xFFFF0000u);
    EXPECT_EQ (page->getInactivePicker().getColour().getARGB(), 0xFF0000FFu);
    EXPECT_TRUE (page->getInactiveOptionList().getItem (1)->getToggleState());
    // That nothing was sent cannot be awaited, so the message loop gets time to deliver a stray
    // write before the log is read.
    settle (30);
    EXPECT_TRUE (vendorCommands (device).empty());
}

TEST_F (CoughSwearStyleTest, InactiveOptionsReachTheDevice)
{
    // Item 0 of the list is the bleep button, shown at first, and item 1 the cough button.
    choose (page->getButtonsList(), 1);
    auto& active = page->getActivePicker();
    auto& inactive = page->getInactivePicker();
    auto& options = page->getInactiveOptionList();
    EXPECT_EQ (active.getColour().getARGB(), 0xFF00FFFFu);
    EXPECT_TRUE (options.getItem (0)->getToggleState());
    // While dimmed, the inactive picker is disabled and mirrors the active colour; the model still
    // holds ffffffff for it.
    EXPECT_EQ (inactive.getColour().getARGB(), 0xFF00FFFFu);
    EXPECT_FALSE (inactive.isEnabled());

    PropertyAnnouncements inactiveColour ("muteChatcolour1");
    // JUCE attaches a listener to the ValueTree object, not to the shared data. This named handle
    // therefore has to live as long as the listening; a temporary from cough() would take the
    // listener with it.
    auto tree = cough();
    tree.addListener (&inactiveColour);
    choose (options, 1);
    EXPECT_EQ (tree["muteChatoffStyle"].toString(), "COLOUR2");
    EXPECT_TRUE (inactive.isEnabled());
    EXPECT_EQ (inactive.getColour().getARGB(), 0xFFFFFFFFu);
    // The stored value is still ffffffff, and setProperty stays silent for an equal value, so this
    // announcement has to be made explicitly. Exactly one is expected.
    EXPECT_EQ (inactiveColour.count, 1) << "the inactive colour is announced again";
    // The device's word has no alpha: FF00FFFF arrives as 0x00FFFF.
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, coughActiveWord, 0x00FFFF));
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, coughInactiveWord, 0xFFFFFF));
    // The light value goes with the off style: 0 for COLOUR2, 4 for DIMMEDCOLOUR2 and 2 for
    // DIMMED.
    EXPECT_TRUE (deviceHolds (RavixSimStateLight, coughLight, 0)) << state (RavixSimStateLight, coughLight);

    choose (options, 2);
    EXPECT_EQ (tree["muteChatoffStyle"].toString(), "DIMMEDCOLOUR2");
    EXPECT_TRUE (deviceHolds (RavixSimStateLight, coughLight, 4));

    choose (options, 0);
    EXPECT_EQ (tree["muteChatoffStyle"].toString(), "DIMMED");
    EXPECT_FALSE (inactive.isEnabled());
    EXPECT_EQ (inactive.getColour().getARGB(), 0xFF00FFFFu);
    EXPECT_TRUE (deviceHolds (RavixSimStateLight, coughLight, 2));
    // The listener is a local object, so it is taken off before it goes out of scope.
    tree.removeListener (&inactiveColour);
}

TEST_F (CoughSwearStyleTest, PicksWriteTheColoursAndEqualColoursWriteBoth)
{
    choose (page->getButtonsList(), 1);
    choose (page->getInactiveOptionList(), 1);
    auto& active = page->getActivePicker();
    auto& inactive = page->getInactivePicker();

    active.setColour (juce::Colour (0xff112233u), true);
    EXPECT_TRUE (eventually ([&] { return cough()["muteChatcolour0"].toString() == "FF112233"; }));
    // Still the fixture's lower-case string: an active pick of a different colour leaves the
    // inactive property alone.
    EXPECT_EQ (cough()["muteChatcolour1"].toString(), "ffffffff");
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, coughActiveWord, 0x112233));

    // The inactive picker shows a colour the model does not hold; an equal active pick writes both.
    inactive.setColour (juce::Colour (0xff445566u), false);
    active.setColour (juce::Colour (0xff445566u), true);
    EXPECT_TRUE (eventually ([&] { return cough()["muteChatcolour1"].toString() == "FF445566"; }));
    EXPECT_EQ (cough()["muteChatcolour0"].toString(), "FF445566");
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, coughInactiveWord, 0x445566));

    // Both properties are equal at this point, yet a pick on the inactive side changes only its
    // own.
    inactive.setColour (juce::Colour (0xff0000ffu), true);
    EXPECT_TRUE (eventually ([&] { return cough()["muteChatcolour1"].toString() == "FF0000FF"; }));
    EXPECT_EQ (cough()["muteChatcolour0"].toString(), "FF445566");
}

TEST_F (CoughSwearStyleTest, ChangesMadeElsewhereShowOnThePickers)
{
    choose (page->getButtonsList(), 1);
    cough().setProperty ("muteChatcolour0", "ff00ff00", nullptr);
    // Tree listeners are called within setProperty, so the picker can be checked at once.
    EXPECT_EQ (page->getActivePicker().getColour().getARGB(), 0xFF00FF00u);

    // Dimmed, the inactive picker keeps following the active colour.
    cough().setProperty ("muteChatcolour1", "FF123456", nullptr);
    EXPECT_EQ (page->getInactivePicker().getColour().getARGB(), 0xFF00FF00u);

    // Leaving the dimmed style brings out FF123456, which was stored while the picker was
    // mirroring the active colour.
    cough().setProperty ("muteChatoffStyle", "DIMMEDCOLOUR2", nullptr);
    EXPECT_TRUE (page->getInactiveOptionList().getItem (2)->getToggleState());
    EXPECT_TRUE (page->getInactivePicker().isEnabled());
    EXPECT_EQ (page->getInactivePicker().getColour().getARGB(), 0xFF123456u);
}

TEST_F (CoughSwearStyleTest, MissingElementTreeShowsNoColourAndWritesNothing)
{
    root->removeChild (root->getChildWithName ("swear"), nullptr);
    // Bleep was already selected, so the page goes to cough and back to look up the tree that is
    // now gone.
    choose (page->getButtonsList(), 1);
    choose (page->getButtonsList(), 0);
    EXPECT_EQ (page->getActivePicker().getColour().getARGB(), 0u);
    EXPECT_EQ (page->getActivePicker().getHexField().getText(), "");
    // Cough had turned item 0 on, so item 1 is what the page selects for a button without a tree.
    EXPECT_TRUE (page->getInactiveOptionList().getItem (1)->getToggleState());

    // A pick and a choice of style would each write a property; neither may create the missing
    // tree.
    page->getActivePicker().setColour (juce::Colours::red, true);
    choose (page->getInactiveOptionList(), 2);
    settle (30);
    EXPECT_FALSE (root->getChildWithName ("swear").isValid());
}

TEST_F (CoughSwearStyleTest, ShowingThePageSelectsTheButtonsOnTheDevicePicture)
{
    RecordingDeviceImage picture;
    // Hidden before the picture is handed over, so that the recorded call comes from showing the
    // page.
    page->setVisible (false);
    page->setInteractiveDeviceImage (&picture);
    page->setVisible (true);
    EXPECT_EQ (picture.calls, juce::StringArray { "selectElement swearSelectionDummyComponent" });
    page->setVisible (false);
    EXPECT_EQ (picture.calls.size(), 1);
    EXPECT_EQ (page->getActivePicker().getInteractiveDeviceImage(), &picture);
    EXPECT_EQ (page->getInactivePicker().getWheelView().getInteractiveDeviceImage(), &picture);
    // The picture is local and the page outlives it, so the page has to let go of it first.
    page->setInteractiveDeviceImage (nullptr);
}

TEST_F (CoughSwearStyleTest, ViewportScrollsWhenNarrowAndIsCentredWhenWide)
{
    for (const auto scale : { 1.0f, 1.5f })
    {
        // The scale is set before setBounds because the layout takes its lengths from it.
        uiScale = scale;
        const auto content = scaledLength (908.0f);
        page->setBounds (0, 0, content - 100, 400);
        EXPECT_EQ (page->getViewport().getBounds(), juce::Rectangle<int> (0, 0, content - 100, 400)) << scale;
        EXPECT_TRUE (page->getViewport().getHorizontalScrollBar().isVisible()) << scale;

        page->setBounds (0, 0, content + 200, 400);
        // The 200 spare pixels are split evenly, which puts the viewport at x = 100 at either
        // scale.
        EXPECT_EQ (page->getViewport().getBounds(), juce::Rectangle<int> (100, 0, content, 400)) << scale;
        EXPECT_EQ (page->getViewportContent().getBounds().getWidth(), content);
        EXPECT_EQ (page->getActivePicker().getBounds(),
                   juce::Rectangle<int> (scaledLength (244.0f), scaledLength (44.0f), scaledLength (200.0f),
                                         scaledLength (229.0f)));
    }
}
