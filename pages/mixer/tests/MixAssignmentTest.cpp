/*
 * Drives the mix assignment panel against a model tree built by hand and checks what it writes
 * there, in which order, and how its buttons, switches and pulse look afterwards. The fixture
 * fills the tree first and builds the panel on it; a write log on the same root records changes as
 * "tree.property=value" strings. Tests act through the panel's own widgets or through the tree,
 * then compare log, tree, widget state and the calls the owner received. Clicks arrive through the
 * message loop, so the loop has to run between a click and its checks.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/MixAssignment.h"

#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& mixAssignmentEnvironment = programEnvironment<LookTestEnvironment>();

using Writes = std::vector<std::string>;

// The order counts: expected write lists are built in it and compared with the log element by
// element, and the fixture picks the stream routes by even and odd index.
const char* const prefixes[] { "mic", "chat", "music", "game", "console", "lineIn", "system", "sample" };

// The eight headphones routes written into a tree, with one value each.
Writes headphoneRoutes (const char* tree, const std::vector<const char*>& values)
{
    // The caller passes eight values. A nullptr stands for a route that must not be written: {
    // nullptr, "0", ... } for mixerTree begins with "mixerTree.chatToHP=0".
    Writes writes;
    for (size_t i = 0; i < 8; ++i)
        if (values[i] != nullptr)
            writes.push_back (std::string (tree) + "." + prefixes[i] + "ToHP=" + values[i]);
    return writes;
}

// Joins partial lists in the order the writes are expected. The left side is taken by value, so a
// chain of + extends a copy and leaves its operands alone.
Writes operator+ (Writes a, const Writes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// The log is attached before the constructor's body runs, so writes made while setting up can
// already be in it; a test clears it right before the step it checks.
class MixAssignmentPanel : public ::testing::Test
{
protected:
    // Gives each output a recognisable pattern: headphones routes all "0", chat all "8192", stream
    // "8192" at even and "0" at odd indexes. A copy to the headphones then shows which output it
    // came from.
    MixAssignmentPanel()
    {
        // The scale is shared by the whole program, and the pixel positions in these tests hold
        // for a scale of 1.
        uiScale = 1.0f;
        auto mixer = childOf (root, Ids::mixerTree);
        for (size_t i = 0; i < 8; ++i)
        {
            const juce::String prefix (prefixes[i]);
            mixer.setProperty (prefix + "ToHP", "0", nullptr);
            mixer.setProperty (prefix + "ToChat", "8192", nullptr);
            mixer.setProperty (prefix + "ToStream", i % 2 == 0 ? "8192" : "0", nullptr);
        }
        // Line out and sampler get no mix here, so the panel also meets missing values when it is
        // built.
        auto mixes = childOf (root, Ids::mixRoutingTree);
        mixes.setProperty (Ids::headphone, 2, nullptr);
        mixes.setProperty (Ids::chat, 1, nullptr);
        mixes.setProperty (Ids::stream, 2, nullptr);
        // Must be on beforehand: setting a property to the value it already has announces nothing,
        // so a later switch to false would not be a change.
        childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
        panel = std::make_unique<MixAssignment> (owner, root);
        panel->setSize (270, 260);
    }

    // triggerClick only posts a message. The log is emptied first and the loop then runs, so
    // afterwards the log holds this click's writes alone.
    void clickAndWait (juce::Button& button)
    {
        log.writes.clear();
        button.triggerClick();
        settle (60);
    }

    TwoStateSwitch& headphonesSwitch() { return panel->getMixSwitch (0); }

    // Declared first and so destroyed last, after the log and the panel that were built on it.
    juce::ValueTree root { ModelTree::rootType };
    RecordingAssignmentOwner owner;
    std::unique_ptr<MixAssignment> panel;
    ModelWriteLog log { root };
};
} // namespace

// Follows the headphones through three clicks: leaving them saves their mix and routes, changing
// the monitored output only copies, and coming back restores what was saved.
TEST_F (MixAssignmentPanel, MonitoringSavesCopiesAndRestoresTheHeadphones)
{
    clickAndWait (panel->getMonitorButton (3));
    // The order is part of the check: the old mix 2 and the eight "0" routes are saved before the
    // monitored output changes and the chat output's routes and its mix 1 overwrite them.
    EXPECT_EQ (log.writes,
               Writes { "monitorTree.headphoneMix=2" }
                   + headphoneRoutes ("monitorTree", { "0", "0", "0", "0", "0", "0", "0", "0" })
                   + Writes { "monitorTree.monitoredOutput=3" }
                   + headphoneRoutes ("mixerTree", { "8192", "8192", "8192", "8192", "8192", "8192", "8192", "8192" })
                   + Writes { "mixRoutingTree.headphone=1" });
    EXPECT_FALSE (headphonesSwitch().isEnabled());
    EXPECT_EQ (owner.refreshed, std::vector<int> { 3 });
    EXPECT_EQ (panel->getPulsingMonitorButton(), &panel->getMonitorButton (3));

    // From one monitored output to another nothing is saved.
    clickAndWait (panel->getMonitorButton (1));
    // The headphones still hold chat's "8192" everywhere, so copying the stream routes changes
    // only the odd ones, to "0"; the even ones are already equal and leave no entry.
    EXPECT_EQ (log.writes,
               Writes { "monitorTree.monitoredOutput=1" }
                   + headphoneRoutes ("mixerTree", { nullptr, "0", nullptr, "0", nullptr, "0", nullptr, "0" })
                   + Writes { "mixRoutingTree.headphone=2" });
    // The button that pulsed until now must not stay half faded once another output is monitored.
    EXPECT_EQ (panel->getMonitorButton (3).getAlpha(), 1.0f);
    EXPECT_FALSE (headphonesSwitch().isEnabled());

    clickAndWait (panel->getMonitorButton (0));
    // The saved routes are all "0". The odd ones already are, so only the even ones show up, and
    // the saved mix 2 equals the current one, which is why the tree is read for it below.
    EXPECT_EQ (log.writes,
               Writes { "monitorTree.monitoredOutput=0" }
                   + headphoneRoutes ("mixerTree", { "0", nullptr, "0", nullptr, "0", nullptr, "0", nullptr }));
    EXPECT_EQ (childOf (root, Ids::mixRoutingTree)[Ids::headphone].toString(), "2");
    EXPECT_TRUE (headphonesSwitch().isEnabled());
    EXPECT_EQ (owner.refreshed, (std::vector<int> { 3, 1, 0 }));
    EXPECT_EQ (panel->getPulsingMonitorButton(), nullptr);
}

TEST_F (MixAssignmentPanel, ALabelClickSelectsItsMonitorOnce)
{
    SyntheticMouse mouse (*panel);
    auto& lineOut = panel->getOutputLabel (2);
    mouse.clickCentre (lineOut);
    EXPECT_TRUE (panel->getMonitorButton (2).getToggleState());
    EXPECT_EQ ((int) monitorTreeOf (root)[Ids::monitoredOutput], 2);
    EXPECT_EQ (owner.refreshed, std::vector<int> { 2 });

    // A second click on the output already monitored must neither write to the model nor call the
    // owner again.
    log.writes.clear();
    mouse.clickCentre (lineOut);
    EXPECT_TRUE (log.writes.empty());
    EXPECT_EQ (owner.refreshed, std::vector<int> { 2 });
}

TEST_F (MixAssignmentPanel, AMixSwitchWritesItsOutputAndTheHeadphonesOfAMonitoredOne)
{
    auto& lineOutSwitch = panel->getMixSwitch (2);
    // Switch state 1 stands for mix 1 and state 0 for mix 2. Setting state 1 first makes the click
    // always go to mix 2. The result turns true at the first write, so callers settle before
    // comparing the whole log.
    const auto switchToB = [&] {
        log.writes.clear();
        lineOutSwitch.setSwitchState (1, false);
        lineOutSwitch.triggerClick();
        return eventually ([&] { return ! log.writes.empty(); });
    };
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 2, nullptr);
    ASSERT_TRUE (switchToB());
    settle();
    EXPECT_EQ (log.writes, (Writes { "mixRoutingTree.lineout=2", "mixRoutingTree.headphone=2" }));

    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 3, nullptr);
    // Line out goes back to mix 1 so that the next click's 2 is a change again. With output 3
    // monitored, the headphones must stay out of the log.
    childOf (root, Ids::mixRoutingTree).setProperty (Ids::lineout, 1, nullptr);
    ASSERT_TRUE (switchToB());
    settle();
    EXPECT_EQ (log.writes, Writes { "mixRoutingTree.lineout=2" });

    // The headphones switch writes the saved mix as well.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    // Lets anything set off by the new monitored output finish before the log is cleared for the
    // click.
    settle();
    log.writes.clear();
    headphonesSwitch().setSwitchState (1, false);
    headphonesSwitch().triggerClick();
    ASSERT_TRUE (eventually ([&] { return log.writes.size() == 2; }));
    EXPECT_EQ (log.writes, (Writes { "mixRoutingTree.headphone=2", "monitorTree.headphoneMix=2" }));
}

TEST_F (MixAssignmentPanel, SwitchesFollowOnlyRealMixes)
{
    auto mixes = childOf (root, Ids::mixRoutingTree);
    EXPECT_EQ (panel->getMixSwitch (1).getSwitchState(), 0); // stream 2 at construction
    EXPECT_EQ (panel->getMixSwitch (2).getSwitchState(), 1); // line out missing
    // Each entry is property, row, new value and expected switch state. The entries build on each
    // other: after "2" the stream switch stays at 0 for 0, 3 and "x", while the headphones switch
    // stays at 1 for its stray values, so a stray value keeps the last state and does not pick a
    // fixed side.
    const std::tuple<const juce::Identifier&, int, juce::var, int> cases[] {
        { Ids::stream, 1, 1, 1 },    { Ids::stream, 1, "2", 0 },    { Ids::stream, 1, 0, 0 },
        { Ids::stream, 1, 3, 0 },    { Ids::stream, 1, "x", 0 },    { Ids::headphone, 0, 1, 1 },
        { Ids::headphone, 0, 0, 1 }, { Ids::headphone, 0, "3", 1 }, { Ids::sampler, 4, 2, 0 },
    };
    for (const auto& [property, row, value, state] : cases)
    {
        mixes.setProperty (property, value, nullptr);
        EXPECT_EQ (panel->getMixSwitch (row).getSwitchState(), state) << property.toString() << " " << value.toString();
    }

    // A stray value at construction shows Mix A.
    mixes.setProperty (Ids::chat, 3, nullptr);
    MixAssignment another (owner, root);
    EXPECT_EQ (another.getMixSwitch (3).getSwitchState(), 1);
}

// The mode is changed in the model, not by a click, and the results are checked without running
// the message loop, so the whole return has to happen inside setProperty.
TEST_F (MixAssignmentPanel, LeavingSubmixModeReturnsToTheHeadphones)
{
    clickAndWait (panel->getMonitorButton (3));
    childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, false, nullptr);
    EXPECT_EQ ((int) monitorTreeOf (root)[Ids::monitoredOutput], 0);
    EXPECT_TRUE (panel->getMonitorButton (0).getToggleState());
    EXPECT_EQ (childOf (root, Ids::mixRoutingTree)[Ids::headphone].toString(), "2");
    EXPECT_EQ (childOf (root, Ids::mixerTree)["chatToHP"].toString(), "0");
    EXPECT_TRUE (headphonesSwitch().isEnabled());
    EXPECT_EQ (owner.refreshed, (std::vector<int> { 3, 0 }));
}

TEST_F (MixAssignmentPanel, AMissingRouteIsCopiedAsRouted)
{
    childOf (root, Ids::mixerTree).removeProperty ("gameToChat", nullptr);
    clickAndWait (panel->getMonitorButton (3));
    // The other chat routes are the string "8192"; an int here shows that the value is the panel's
    // own default and was not copied from the tree.
    const auto copied = childOf (root, Ids::mixerTree)["gameToHP"];
    EXPECT_TRUE (copied.isInt());
    EXPECT_EQ ((int) copied, 8192);
}

// Opacity starts from 0.25 and moves by 0.025 a tick: tick 1 gives 0.275, tick 30 gives 0.25 + 30
// * 0.025 = 1, and tick 60 is back at 0.25.
TEST_F (MixAssignmentPanel, ThePulseRisesAndFallsOnlyOnTheMonitoredOutput)
{
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 2, nullptr);
    auto& lineOut = panel->getMonitorButton (2);
    // Counter from 0: 1 to 29 rise, 30 the top, 60 the bottom, 61 starts again.
    std::vector<float> opacities;
    // The steps are called directly and the message loop does not run meanwhile, so no timer tick
    // can slip in and shift the count.
    for (int tick = 1; tick <= 61; ++tick)
    {
        panel->update();
        opacities.push_back (lineOut.getAlpha());
    }
    const std::pair<int, float> expected[] { { 1, 0.275f }, { 2, 0.3f },    { 3, 0.325f }, { 29, 0.975f },
                                             { 30, 1.0f },  { 31, 0.975f }, { 60, 0.25f }, { 61, 0.25f } };
    for (const auto& [tick, opacity] : expected)
        EXPECT_NEAR (opacities[(size_t) tick - 1], opacity, 0.5f / 255.0f + 1e-4f)
            << tick; // alpha is kept in eight bits
    EXPECT_EQ (panel->getMonitorButton (0).getAlpha(), 1.0f);

    // One more step leaves the button partly faded, so the return to full opacity below has to
    // come from the end of monitoring.
    panel->update();
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    EXPECT_EQ (lineOut.getAlpha(), 1.0f);
}

TEST_F (MixAssignmentPanel, ThePulseRunsOnlyWhileItCanBeSeen)
{
    // The panel on a page of a window on the screen, as the mixer page holds it.
    juce::Component window, page;
    window.setSize (300, 300);
    page.setSize (300, 300);
    page.addAndMakeVisible (*panel);
    window.addAndMakeVisible (page);
    // A top-level component counts as showing in JUCE only once it has a native window, so without
    // this step no pulse could be expected.
    window.addToDesktop (0);
    window.setVisible (true);
    auto& lineOut = panel->getMonitorButton (2);
    // Compares the opacity before and after letting the loop run; here the panel's own timer has
    // to do the stepping.
    const auto pulses = [&] {
        const auto before = lineOut.getAlpha();
        settle (120);
        return lineOut.getAlpha() != before;
    };

    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 2, nullptr);
    EXPECT_TRUE (pulses()) << "shown and monitored";
    page.setVisible (false);
    EXPECT_FALSE (pulses()) << "another page is in front";
    page.setVisible (true);
    EXPECT_TRUE (pulses()) << "its page is back";
    window.setVisible (false);
    EXPECT_FALSE (pulses()) << "the window is hidden";
    window.setVisible (true);
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    EXPECT_FALSE (pulses()) << "the headphones do not pulse";
    // The page is local to this test while the panel belongs to the fixture, so the panel is taken
    // out before the page goes.
    page.removeChildComponent (panel.get());
}

TEST_F (MixAssignmentPanel, AHiddenSamplerRowIsNeitherPaintedNorPlaced)
{
    // An area inside the sampler row; one pixel in it near the given colour is enough to count the
    // row as painted.
    const juce::Rectangle<int> square { 16, 216, 34, 34 };
    const auto squareShown = [&] {
        return countPixels (render (*panel), square,
                            [] (juce::Colour c) { return closeTo (c, juce::Colour (0xff353937)); })
               > 0;
    };
    EXPECT_TRUE (squareShown());
    panel->setSamplerRowHidden (true);
    // Setting an unchanged size does not call resized(), so the panel goes to another size and
    // back to force two layouts with the row hidden.
    panel->setSize (270, 200);
    panel->setSize (270, 260);
    EXPECT_FALSE (squareShown());
    EXPECT_FALSE (panel->getOutputLabel (4).isVisible());
    EXPECT_FALSE (panel->getMixSwitch (4).isVisible());

    // Not placed: the layout leaves the hidden row where it was, the others move with the scale.
    const auto placed = panel->getMixSwitch (4).getBounds();
    {
        // Doubles the scale until the end of this block, and the panel's size with it, so that a
        // row which is laid out has to move.
        ScopedUiScale bigger (2.0f);
        panel->setSize (540, 520);
        EXPECT_EQ (panel->getMixSwitch (4).getBounds(), placed);
        EXPECT_EQ (panel->getMixSwitch (3).getY(), 356);
    }
    // It still follows the model.
    childOf (root, Ids::mixRoutingTree).setProperty (Ids::sampler, 2, nullptr);
    // Mix 2 is switch state 0; hiding the row must not cut it off from the model, or it would come
    // back showing an old mix.
    EXPECT_EQ (panel->getMixSwitch (4).getSwitchState(), 0);
    panel->setSamplerRowHidden (false);
    EXPECT_TRUE (squareShown());
}
