/*
 * Runs the whole mixer page on a model tree and checks both directions: slider and button moves
 * reaching the model, and model changes reaching the widgets. The fixture owns the tree, and each
 * test builds its page after preparing the values the page should find. A strip's slider move goes
 * to that strip's worker, which finishes its job on the message thread, so tests either let the
 * loop run until the strips are idle or hold the thread on purpose to catch a job halfway.
 * Interface scale, connected product and user settings are shared by the program and are reset
 * around the tests.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/ChannelConfig.h"
#include "pages/mixer/ChannelSettings.h"

#include "core/UserSettings.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TextFit.h"
#include "testing/ValueBoxes.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
const auto& mixerPageEnvironment = programEnvironment<LookTestEnvironment>();

const char* const levelNames[] { "micLevel",     "chatLevel",   "musicLevel",  "gameLevel",
                                 "consoleLevel", "lineInLevel", "systemLevel", "sampleLevel" };

// The page can be made, replaced or destroyed in the middle of a test, while the model tree lasts
// for the whole test.
class MixerPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        setConnectedProduct (kelva::dice::kProductIdFull);
        // Without a stored value the bleep slider starts from its default, whatever an earlier
        // test saved.
        UserSettings::get().removeValue ("bleepLevel");
    }

    void TearDown() override
    {
        // The page goes first, so it does not live through the change of product.
        page.reset();
        setConnectedProduct (0);
    }

    // When a page already exists, the new one is built before the old one is destroyed, so for a
    // moment both are on the same tree.
    ChannelSettings& makePage()
    {
        page = std::make_unique<ChannelSettings> (root);
        page->setSize (1800, 300);
        page->setVisible (true);
        return *page;
    }

    juce::ValueTree tree (const juce::Identifier& name) { return childOf (root, name); }
    // The key may be a caption such as "GAME" or a level name such as "gameLevel". A page must
    // have been made before this or the next helper is used.
    SubmixSliders& strip (const char* key) { return *page->getChannelMixer().findStrip (key); }
    SettingsSlider* output (const char* name) { return page->getOutputsPanel().findSlider (name); }

    // The user moving a strip's slider; the strip's worker carries the move out.
    void move (const char* key, int mix, double percent)
    {
        strip (key).getSlider (mix).setValue (percent, juce::sendNotificationSync);
    }

    // Waits until no strip has a job, then runs the loop a little longer for messages still
    // queued. The ASSERT leaves only this helper when it fails, so the calling test goes on.
    void settleWorkers()
    {
        ASSERT_TRUE (eventually ([&] {
            return std::none_of (page->getChannelMixer().getStrips().begin(), page->getChannelMixer().getStrips().end(),
                                 [] (const auto& each) { return each->isBusy(); });
        }));
        settle (60);
    }

    juce::ValueTree root { ModelTree::rootType };
    std::unique_ptr<ChannelSettings> page;
};
} // namespace

// The headphones level is set to "128" before the page exists, so the "255" found afterwards shows
// that building the page resets levels which were already there.
TEST_F (MixerPage, StartsInSingleMixModeWithTheDefaults)
{
    tree (Ids::mixerTree).setProperty (Ids::headphoneLevel, "128", nullptr);
    auto& p = makePage();
    EXPECT_FALSE (p.isSubmixMode());
    EXPECT_FALSE (p.getSubmixToggle().getToggleState());
    EXPECT_FALSE (p.getMixAssignment().isVisible());
    EXPECT_FALSE (p.getViewButton (0).isVisible());
    for (const auto* name : levelNames)
        EXPECT_EQ (tree (Ids::mixerTree)[name].toString(), "255") << name;
    EXPECT_EQ (tree (Ids::mixerTree)[Ids::headphoneLevel].toString(), "255");
    EXPECT_EQ ((int) tree (Ids::mixRoutingTree)[Ids::headphone], 1);
    // Leaving submix mode, which the reset announces, gives every output Mix A.
    EXPECT_EQ (tree (Ids::mixRoutingTree)[Ids::stream].toString(), "1");
    EXPECT_TRUE ((bool) childOf (tree (Ids::submixerTree), Ids::linkingTree)["micLinked"]);
    EXPECT_EQ (strip ("MIC").getSlider (0).getValue(), 100.0);
    EXPECT_TRUE (strip ("MIC").getSlider (0).isVisible());
    EXPECT_FALSE (strip ("MIC").getSlider (1).isVisible());
    // Eight strips of 92 plus 4 each, with 32 in front and 2 taken off the end: 798.
    EXPECT_EQ (p.getChannelMixer().getRowWidth(), 32 + 8 * (92 + 4) - 2);
    // The bleep slider shows the stored setting's default, -15 dB.
    EXPECT_EQ (p.getBleepPanel().findSlider ("bleepLevel")->getSlider().getValue(), 58.0);
    EXPECT_FALSE (tree (Ids::dspTree).hasProperty (Ids::BLEEP_LEVEL));
}

TEST_F (MixerPage, ModelLevelsReachTheSliders)
{
    auto& p = makePage();
    // Strips and output sliders share one table. A level from submixerTree belongs to the strip's
    // second slider, and a name that no strip knows is looked up among the outputs.
    const struct
    {
        const char* tree;
        const char* name;
        juce::var value;
        double shown;
    } levels[] {
        { "mixerTree", "gameLevel", "128", 50.0 },
        { "submixerTree", "gameLevel", 255, 100.0 },
        { "mixerTree", "micLevel", 0, 0.0 },
        { "mixerTree", "headphoneLevel", "128", 50.0 },
        { "mixerTree", "mic2headphoneSubLevel", "64", 50.0 }, // never below 50 %
        { "mixerTree", "lineOutLevel", "204", 80.0 },
    };
    for (const auto& level : levels)
    {
        SCOPED_TRACE (level.name);
        tree (level.tree).setProperty (level.name, level.value, nullptr);
        const int mix = juce::String (level.tree) == "submixerTree" ? 1 : 0;
        auto* slider = p.getChannelMixer().findStrip (level.name) != nullptr
                           ? &p.getChannelMixer().findStrip (level.name)->getSlider (mix)
                           : &output (level.name)->getSlider();
        // Compares the displayed whole number, since 128 is 50.196 % of 255 and would not equal
        // 50.0 exactly.
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()).getIntValue(), (int) level.shown);
    }
}

TEST_F (MixerPage, SubmixModeSeedsMixBAndShowsTheAssignment)
{
    tree (Ids::mixerTree).setProperty ("gameLevel", "100", nullptr);
    auto& p = makePage();
    // Set a second time because building the page has put the level back to 255.
    tree (Ids::mixerTree).setProperty ("gameLevel", "100", nullptr);
    // With no Mix A level to copy, Mix B is expected to start at 128, as checked below.
    tree (Ids::mixerTree).removeProperty ("chatLevel", nullptr);
    tree (Ids::mixerTree).setProperty (Ids::mic2headphoneSubLevel, "204", nullptr);

    p.getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (p.isSubmixMode());
    EXPECT_TRUE ((bool) tree (Ids::submixerTree)[Ids::submixMode]);
    // Mix B starts as a copy of Mix A: 100 for the game, and 255 for the microphone, which was
    // left at its default.
    EXPECT_EQ (tree (Ids::submixerTree)["gameLevel"], juce::var (100));
    EXPECT_EQ (tree (Ids::submixerTree)["chatLevel"], juce::var (128));
    EXPECT_EQ (tree (Ids::submixerTree)["micLevel"], juce::var (255));
    EXPECT_EQ (tree (Ids::mixRoutingTree)[Ids::stream].toString(), "1");
    EXPECT_TRUE (p.getMixAssignment().isVisible());
    EXPECT_TRUE (p.getMixAssignment().getOutputLabel (4).isVisible());
    EXPECT_TRUE (p.getViewButton (0).isVisible() && p.getViewButton (1).getToggleState());
    EXPECT_TRUE (strip ("GAME").getSlider (1).isVisible());
    EXPECT_TRUE (strip ("GAME").getLinkButton().isVisible());
    EXPECT_EQ (p.getChannelMixer().getRowWidth(), 32 + 8 * (128 + 4) - 2);
    // While submixes are on, the mic monitor slider is hidden and its level raised to 255; the
    // user's 204 has to be kept for the way back.
    EXPECT_FALSE (output ("mic2headphoneSubLevel")->isVisible());
    EXPECT_EQ (tree (Ids::mixerTree)[Ids::mic2headphoneSubLevel].toString(), "255");

    // Off: every output takes Mix A, every strip undimmed, MIC MONITOR back where the user had it.
    strip ("CHAT").setRouted (false);
    tree (Ids::submixerTree).setProperty ("gameLevel", 40, nullptr);
    p.getSubmixToggle().setToggleState (false, juce::sendNotificationSync);
    for (const char* output : { "headphone", "stream", "lineout", "chat", "sampler" })
        EXPECT_EQ (tree (Ids::mixRoutingTree)[output].toString(), "1") << output;
    EXPECT_TRUE (strip ("CHAT").isRouted());
    EXPECT_EQ (tree (Ids::mixerTree)[Ids::mic2headphoneSubLevel].toString(), "204");
    EXPECT_EQ (output ("mic2headphoneSubLevel")->getSlider().getValue(), 80.0);
    EXPECT_TRUE (output ("mic2headphoneSubLevel")->isVisible());

    // On again: Mix B keeps its levels.
    p.getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    // Copying Mix A a second time would give 100 here; 40 shows that existing Mix B levels are not
    // overwritten.
    EXPECT_EQ (tree (Ids::submixerTree)["gameLevel"], juce::var (40));
}

// Switching submixes off normally brings back the earlier mic monitor level, here 204. A level
// written in the meantime is newer and must win. The mode is changed in the model, so the toggle
// has to follow it as well.
TEST_F (MixerPage, MicMonitorSetMeanwhileStays)
{
    auto& p = makePage();
    tree (Ids::mixerTree).setProperty (Ids::mic2headphoneSubLevel, "204", nullptr);
    tree (Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
    EXPECT_TRUE (p.isSubmixMode());
    EXPECT_TRUE (p.getSubmixToggle().getToggleState());
    // A device fader assigned to the mic monitor.
    tree (Ids::mixerTree).setProperty (Ids::mic2headphoneSubLevel, "150", nullptr);
    tree (Ids::submixerTree).setProperty (Ids::submixMode, false, nullptr);
    EXPECT_EQ (tree (Ids::mixerTree)[Ids::mic2headphoneSubLevel].toString(), "150");
}

TEST_F (MixerPage, TheMiniHidesTheSamplerRow)
{
    // Replaces the full model that SetUp connected, before the page is built.
    setConnectedProduct (kelva::dice::kProductIdMini);
    auto& p = makePage();
    p.setSubmixMode (true);
    EXPECT_FALSE (p.getMixAssignment().getOutputLabel (4).isVisible());
    EXPECT_FALSE (p.getMixAssignment().getMixSwitch (4).isVisible());
    EXPECT_FALSE (p.getMixAssignment().getMonitorButton (4).isVisible());
}

TEST_F (MixerPage, ViewButtons)
{
    auto& p = makePage();
    p.setSubmixMode (true);
    auto& a = p.getViewButton (0);
    auto& b = p.getViewButton (1);

    // Hiding B leaves only A; hiding A then is refused and "A" stays on.
    b.setToggleState (false, juce::sendNotificationSync);
    // Mix A is now the only mix in view, which is the starting point for the refusal checked next.
    EXPECT_FALSE (strip ("MIC").getSlider (1).isVisible());
    a.setToggleState (false, juce::sendNotificationSync);
    EXPECT_TRUE (a.getToggleState());
    EXPECT_TRUE (strip ("MIC").getSlider (0).isVisible());

    // Hands the page a mouse-up that names the button as its source, without moving the real
    // pointer.
    const auto rightClickOn = [&] (juce::Component& button, juce::ModifierKeys mods) {
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &button, &button, juce::Time::getCurrentTime(), {},
                                      juce::Time::getCurrentTime(), 1, false);
        p.mouseUp (event);
    };
    // With shift held, a right click must change nothing: Mix A stays in view. The plain right
    // click after it leaves only the clicked mix visible, and both toggles have to agree with
    // that.
    rightClickOn (b, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (strip ("MIC").getSlider (0).isVisible());
    rightClickOn (b, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (strip ("MIC").getSlider (0).isVisible());
    EXPECT_TRUE (strip ("SAMPLES").getSlider (1).isVisible());
    EXPECT_FALSE (a.getToggleState());
    EXPECT_TRUE (b.getToggleState());
}

TEST_F (MixerPage, OutputAndBleepSlidersWriteTheModel)
{
    auto& p = makePage();
    // Percent becomes a string from 0 to 255: 50 % is 127.5 and is stored as "128", 1 % is 2.55
    // and is stored as "3". The headphones come last again, which leaves them at 1 % for the check
    // after the loop.
    const struct
    {
        const char* name;
        double percent;
        const char* stored;
    } moves[] { { "headphoneLevel", 50.0, "128" },
                { "lineOutLevel", 100.0, "255" },
                { "mic2headphoneSubLevel", 80.0, "204" },
                { "headphoneLevel", 1.0, "3" } };
    for (const auto& move : moves)
    {
        output (move.name)->getSlider().setValue (move.percent, juce::sendNotificationSync);
        EXPECT_EQ (tree (Ids::mixerTree)[move.name].toString(), move.stored) << move.name;
    }
    // Both headphones sliders follow.
    EXPECT_EQ (p.getOutputsPanel().getAdvancedSliders()[1]->getSlider().getValue(), 1.0);

    auto& bleep = p.getBleepPanel().findSlider ("bleepLevel")->getSlider();
    bleep.setValue (100.0, juce::sendNotificationSync);
    // The fallback 99 is no possible bleep level, so a setting that was never saved fails the
    // check.
    EXPECT_EQ (UserSettings::get().getIntValue ("bleepLevel", 99), 0);
    EXPECT_EQ (tree (Ids::dspTree)[Ids::BLEEP_LEVEL].toString(), "0");
    bleep.setValue (58.0, juce::sendNotificationSync);
    EXPECT_EQ (tree (Ids::dspTree)[Ids::BLEEP_LEVEL].toString(), "-15");
}

// Output 2 is line out. A route of "0" dims the strip, while "8192" and a missing route both count
// as routed.
TEST_F (MixerPage, UnroutedStripsDimInSubmixMode)
{
    auto& p = makePage();
    auto mixer = tree (Ids::mixerTree);
    mixer.setProperty ("chatToLineOut", "0", nullptr);
    mixer.setProperty ("musicToLineOut", "8192", nullptr);
    mixer.removeProperty ("gameToLineOut", nullptr);
    p.refreshRoutingToggles (2);
    EXPECT_TRUE (strip ("CHAT").isRouted()); // single-mix mode never dims

    p.setSubmixMode (true);
    p.refreshRoutingToggles (2);
    EXPECT_FALSE (strip ("CHAT").isRouted());
    EXPECT_FALSE (strip ("CHAT").getInputLabel().isEnabled());
    EXPECT_EQ (strip ("CHAT").getSlider (1).findColour (juce::Slider::thumbColourId), juce::Colour (0xff955218));
    EXPECT_EQ (strip ("CHAT").getSlider (0).findColour (juce::Slider::trackColourId), juce::Colour (0xff3b7679));
    EXPECT_TRUE (strip ("MUSIC").isRouted());
    EXPECT_TRUE (strip ("GAME").isRouted());

    // The mix assignment panel asks for its monitored output.
    monitorTreeOf (root).setProperty (Ids::monitoredOutput, 0, nullptr);
    // CHAT was unrouted for line out only, so asking for the headphones has to undim it.
    p.refreshRoutingToggles (0);
    EXPECT_TRUE (strip ("CHAT").isRouted());
}

// Listeners see the writes one by one, so this checks their order: levels, then the end of submix
// mode, then the outputs, then the links.
TEST_F (MixerPage, RefreshMixerStateWritesLevelsRoutingAndLinksInOrder)
{
    auto& p = makePage();
    tree (Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
    // Level and link are moved off their defaults so that the reset changes them and both appear
    // in the log.
    tree (Ids::mixerTree).setProperty ("gameLevel", "3", nullptr);
    childOf (tree (Ids::submixerTree), Ids::linkingTree).setProperty ("gameLinked", false, nullptr);
    ModelWriteLog log (root);
    p.refreshMixerState();
    const auto& writes = log.writes;
    // Gives the log's size when the write is missing, which the ASSERT below uses to notice that
    // submix mode was never left.
    const auto first = [&] (const std::string& write) {
        return std::find (writes.begin(), writes.end(), write) - writes.begin();
    };
    // Position of the last match, or -1 when there is none, so a missing write fails the "greater
    // than" checks.
    const auto last = [&] (const std::string& write) {
        return writes.rend() - std::find (writes.rbegin(), writes.rend(), write) - 1;
    };
    const auto levelsDone = first ("submixerTree.submixMode=0");
    ASSERT_LT (levelsDone, (long) writes.size());
    EXPECT_LT (first ("mixerTree.gameLevel=255"), levelsDone);
    // Each of the four outputs is announced after the levels, changed or not; then the links.
    for (const char* output : { "headphone", "lineout", "chat", "sampler" })
        EXPECT_GT (last (std::string ("mixRoutingTree.") + output + "=1"), levelsDone) << output;
    EXPECT_GT (first ("linkingTree.gameLinked=1"), last ("mixRoutingTree.sampler=1"));
    EXPECT_FALSE (p.isSubmixMode());
    EXPECT_FALSE (p.getSubmixToggle().getToggleState());
}

TEST_F (MixerPage, LinkedStripsKeepTheirRatio)
{
    makePage();
    page->setSubmixMode (true);
    auto& game = strip ("GAME");
    auto linking = childOf (tree (Ids::submixerTree), Ids::linkingTree);

    // The ratio is A / (B + 0.001), held to 0.01 to 100. For 50 and 0 that is 50000, cut to 100;
    // for 0 and 50 it is raised to 0.01. Equal levels must give exactly 1, since 30 / 30.001 would
    // miss by more than the tolerance.
    const struct
    {
        double a, b, ratio;
    } links[] { { 80, 40, 80 / 40.001 }, { 50, 0, 100.0 }, { 0, 50, 0.01 }, { 30, 30, 1.0 } };
    for (const auto& link : links)
    {
        SCOPED_TRACE (link.a);
        // The ratio is taken at the moment of linking, so the strip is unlinked first and both
        // sliders are placed without notification, which keeps them from pulling each other along.
        game.getLinkButton().setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE ((bool) linking["gameLinked"]);
        game.getSlider (0).setValue (link.a, juce::dontSendNotification);
        game.getSlider (1).setValue (link.b, juce::dontSendNotification);
        settle (20);
        game.getLinkButton().setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE ((bool) linking["gameLinked"]);
        EXPECT_NEAR ((double) linking["gameRatio"], link.ratio, 1e-9);
        EXPECT_NEAR ((double) game.getRatioValue().getValue(), link.ratio, 1e-9);
    }

    game.getLinkButton().setToggleState (false, juce::sendNotificationSync);
    game.getSlider (0).setValue (80, juce::dontSendNotification);
    game.getSlider (1).setValue (40, juce::dontSendNotification);
    settle (20);
    game.getLinkButton().setToggleState (true, juce::sendNotificationSync);
    // With 80 and 40 linked the ratio is 1.99995. A at 60 puts B at 60 / 1.99995, shown as 30; B
    // at 45 puts A at 89.998, shown as 90; B at 60 would need 119.997, so A stops at 100.
    const struct
    {
        int mix;
        double moved, other;
    } moves[] { { 0, 60, 30 }, { 1, 45, 90 }, { 1, 60, 100 } };
    for (const auto& m : moves)
    {
        SCOPED_TRACE (m.moved);
        move ("GAME", m.mix, m.moved);
        EXPECT_TRUE (eventually ([&] { return game.getSlider (1 - m.mix).getValue() == m.other; }))
            << game.getSlider (1 - m.mix).getValue();
        // A strip ignores model levels while its job runs, so each move has to finish before the
        // next one starts.
        settleWorkers();
    }
    // A ended at 100 %, stored as 254 and not 255, and B at 60 %, which is 60 * 2.55 = 153.
    EXPECT_EQ (tree (Ids::mixerTree)["gameLevel"], juce::var (254));
    EXPECT_EQ (tree (Ids::submixerTree)["gameLevel"], juce::var (153));

    // Not-a-number levels and ratios are put back in range.
    game.getRatioValue() = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (game.getValueListener().clampLevel (std::nan ("")), 0.0);
    EXPECT_EQ ((double) game.getRatioValue().getValue(), 1.0);
}

TEST_F (MixerPage, MovesWaitingForTheWorkerReplaceEachOther)
{
    makePage();
    ModelWriteLog log (root);
    // The message thread is not pumped while the moves come: the worker holds one of them
    // (the first it woke up to; a busy machine may wake it late), the slot keeps only the last.
    for (double percent : { 10.0, 20.0, 30.0, 40.0 })
        move ("MUSIC", 0, percent);
    settleWorkers();
    const auto& writes = log.writes;
    // rfind from position 0 matches only at the start of the string, so this counts the writes of
    // that level whatever their value.
    const auto levelWrites = std::count_if (writes.begin(), writes.end(), [] (const std::string& write) {
        return write.rfind ("mixerTree.musicLevel=", 0) == 0;
    });
    EXPECT_LE (levelWrites, 2);
    // The last move must arrive, and only once: 40 % is 40 * 2.55 = 102.
    EXPECT_EQ (std::count (writes.begin(), writes.end(), "mixerTree.musicLevel=102"), 1);
    EXPECT_EQ (tree (Ids::mixerTree)["musicLevel"], juce::var (102));
    EXPECT_EQ (strip ("MUSIC").getSlider (0).getValue(), 40.0);
}

TEST_F (MixerPage, AModelLevelArrivingWhileTheJobRunsIsIgnored)
{
    makePage();
    move ("SYSTEM", 0, 70);
    // The worker now waits for the message thread, which this test holds.
    while (! strip ("SYSTEM").isBusy())
        std::this_thread::yield();
    tree (Ids::mixerTree).setProperty ("systemLevel", "0", nullptr);
    EXPECT_EQ (strip ("SYSTEM").getSlider (0).getValue(), 70.0);
    settleWorkers();
    // The finished job writes its own 70 % as 178, replacing the "0" that came in while it ran.
    EXPECT_EQ (tree (Ids::mixerTree)["systemLevel"], juce::var (178));
}

// The destructor runs on the very thread the workers are waiting for, so it must be able to end
// them without that thread answering, or this test would hang.
TEST_F (MixerPage, DestroyedWhileEveryWorkerWaitsForTheMessageThread)
{
    makePage();
    for (const auto& each : page->getChannelMixer().getStrips())
        each->getSlider (0).setValue (33, juce::sendNotificationSync);
    for (const auto& each : page->getChannelMixer().getStrips())
        while (! each->isBusy())
            std::this_thread::yield();
    // Attached only after all workers are waiting, so an entry could only come from a job that
    // outlived its page; settling gives such a job the time to show itself.
    ModelWriteLog log (root);
    page.reset();
    settle (100);
    EXPECT_TRUE (log.writes.empty());
}

TEST_F (MixerPage, TheContainerCentresThePage)
{
    // Copying a ValueTree shares its node, so the container works on the same model as the
    // fixture.
    auto model = std::make_shared<juce::ValueTree> (root);
    ChannelConfig config (model);
    config.setSize (1200, 400);
    auto& p = config.getChannelSettings();
    // Integer division makes 287 / 2 equal 143, so the page starts at y 57 and is 343 high, with
    // 32 kept free on either side.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (32, 400 / 2 - 287 / 2, 1200 - 64, 400 - (200 - 143)));
    EXPECT_LE (p.getViewport().getWidth(), p.getWidth());
}

// A value box costs a label and its font and colours: the strips' and the outputs' sliders make
// none when the page is laid out again at the same size or destroyed, and one for each change of
// a Mix A slider's look when Submixes are switched on and off.
TEST_F (MixerPage, ValueBoxesAreMadeOnlyForANewLook)
{
    auto& p = makePage();
    ValueBoxCounters counters (p);
    const int before = counters.made();
    const int strips = (int) p.getChannelMixer().getStrips().size();
    ASSERT_GE (counters.sliders(), 2 * strips);
    // Called directly, because setting the same size again would not lay the page out.
    p.resized();
    EXPECT_EQ (counters.made(), before);

    p.getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    p.getSubmixToggle().setToggleState (false, juce::sendNotificationSync);
    // Two switches, each changing the look of one Mix A slider per strip; the Mix B sliders must
    // add nothing.
    EXPECT_EQ (counters.made(), before + 2 * strips);

    page.reset();
    EXPECT_EQ (counters.made(), before + 2 * strips);
}

TEST_F (MixerPage, SwitchingToItsTabMakesNoValueBox)
{
    auto& p = makePage();
    EXPECT_EQ (valueBoxesMadeByTabSwitches (p), 0);
    p.getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (valueBoxesMadeByTabSwitches (p), 0);
}

// Every text of the page grows with the interface scale when the window is maximised on a large
// screen after the page was built, in single-mix and in submix mode.
TEST_F (MixerPage, EveryTextFollowsTheInterfaceScale)
{
    for (const bool submixes : { false, true })
    {
        SCOPED_TRACE (submixes ? "submixes" : "single mix");
        // The page has to be built at scale 1 in both rounds, so that a text which keeps its first
        // size is found.
        uiScale = 1.0f;
        auto& p = makePage();
        p.getSubmixToggle().setToggleState (submixes, juce::sendNotificationSync);
        p.resized();
        const auto problems = textsThatDoNotFollowTheScale (p, 1.6f, [&p] {
            // The scale is raised before the size, so that the layout caused by setSize already
            // uses it; 2880 by 480 is the page's 1800 by 300 times 1.6.
            uiScale = 1.6f;
            p.setSize (2880, 480);
            p.resized();
        });
        // Put back before the check, so that the shared scale is normal again whatever the result.
        uiScale = 1.0f;
        EXPECT_EQ (problems.joinIntoString ("\n"), "");
    }
}
