/*
 * Operates the fader lighting page as a user would and checks what arrives in a simulated device.
 * A control of the page writes properties of the shared model tree, the bridge turns them into
 * vendor commands, and the tests read the outcome back as device state or as a log of commands.
 * Delivery takes time, so state checks poll through deviceHolds() and command counts go through
 * sent(), which waits and then empties the log. A test therefore calls sent() once before the
 * action it wants to count.
 */
#include "ChannelStyleTestSupport.h"
#include "LightingBatchSupport.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/ScribblePicture.h"
#include "device/control/VendorCommand.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "lighting/ScribbleScreenRenderer.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

// The fader lighting page writes the model under a host standing where the main content does; the
// real bridge takes every change through the real transport into the simulated device.
namespace
{
const auto& channelStyleSimEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// Colour words of fader n (top, bottom) and mute n (active, inactive); light of mute n; the
// strip's colour word.
constexpr uint32_t faderTopWord (int n)
{
    // Fader 1 has its top colour in word 34 and its bottom colour in the next one, 35. The
    // argument counts from 0, as the FaderMeter trees do.
    return (uint32_t) (20 + 14 * n);
}
constexpr uint32_t muteActiveWord (int n)
{
    // The argument counts from 0 while the mute trees count from 1: mute2 is n = 1, with its
    // active colour in word 14 and its inactive colour in 15.
    return (uint32_t) (12 + 2 * n);
}
constexpr uint32_t muteLight (int n)
{
    return (uint32_t) (4 + 5 * n);
}
// Light values for the off styles DIMMED, COLOUR2 and DIMMEDCOLOUR2, in that order.
constexpr int32_t dimmedLight = 2, colour2Light = 0, dimmedColour2Light = 4;

class ChannelStyleSimTest : public LightingDeviceTest
{
protected:
    // The channel trees go into the model before the page is built on it. The log is cleared last,
    // so that commands caused by connecting and by building the page do not count in a test.
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        addChannelElements (*root);
        connectDevice (*root, 2900, 300);
        page = std::make_unique<ChannelStyle> (root, &recent, &predefined);
        page->setBounds (0, 0, 2900, 287);
        host->addAndMakeVisible (*page);
        settle (60);
        RavixSim_clearCommandLog (device);
    }

    // The page goes first, while the host it sits in and the model still exist. The picture files
    // it stored are deleted so that the next test does not find them.
    void TearDown() override
    {
        page.reset();
        disconnectDevice();
        for (int channel = 1; channel <= 4; ++channel)
            scribbleFile (channel).deleteFile();
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index)
    {
        int32_t value = 0;
        // The value -999 marks a failed read. Returning 0 instead would let a failed read pass for
        // colour2Light or for the display value 0x0000, which the tests expect.
        return RavixSim_readState (device, item, index, &value) == 0 ? value : -999;
    }

    bool deviceHolds (int item, uint32_t index, int32_t value)
    {
        return eventually ([&] { return state (item, index) == value; });
    }

    // What the device received since the last call.
    std::vector<TracedCommand> sent()
    {
        // Waits first, so that commands still on their way are counted with the action that caused
        // them and do not turn up in the next call.
        settle (40);
        auto commands = vendorCommands (device);
        RavixSim_clearCommandLog (device);
        return commands;
    }

    static int countOf (const std::vector<TracedCommand>& commands, VendorCommand category)
    {
        return (int) std::count_if (commands.begin(), commands.end(),
                                    [category] (const auto& c) { return c.category == (int32_t) category; });
    }

    juce::ValueTree tree (const juce::String& name) { return root->getChildWithName (name); }

    // The strip's picture as the simulated device holds it, in the bridge's bitmap layout.
    juce::MemoryBlock deviceBitmap (int strip)
    {
        // Packs eight rows into a byte, the top row in the lowest bit, and goes through the
        // columns of one band before the next. The 14 columns at either edge are left out. The
        // state index holds strip, row and column: for strip 0, band 2, bit 3 and column 20 the
        // row is 19 and the index 0x1314.
        juce::MemoryBlock bitmap;
        for (int band = 0; band < ScribblePicture::kHeight / 8; ++band)
            for (int column = 14; column <= ScribblePicture::kWidth - 15; ++column)
            {
                uint8_t byte = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (state (RavixSimStateScribblePixel, (uint32_t) (strip << 16 | (band * 8 + bit) << 8 | column))
                        == 1)
                        byte = (uint8_t) (byte | (1u << bit));
                bitmap.append (&byte, 1);
            }
        return bitmap;
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (lightingProfile());
    ColourPalette recent;
    ColourPalette predefined { juce::Array<juce::Colour> { juce::Colour (0xff00ffffu), juce::Colour (0xffff2800u) } };
    std::unique_ptr<ChannelStyle> page;
};

// Records the order of the writes to the mute trees.
struct WriteOrder : juce::ValueTree::Listener
{
    // Listening at the root is enough, as a ValueTree also reports changes in its children.
    // Setting a property to the value it already has is not reported, so the list holds real
    // changes only.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& changed) override
    {
        if (changed.toString().startsWith ("mute"))
            writes.add (changed.toString());
    }
    juce::StringArray writes;
};
} // namespace

