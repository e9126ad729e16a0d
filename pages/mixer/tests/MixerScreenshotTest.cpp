/*
 * Renders the mixer's routing page, mix assignment panel and channel page in several set-ups and
 * writes the images out for inspection by eye. Each picture starts from an empty model tree, on
 * which a page is built and properties are set before rendering. The connected product and the UI
 * scale are shared program state, so the fixture and the tests put them back. One expectation, on
 * a channel strip, is checked by machine.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/ChannelConfig.h"
#include "pages/mixer/MixAssignment.h"
#include "pages/mixer/RoutingConfig.h"

#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// Pictures for a person to look at, in test-output/mixer/.
namespace
{
const auto& mixerScreenshotEnvironment = programEnvironment<LookTestEnvironment>();

const juce::Colour tabBackground { 0xff252927 };

class MixerScreenshots : public ::testing::Test
{
protected:
    // Scale is set on the way in and the product cleared on the way out, because both outlast a
    // single test.
    void SetUp() override { uiScale = 1.0f; }
    void TearDown() override { setConnectedProduct (0); }
};
} // namespace

TEST_F (MixerScreenshots, RoutingPageInEachLayout)
{
    const struct
    {
        const char* name;
        int productId;
        bool submix;
    } layouts[] { { "routing-normal", kelva::dice::kProductIdFull, false },
                  { "routing-submix-lineout-monitored", kelva::dice::kProductIdFull, true },
                  { "routing-mini", kelva::dice::kProductIdMini, false } };
    for (const auto& layout : layouts)
    {
        // The product comes first, so the page below is built with it in place; a new tree per
        // pass keeps the submix settings out of the mini picture.
        setConnectedProduct (layout.productId);
        juce::ValueTree root { ModelTree::rootType };
        RoutingConfig config (root, nullptr);
        config.setSize (1240, 420);
        // Routes are held as decimal strings, "8192" for on and "0" for off; the null argument
        // means no undo manager records the change.
        childOf (root, Ids::mixerTree).setProperty ("musicToStream", "8192", nullptr);
        childOf (root, Ids::mixRoutingTree).setProperty (Ids::stream, 2, nullptr);
        childOf (root, Ids::mixRoutingTree).setProperty (Ids::lineout, 1, nullptr);
        if (layout.submix)
        {
            childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
            monitorTreeOf (root).setProperty (Ids::monitoredOutput, 2, nullptr);
        }
        writeMixerScreenshot (render (config, tabBackground), layout.name);
    }
}

TEST_F (MixerScreenshots, MixAssignmentPanel)
{
    juce::ValueTree root { ModelTree::rootType };
    childOf (root, Ids::mixRoutingTree).setProperty (Ids::stream, 2, nullptr);
    childOf (root, Ids::mixRoutingTree).setProperty (Ids::chat, 2, nullptr);
    childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
    RecordingAssignmentOwner owner;
    MixAssignment panel (owner, root);
    panel.setSize (270, 260);
    // Set once the panel exists, so the picture shows how it follows a change of monitored output;
    // settle gives it time before the render.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 3, nullptr);
    settle (200);
    writeMixerScreenshot (render (panel, tabBackground), "mix-assignment");
}

TEST_F (MixerScreenshots, MixerPageInBothModesAndScales)
{
    setConnectedProduct (kelva::dice::kProductIdFull);
    for (const float scale : { 1.0f, 1.5f })
    {
        for (const bool submix : { false, true })
        {
            uiScale = scale;
            auto root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
            ChannelConfig config (root);
            auto& page = config.getChannelSettings();
            childOf (*root, Ids::mixerTree).setProperty ("gameLevel", "128", nullptr);
            childOf (*root, Ids::mixerTree).setProperty ("chatLevel", "64", nullptr);
            if (submix)
            {
                childOf (*root, Ids::mixerTree).setProperty ("chatToLineOut", "0", nullptr);
                childOf (*root, Ids::mixerTree).setProperty ("musicToLineOut", "0", nullptr);
                childOf (*root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
                monitorTreeOf (*root).setProperty (Ids::monitoredOutput, 2, nullptr);
                // The index matches monitoredOutput above, so the strips show their Line Out
                // routes, where chat and music are "0".
                page.refreshRoutingToggles (2);
            }
            config.setSize (juce::roundToInt (1500 * scale), juce::roundToInt (340 * scale));
            // setSize calls resized() only when the size differs, so this call makes sure of a
            // layout after the model changes.
            config.resized();
            settle (100);
            const auto name = juce::String ("mixer-") + (submix ? "submix-lineout-monitored" : "single-mix") + "-x"
                              + juce::String (scale);
            writeMixerScreenshot (render (config, tabBackground), name);
            if (submix)
            {
                EXPECT_FALSE (page.getChannelMixer().findStrip ("CHAT")->isRouted());
            }
        }
    }
    // The last pass leaves 1.5 here and TearDown does not reset the scale.
    uiScale = 1.0f;
}
