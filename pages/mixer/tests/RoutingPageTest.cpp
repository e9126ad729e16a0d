/*
 * Checks that the routing page and its value tree stay in step. Each test gets a fresh tree with a
 * page built on it, then either writes a model property and reads cells, tags and positions, or
 * toggles a cell and reads the tree. A headphones route can live in two places: the mixer tree,
 * and the monitor tree while another output is monitored. The interface scale and the connected
 * product outlive a test, so the fixture sets them around each one.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/RoutingConfig.h"

#include "device/control/tests/FixtureModel.h"
#include "lighting/tests/RecordingDeviceImage.h"
#include "device/transport/BusConfig.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TextFit.h"
#include "testing/Screenshot.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& routingPageEnvironment = programEnvironment<LookTestEnvironment>();

const juce::Colour mixATeal { 0xff59b1b6 }, mixBOrange { 0xffe07c24 };

class RoutingPage : public ::testing::Test
{
protected:
    // The page member is built before this runs, so a test that depends on the scale at
    // construction builds its own page afterwards.
    void SetUp() override { uiScale = 1.0f; }
    // The product outlives the fixture; a test that picked the Mini would otherwise leave the next
    // one without its sampler row.
    void TearDown() override { setConnectedProduct (0); }

    MixerSettings& page() { return config->getMixerSettings(); }
    RoutingTable& table() { return page().getRoutingTable(); }
    juce::ValueTree mixer() { return childOf (root, Ids::mixerTree); }

    // Takes the first direct child with that name. An unknown name is reported as a failure, and
    // the table is returned so that the reference stays valid and the test can go on.
    juce::Component& named (const juce::String& name)
    {
        for (auto* child : table().getChildren())
            if (child->getName() == name)
                return *child;
        ADD_FAILURE() << name.toStdString();
        return table();
    }

    // Every working cell's state against the rule: on exactly when the input is the mic.
    void expectDefaultCells()
    {
        for (const auto output : RoutingProperty::outputs())
            for (const auto input : RoutingProperty::inputs())
            {
                // getCell may give null for a pair. Such a pair is passed over, so this check
                // alone would not notice a missing cell.
                if (auto* cell = table().getCell (input, output))
                {
                    EXPECT_EQ (cell->getToggleState(), input == MixerInput::Mic) << cell->getName();
                }
            }
    }

    void expectDefaultRoutes()
    {
        // The 5 outputs and 8 inputs make 40 routes: 5 from the mic at 8192 and 35 at 0. The
        // totals catch an input or output list that came back short or empty, which the checks
        // inside the loops would pass.
        int routed = 0, notRouted = 0;
        for (const auto output : RoutingProperty::outputs())
        {
            for (const auto input : RoutingProperty::inputs())
            {
                const auto value = mixer()[RoutingProperty::name (input, output)].toString();
                EXPECT_EQ (value, input == MixerInput::Mic ? "8192" : "0") << (int) input << " " << (int) output;
                routed += value == "8192" ? 1 : 0;
                notRouted += value == "0" ? 1 : 0;
            }
        }
        EXPECT_EQ (routed, 5);
        EXPECT_EQ (notRouted, 35);
    }

    juce::ValueTree root { ModelTree::rootType };
    std::unique_ptr<RoutingConfig> config = std::make_unique<RoutingConfig> (root, nullptr);
};
} // namespace

TEST_F (RoutingPage, AnEmptyModelGetsTheTreesAndTheDefaultRouting)
{
    EXPECT_TRUE (root.getChildWithName (Ids::dspTree).isValid());
    EXPECT_TRUE (root.getChildWithName (Ids::submixerTree).getChildWithName (Ids::monitorTree).isValid());
    EXPECT_TRUE (root.getChildWithName (Ids::mixRoutingTree).isValid());
    EXPECT_EQ (mixer().getNumProperties(), 40);
    expectDefaultRoutes();
    expectDefaultCells();
}

TEST_F (RoutingPage, RefreshWritesTheDefaultsAgainAndKeepsFollowingTheModel)
{
    // Each route is first set to the opposite of its default, so a refresh that skipped even one
    // would leave a wrong value behind.
    for (const auto output : RoutingProperty::outputs())
        for (const auto input : RoutingProperty::inputs())
            mixer().setProperty (RoutingProperty::name (input, output), input == MixerInput::Mic ? "0" : "8192",
                                 nullptr);
    config->refreshRouting();
    expectDefaultRoutes();
    expectDefaultCells();

    mixer().setProperty ("gameToStream", "8192", nullptr);
    EXPECT_TRUE (table().getCell (MixerInput::Game, MixerOutput::Stream)->getToggleState());
}

TEST_F (RoutingPage, AModelRouteSetsItsCellWithoutWritingBack)
{
    ModelWriteLog log (root);
    // Each value differs from the default in the tree, since a ValueTree does not report an
    // unchanged property. Text and number forms of 8192 both switch a cell on, while 4096 leaves
    // it off.
    const std::tuple<const char*, MixerInput, MixerOutput, juce::var, bool> cases[] {
        { "gameToStream", MixerInput::Game, MixerOutput::Stream, "8192", true },
        { "lineInToSampler", MixerInput::LineIn, MixerOutput::Sampler, 8192, true },
        { "musicToSampler", MixerInput::Music, MixerOutput::Sampler, "8192", true },
        { "micToChat", MixerInput::Mic, MixerOutput::ChatMic, "0", false },
        { "consoleToLineOut", MixerInput::Console, MixerOutput::LineOut, "4096", false },
    };
    for (const auto& [property, input, output, value, on] : cases)
    {
        mixer().setProperty (property, value, nullptr);
        EXPECT_EQ (table().getCell (input, output)->getToggleState(), on) << property;
    }
    // One entry for each of the five writes; a cell that answered a model change by writing its
    // state back would add more.
    EXPECT_EQ (log.writes.size(), std::size (cases));
}

TEST_F (RoutingPage, ACellClickWritesTheRouteOrTheSavedHeadphonesRoute)
{
    auto* gameToChat = table().getCell (MixerInput::Game, MixerOutput::ChatMic);
    gameToChat->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (mixer()["gameToChat"].toString(), "8192");

    // From here a headphones cell edits the saved route in the monitor tree. The mixer tree's
    // chatToHP stays at 0, because during monitoring that tree carries the monitored output's
    // routes for the headphones.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 2, nullptr);
    EXPECT_TRUE (page().isMonitoring());
    auto* chatToHeadphones = table().getCell (MixerInput::Chat, MixerOutput::Headphones);
    chatToHeadphones->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (monitorTreeOf (root)["chatToHP"].toString(), "8192");
    EXPECT_EQ (mixer()["chatToHP"].toString(), "0");

    // Line out is monitored: its routes reach the headphones copy too.
    table().getCell (MixerInput::Music, MixerOutput::LineOut)->setToggleState (true, juce::sendNotification);
    EXPECT_EQ (mixer()["musicToLineOut"].toString(), "8192");
    EXPECT_EQ (mixer()["musicToHP"].toString(), "8192");
}

TEST_F (RoutingPage, WhileMonitoringTheHeadphonesCellsShowTheSavedRoutes)
{
    auto* micToHeadphones = table().getCell (MixerInput::Mic, MixerOutput::Headphones);
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 1, nullptr);
    // The cell now follows the monitor tree, so clearing the mixer tree's route leaves it on and
    // clearing the saved one turns it off.
    mixer().setProperty ("micToHP", "0", nullptr);
    EXPECT_TRUE (micToHeadphones->getToggleState());
    monitorTreeOf (root).setProperty ("micToHP", "0", nullptr);
    EXPECT_FALSE (micToHeadphones->getToggleState());

    EXPECT_TRUE (table().getMonitorButton (1).getToggleState());
    // Index 0 ends the monitoring: its button takes over from button 1, and the cell follows the
    // mixer tree again.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    EXPECT_TRUE (table().getMonitorButton (0).getToggleState());
    EXPECT_FALSE (table().getMonitorButton (1).getToggleState());
    mixer().setProperty ("micToHP", "8192", nullptr);
    EXPECT_TRUE (micToHeadphones->getToggleState());
}

TEST_F (RoutingPage, TheMixOfARowShowsInItsTagAndTicks)
{
    auto mixRouting = childOf (root, Ids::mixRoutingTree);
    struct Case
    {
        const juce::Identifier& property;
        MixerOutput output;
        juce::var value;
        const char* text;
        juce::Colour colour;
    };
    // A value that is no mix (0, 3, "x") leaves the tag as the last real mix set it.
    const Case cases[] {
        { Ids::stream, MixerOutput::Stream, 2, "B", mixBOrange },
        { Ids::stream, MixerOutput::Stream, 0, "B", mixBOrange },
        { Ids::stream, MixerOutput::Stream, "1", "A", mixATeal },
        { Ids::stream, MixerOutput::Stream, 3, "A", mixATeal },
        { Ids::stream, MixerOutput::Stream, "x", "A", mixATeal },
        { Ids::sampler, MixerOutput::Sampler, "2", "B", mixBOrange },
        { Ids::headphone, MixerOutput::Headphones, 2, "B", mixBOrange },
        { Ids::headphone, MixerOutput::Headphones, 3, "B", mixBOrange },
        { Ids::chat, MixerOutput::ChatMic, 1, "A", mixATeal },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.property.toString() + " " + c.value.toString());
        mixRouting.setProperty (c.property, c.value, nullptr);
        auto& icon = table().getSubmixIcon (c.output);
        EXPECT_EQ (icon.getText(), c.text);
        EXPECT_EQ (icon.getMixColour(), c.colour);
        for (const auto input : RoutingProperty::inputs())
        {
            if (auto* cell = table().getCell (input, c.output))
            {
                EXPECT_EQ (cell->findColour (juce::ToggleButton::tickColourId), c.colour);
            }
        }
    }
    // All eight cells, the disabled one included.
    EXPECT_EQ (named ("SamplesToSampler").findColour (juce::ToggleButton::tickColourId), mixBOrange);

    // While an output is monitored the headphones row keeps its mix.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 3, nullptr);
    // The loop left headphones at B. Outside monitoring a 1 selects A, so an unchanged B shows
    // that the write had no effect on the tag.
    mixRouting.setProperty (Ids::headphone, 1, nullptr);
    EXPECT_EQ (table().getSubmixIcon (MixerOutput::Headphones).getText(), "B");
}

TEST_F (RoutingPage, TheMiniHidesTheSamplerRow)
{
    const char* samplerRow[] { "samplerLabel", "samplerMixLabel", "MicToSampler", "SamplesToSampler" };
    // The product goes back and forth so that hiding and showing are both tested as changes. The
    // unlisted id 12345 gets the row, as the full-size product does.
    const std::pair<int, bool> cases[] { { kelva::dice::kProductIdMini, false },
                                         { kelva::dice::kProductIdFull, true },
                                         { kelva::dice::kProductIdMini, false },
                                         { 12345, true } };
    for (const auto& [productId, shown] : cases)
    {
        setConnectedProduct (productId);
        // Gives the message loop time to deliver a product change before visibility is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        for (const char* name : samplerRow)
            EXPECT_EQ (named (name).isVisible(), shown) << name << " " << productId;
    }
}

TEST_F (RoutingPage, SubmixModeMovesTheColumnsAndShowsTheMixes)
{
    config->setSize (1200, 400);
    struct Layout
    {
        int micCellX, micLabelX, streamLabelX, samplerLabelX, mixLabelX;
    };
    const auto layout = [this] {
        return Layout { table().getCell (MixerInput::Mic, MixerOutput::Stream)->getX(), named ("micLabel").getX(),
                        named ("streamLabel").getX(), named ("samplerLabel").getX(), named ("streamMixLabel").getX() };
    };
    const auto before = layout();
    EXPECT_EQ (before.micCellX, 147);
    EXPECT_EQ (before.streamLabelX, 37);
    EXPECT_EQ (before.samplerLabelX, 0);
    EXPECT_EQ (before.mixLabelX, 143);

    childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
    const auto after = layout();
    // The parts do not shift alike. The mic cell goes from 147 to 229, the stream label from 37 to
    // 69, and the sampler label from 0 to the same 69.
    EXPECT_EQ (after.micCellX - before.micCellX, 82);
    EXPECT_EQ (after.micLabelX - before.micLabelX, 82);
    EXPECT_EQ (after.streamLabelX - before.streamLabelX, 32);
    EXPECT_EQ (after.samplerLabelX, 69);
    EXPECT_EQ (after.mixLabelX, 175);
    EXPECT_EQ (table().getWidth(), 1105);
    for (int row = 0; row < RoutingTable::rowCount; ++row)
        EXPECT_TRUE (table().getMonitorButton (row).isVisible()) << row;

    childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, false, nullptr);
    EXPECT_EQ (table().getCell (MixerInput::Mic, MixerOutput::Stream)->getX(), 147);
    EXPECT_FALSE (table().getMonitorButton (0).isVisible());
}

TEST_F (RoutingPage, TheMonitoredRowIsFramed)
{
    config->setSize (1200, 400);
    childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
    // Inside the frame's left edge (x 36.5, one unit wide), beside each row and between rows.
    const auto edgeIsTeal = [this] (int y) {
        // Columns 36 and 37 are both sampled because an edge at x 36.5 can be spread over them by
        // antialiasing. The background has blue 3 above red and green at 50, so it fails both
        // limits. A colour like mixATeal, blended half and half with it, has blue 48 above red and
        // green near 113, so it passes.
        const auto image = render (table(), juce::Colour (0xff2d3230));
        return countPixels (image, { 36, y, 2, 1 },
                            [] (juce::Colour c) { return c.getBlue() > c.getRed() + 30 && c.getGreen() > 0x60; })
               > 0;
    };
    const std::pair<int, int> rows[] { { 1, 126 }, { 2, 162 }, { 3, 198 }, { 4, 250 } };
    for (const auto& [monitored, y] : rows)
    {
        monitorTreeOf (root).setProperty (Ids::monitoredOutput, monitored, nullptr);
        EXPECT_TRUE (edgeIsTeal (y)) << monitored;
        for (const auto& [other, otherY] : rows)
        {
            if (other != monitored)
            {
                EXPECT_FALSE (edgeIsTeal (otherY)) << monitored << " " << other;
            }
        }
    }
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    for (const auto& [other, y] : rows)
        EXPECT_FALSE (edgeIsTeal (y)) << other;
}

TEST_F (RoutingPage, TheShownPageClearsThePicturesSelection)
{
    RecordingDeviceImage picture;
    config->setInteractiveDeviceImage (&picture);
    config->setVisible (true);
    // The calls are compared in order, so the selection is cleared before the mask is shown;
    // hiding the page may add no third call.
    EXPECT_EQ (picture.calls, (juce::StringArray { "clearSelection", "showSelectionMask " }));
    config->setVisible (false);
    EXPECT_EQ (picture.calls.size(), 2);
    // The picture is local and is destroyed before the fixture's page, so the page has to let go
    // of its pointer first.
    config->setInteractiveDeviceImage (nullptr);
}

// The page a user first sees: drawn exactly as after submix mode was switched on and off
// again (no monitor button over the output labels, none below the Mini's table).
TEST_F (RoutingPage, TheFirstShowingIsLaidOutAsAfterASubmixToggle)
{
    for (const auto productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        setConnectedProduct (productId);
        juce::ValueTree model { ModelTree::rootType };
        // Built on a fresh tree after the product is set, so no earlier toggle or product change
        // has laid this page out.
        RoutingConfig shownFirst (model, nullptr);
        shownFirst.setBounds (0, 0, 1200, 400);
        shownFirst.setVisible (true);
        const auto first = render (shownFirst);
        writeScreenshot (first, "mixer",
                         productId == kelva::dice::kProductIdMini ? "routing_first_mini" : "routing_first_full");

        auto submixer = childOf (model, Ids::submixerTree);
        submixer.setProperty (Ids::submixMode, true, nullptr);
        submixer.setProperty (Ids::submixMode, false, nullptr);
        const auto toggled = render (shownFirst);
        // Counted rather than expected pixel by pixel, so a shifted layout gives one failure with
        // a total instead of thousands.
        int differing = 0;
        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                differing += pixelAt (first, x, y) != pixelAt (toggled, x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << productId;
        for (int row = 0; row < RoutingTable::rowCount; ++row)
            EXPECT_FALSE (shownFirst.getMixerSettings().getRoutingTable().getMonitorButton (row).isVisible())
                << productId << " row " << row;
    }
}

// Every text of the page grows with the interface scale when the window is maximised on a large
// screen after the page was built, in single-mix and in submix mode.
TEST_F (RoutingPage, EveryTextFollowsTheInterfaceScale)
{
    for (const bool submixes : { false, true })
    {
        SCOPED_TRACE (submixes ? "submixes" : "single mix");
        uiScale = 1.0f;
        config = std::make_unique<RoutingConfig> (root, nullptr);
        config->setSize (1600, 500);
        childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, submixes, nullptr);
        // setSize lays out only when the size changes, so this call makes sure the layout matches
        // the mode just set.
        config->resized();
        const auto problems = textsThatDoNotFollowTheScale (*config, 1.6f, [this] {
            // The scale has to change before the resize, because the layout runs inside setSize.
            // 1600 by 500 times 1.6 is 2560 by 800, so page and scale grow together.
            uiScale = 1.6f;
            config->setSize (2560, 800);
            config->resized();
        });
        uiScale = 1.0f;
        EXPECT_EQ (problems.joinIntoString ("\n"), "");
    }
}