TEST_F (ChannelStyleSimTest, TopTakingTheBottomColourSwapsThePairOnTheDevice)
{
    // Row 1 stands for FaderMeter1 but for mute2 and scribble2, as the fader trees count from 0
    // and the others from 1.
    chooseRow (page->getChannelList(), 1);
    pickColour (page->getTopPicker(), juce::Colour (0xff00ffffu));
    EXPECT_EQ (tree ("FaderMeter1")["FaderMeter1colour0"].toString(), "FF00FFFF");
    EXPECT_EQ (tree ("FaderMeter1")["FaderMeter1colour1"].toString(), "FFFF0000");
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, faderTopWord (1), 0x00FFFF));
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, faderTopWord (1) + 1, 0xFF0000));
}

TEST_F (ChannelStyleSimTest, MeterForAllFadersIsOneBatch)
{
    page->getFaderApplyToAll().setToggleState (true, juce::sendNotificationSync);
    // Empties the log of what switching apply to all sent, so that the four commands counted below
    // belong to the style alone.
    sent();
    chooseRow (page->getStyleList(), 1);
    const auto commands = sent();
    EXPECT_EQ (countOf (commands, VendorCommand::faderDisplay), 4);
    EXPECT_EQ ((int) commands.size(), 4) << "nothing but the four displays";
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (tree ("FaderMeter" + juce::String (i))["FaderMeter" + juce::String (i) + "Display"].toString(),
                   "METER");
        EXPECT_TRUE (deviceHolds (RavixSimStateFaderDisplay, (uint32_t) i, 0x0100)) << i;
    }
    EXPECT_TRUE (bridge->isSendingEnabled());

    // Showing another channel has to switch apply to all off.
    chooseRow (page->getChannelList(), 2);
    EXPECT_FALSE (page->getFaderApplyToAll().getToggleState());
}

TEST_F (ChannelStyleSimTest, MuteApplyToAllCopiesTheShownMuteInOneBatch)
{
    chooseRow (page->getChannelList(), 2); // mute3: DIMMEDCOLOUR2, FFFF0002 / FF00FF02
    sent();
    WriteOrder order;
    root->addListener (&order);
    page->getMuteApplyToAll().setToggleState (true, juce::sendNotificationSync);
    root->removeListener (&order);

    juce::StringArray expected;
    for (int i = 1; i <= 4; ++i)
        for (const auto* suffix : { "offStyle", "colour0", "colour1" })
            if (i != 3) // the shown mute already holds them
                expected.add ("mute" + juce::String (i) + suffix);
    // Nine writes, three for each of the other mutes, going up mute by mute with the style before
    // the two colours. A change of this order in the page fails here.
    EXPECT_EQ (order.writes, expected);

    const auto commands = sent();
    EXPECT_EQ (countOf (commands, VendorCommand::colours), 1);
    // The upper bound catches one command per mute; that the lights arrive at all is shown by the
    // state reads below.
    EXPECT_LE (countOf (commands, VendorCommand::lightStates), 1);
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_TRUE (deviceHolds (RavixSimStateColour, muteActiveWord (n), 0xFF0002)) << n;
        EXPECT_TRUE (deviceHolds (RavixSimStateColour, muteActiveWord (n) + 1, 0x00FF02)) << n;
        // The shown mute's own style was not written, so its light was not sent again.
        if (n != 2)
        {
            EXPECT_TRUE (deviceHolds (RavixSimStateLight, muteLight (n), dimmedColour2Light))
                << n << ": " << state (RavixSimStateLight, muteLight (n));
        }
    }
}

TEST_F (ChannelStyleSimTest, InactiveOptionsAndTheColourSwapReachTheDevice)
{
    chooseRow (page->getChannelList(), 1); // mute2: COLOUR2
    auto& inactive = page->getInactivePicker();
    chooseRow (page->getInactiveOptionList(), 0);
    EXPECT_FALSE (inactive.isEnabled());
    // While dimmed, the picker shows the active colour. The stored inactive colour stays untouched
    // in the model, which is why option 1 can bring FF00FF01 back below.
    EXPECT_EQ (inactive.getColour().getARGB(), 0xffff0001u);
    EXPECT_TRUE (deviceHolds (RavixSimStateLight, muteLight (1), dimmedLight));

    chooseRow (page->getInactiveOptionList(), 1);
    EXPECT_TRUE (inactive.isEnabled());
    EXPECT_EQ (inactive.getColour().getARGB(), 0xff00ff01u);
    EXPECT_TRUE (deviceHolds (RavixSimStateLight, muteLight (1), colour2Light));

    pickColour (page->getActivePicker(), juce::Colour (0xff00ff01u));
    EXPECT_EQ (inactive.getColour().getARGB(), 0xffff0001u) << "the swapped colour";
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, muteActiveWord (1), 0x00FF01));
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, muteActiveWord (1) + 1, 0xFF0001));
}

TEST_F (ChannelStyleSimTest, AProfileLoadHoldsApplyToAllUntilItEnds)
{
    sent();
    host->setProfileLoading (true);
    page->getFaderApplyToAll().setToggleState (true, juce::sendNotificationSync);
    // The model takes the shown fader's display at once, even during the load; only the sending is
    // held back.
    EXPECT_EQ (tree ("FaderMeter3")["FaderMeter3Display"].toString(), "TWO COLOR");
    EXPECT_TRUE (sent().empty());

    host->setProfileLoading (false);
    const auto commands = sent();
    // What was held comes out together, with the colours in a single command rather than one for
    // each fader.
    EXPECT_EQ (countOf (commands, VendorCommand::colours), 1);
    EXPECT_TRUE (deviceHolds (RavixSimStateFaderDisplay, 3, 0x0000));
}

TEST_F (ChannelStyleSimTest, EachStoreSendsTheStripThePictureOfItsFile)
{
    page->getDisplayNumberToggle().setToggleState (true, juce::sendNotificationSync);
    auto commands = sent();
    EXPECT_EQ (countOf (commands, VendorCommand::scribbleBitmap), 1);
    const auto first = ScribblePicture::loadBitmap ("scribble1.png");
    // Makes sure that the file was really read before its content is compared.
    ASSERT_EQ (first.getSize(), 1024u);
    EXPECT_TRUE (deviceBitmap (0) == first);

    page->getInvertDisplayToggle().setToggleState (true, juce::sendNotificationSync);
    commands = sent();
    EXPECT_EQ (countOf (commands, VendorCommand::scribbleBitmap), 1);
    const auto second = ScribblePicture::loadBitmap ("scribble1.png");
    // Shows that the toggle rewrote the file. Otherwise the comparison after it could pass with
    // the old picture still on the strip.
    EXPECT_FALSE (second == first);
    EXPECT_TRUE (deviceBitmap (0) == second);

    pickColour (page->getDisplayColourPicker(), juce::Colour (0xff336699u));
    commands = sent();
    EXPECT_EQ (countOf (commands, VendorCommand::scribbleBitmap), 0) << "a colour is no new picture";
    EXPECT_TRUE (deviceHolds (RavixSimStateColour, 0, 0x336699));
}

TEST_F (ChannelStyleSimTest, ChoosingAnIconKeepsTheChannelsOwnText)
{
    // On the screen, so that the TEXT list draws its rows as the user sees them.
    host->addToDesktop (0);
    host->setVisible (true);
    juce::Image square (juce::Image::ARGB, 64, 64, true);
    square.clear ({ 8, 8, 48, 48 }, juce::Colours::black);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (square, png);
    getIconsFolder().getChildFile ("square.png").replaceWithData (png.getData(), png.getDataSize());
    // Channel 1 holds a text no row of the list has.
    tree ("scribble1").setProperty ("scribble1string1", "MIC", nullptr);

    // Channel 2 gets a new text; then channel 1 is shown again.
    chooseRow (page->getChannelList(), 1);
    auto& texts = page->getTextList();
    // The new text becomes a row of the list and is chosen for channel 2, so on the way back to
    // channel 1 the list holds a selected row that is not channel 1's text.
    ASSERT_TRUE (texts.addItem ("HELLO"));
    texts.getList().selectItem (texts.getNumItems() - 1);
    texts.getList().sendSynchronousChangeMessage();
    settlePage();
    ASSERT_EQ (tree ("scribble2")["scribble2string1"].toString(), "HELLO");
    chooseRow (page->getChannelList(), 0);
    settle (200);

    SyntheticMouse mouse (*page);
    mouse.clickCentre (page->getIconPanel().getPreview());
    settlePage();
    ASSERT_NE (page->getIconDialog(), nullptr);
    auto& icons = page->getIconSelectorWindow().getIconList();
    icons.selectedIcon = "square.png";
    icons.sendSynchronousChangeMessage();
    ASSERT_TRUE (eventually ([&] { return page->getIconDialog() == nullptr; }));
    // Gives late callbacks of the list time to overwrite the text, which the checks below would
    // then catch.
    settle (200);

    auto scribble = tree ("scribble1");
    EXPECT_EQ (scribble["scribble1iconFile"].toString(), "square.png");
    EXPECT_EQ (scribble["scribble1string1"].toString(), "MIC");
    EXPECT_EQ (texts.getList().selectedText, "MIC");

    // Builds the picture the page should have stored, from the known text and the icon as the
    // preview shows it.
    ScribbleScreenRenderer::Screen screen;
    screen.showText = true;
    screen.text = "MIC";
    screen.showIcon = true;
    screen.icon = page->getIconPanel().getPreview().getImage();
    const auto expected = ScribbleScreenRenderer::render (screen);
    const auto stored = juce::ImageFileFormat::loadFrom (scribbleFile (1));
    ASSERT_TRUE (stored.isValid());
    // Compares the alpha of each pixel and ignores the colour values.
    int differing = 0;
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            differing += expected.getPixelAt (x, y).getAlpha() != stored.getPixelAt (x, y).getAlpha() ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the strip's picture shows MIC beside the icon";
    EXPECT_TRUE (eventually ([&] { return deviceBitmap (0) == ScribblePicture::loadBitmap ("scribble1.png"); }));
    host->removeFromDesktop();
}
