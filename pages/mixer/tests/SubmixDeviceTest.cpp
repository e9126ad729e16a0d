/*
 * Moves mixer strips in a page hosted beside a simulated device, and compares what the sliders
 * show, what the model holds and what the device received. A strip writes mix A to the mixer tree
 * and mix B to the submixer tree; the bridge listens to the model and sends level commands through
 * the device interface. Strips can still be busy after a slider has moved, so tests wait with
 * settleWorkers and, where changes may be pending, call flush before reading the results. SetUp
 * ends with an empty command log, and tests clear it again to isolate one action.
 */
#include "MixerTestSupport.h"

#include "ServicesHost.h"

#include "pages/mixer/ChannelSettings.h"
#include "pages/mixer/MixerLevel.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/control/ControlTables.h"
#include "device/control/ControlValueChangeListener.h"
#include "device/control/VirtualChannelStrip.h"
#include "device/control/VirtualMixer.h"
#include "device/control/tests/DeviceEventDelivery.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>
#include <thread>

// The input strips write their levels into the model; the bridge takes them to the simulated
// device through the real transport.
namespace
{
const auto& submixDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// One level as the device receives it. The low four bits of the opcode are the channel and 0x10
// marks mix B, so GAME, channel 4, is 0x04 in mix A and 0x14 in mix B.
struct LevelCommand
{
    int opcode;
    int level;
    bool operator== (const LevelCommand& other) const { return opcode == other.opcode && level == other.level; }
    friend std::ostream& operator<< (std::ostream& out, const LevelCommand& command)
    {
        return out << "0x" << std::hex << command.opcode << std::dec << "=" << command.level;
    }
};

class SubmixOnTheDevice : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        uiScale = 1.0f;
        setConnectedProduct (kelva::dice::kProductIdFull);
        device = RavixSim_plug (RavixSimModelFull);
        host.device = std::make_shared<DiceInterface>();
        host.device->setAlertHandler (
            [this] (const juce::String& title, const juce::String& message) { alerts.add (title + "|" + message); });
        host.device->attachDevice();
        // A failure here ends SetUp and skips the test body, but TearDown still runs; resetting
        // its empty pointers does nothing.
        ASSERT_TRUE (host.device->hasDevice());
        auto* deviceInterface = host.device.get();
        // The bridge gets a raw pointer and does not keep the interface alive, so the interface
        // has to exist until the bridge is gone.
        host.bridge = std::make_shared<ControlValueChangeListener> ([deviceInterface] { return deviceInterface; },
                                                                    root);
        host.bridge->setDeviceConnected (true);
        page = std::make_unique<ChannelSettings> (root);
        page->setSize (1800, 300);
        host.setSize (1800, 300);
        // The page joins the host once device and bridge are in place, because it reaches them
        // through its parent.
        host.addAndMakeVisible (*page);
        // Levels queued while the page was set up are sent now and then wiped from the log, so
        // they do not count as a test's own commands.
        flush();
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        // Users go before what they use: the page, then the bridge with its raw pointer, then the
        // interface.
        page.reset();
        host.bridge.reset();
        host.device.reset();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    void flush() { host.bridge->flushPendingChanges(); }

    // The bridge sends nothing after this.
    void silenceTheBridge()
    {
        host.bridge->setDeviceConnected (false);
        RavixSim_clearCommandLog (device);
    }

    SubmixSliders& strip (const char* key) { return *page->getChannelMixer().findStrip (key); }

    // Waits until no strip reports itself busy, then lets a short time pass. A timeout is a fatal
    // failure that returns from this helper only; the calling test carries on.
    void settleWorkers()
    {
        ASSERT_TRUE (eventually ([&] {
            return std::none_of (page->getChannelMixer().getStrips().begin(), page->getChannelMixer().getStrips().end(),
                                 [] (const auto& each) { return each->isBusy(); });
        }));
        settle (60);
    }

    // Keeps the order of the log, which some tests compare, and leaves out other categories and
    // payloads that are not a single byte.
    std::vector<LevelCommand> levelCommands()
    {
        std::vector<LevelCommand> levels;
        for (const auto& sent : vendorCommands (device))
            if (sent.category == 0x806 && sent.payload.size() == 1)
                levels.push_back ({ sent.opcode, sent.payload[0] });
        return levels;
    }

    int32_t level (uint32_t index) { return deviceState (device, RavixSimStateLevel, index); }

    // Each level the two mixes of the model take, as the level command that would carry it.
    struct ModelLevelChanges : juce::ValueTree::Listener
    {
        explicit ModelLevelChanges (juce::ValueTree modelRoot) : root (std::move (modelRoot))
        {
            root.addListener (this);
        }
        ~ModelLevelChanges() override { root.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
        {
            // Other trees give -1 and are ignored. For gameLevel in the submixer tree the opcode
            // is 4 | (1 << 4), which is 0x14. A level stored as text is converted to a number.
            const int mix = tree.hasType (Ids::mixerTree) ? 0 : tree.hasType (Ids::submixerTree) ? 1 : -1;
            const auto channel = ControlTables::levelChannel (property.toString().toRawUTF8());
            if (mix >= 0 && property.toString().contains ("Level") && channel >= 0 && channel <= 10)
                levels.push_back ({ channel | (mix << 4), (int) tree[property] });
        }

        juce::ValueTree root;
        std::vector<LevelCommand> levels;
    };

    juce::ValueTree root { ModelTree::rootType };
    int device = -1;
    ServicesHost host;
    std::unique_ptr<ChannelSettings> page;
};
} // namespace

TEST_F (SubmixOnTheDevice, AMixBMoveSendsItsLevelThenTheLinkedMixA)
{
    // The strip is linked from the start, so moving mix B to 50 % takes mix A along, and both
    // arrive as 127.
    strip ("GAME").getSlider (1).setValue (50, juce::sendNotificationSync);
    settleWorkers();
    const auto sent = levelCommands();
    const auto mixB = std::find (sent.begin(), sent.end(), LevelCommand { 0x14, 127 });
    // Fatal, because the search for mix A begins one entry further on. Starting there proves the
    // order, and it would step past the end if mix B had not been found.
    ASSERT_NE (mixB, sent.end());
    EXPECT_NE (std::find (mixB + 1, sent.end(), LevelCommand { 0x04, 127 }), sent.end());
    EXPECT_EQ (level (0x14), 127);
    EXPECT_EQ (level (0x04), 127);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (SubmixOnTheDevice, WithoutServicesOrWithoutADeviceNothingIsSent)
{
    silenceTheBridge();
    // The device is taken away in two ways: first the page has no parent to look in, then the host
    // has no interface. With the bridge silenced, a logged command could not have come from it.
    host.removeChildComponent (page.get());
    strip ("CHAT").getSlider (0).setValue (20, juce::sendNotificationSync);
    settleWorkers();
    EXPECT_TRUE (levelCommands().empty());
    // The model takes the level all the same: 20 % of 255 is 51.
    EXPECT_EQ (root.getChildWithName (Ids::mixerTree)["chatLevel"], juce::var (51));

    host.addAndMakeVisible (*page);
    // The bridge still has its raw pointer, so this copy keeps the interface alive while the
    // host's pointer is empty.
    const auto held = host.device;
    host.device.reset();
    strip ("CHAT").getSlider (0).setValue (30, juce::sendNotificationSync);
    settleWorkers();
    EXPECT_TRUE (levelCommands().empty());
    host.device = held;
}

TEST_F (SubmixOnTheDevice, AModelLevelOfALinkedStripBringsTheOtherMixThroughTheModel)
{
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    flush();
    RavixSim_clearCommandLog (device);
    root.getChildWithName (Ids::mixerTree).setProperty ("gameLevel", "128", nullptr);
    // At once (nothing of the message loop ran in between), each mix once, in either order.
    auto sent = levelCommands();
    std::sort (sent.begin(), sent.end(), [] (const auto& a, const auto& b) { return a.opcode < b.opcode; });
    // Mix A keeps the 128 written to it. Mix B follows through the strip's whole percent: 128 /
    // 2.55 is 50.2, taken as 50, and a strip's 50 % is 127. Comparing complete lists also rules
    // out a repeated command.
    EXPECT_EQ (sent, (std::vector<LevelCommand> { { 0x04, 128 }, { 0x14, 127 } }));
    EXPECT_EQ (root.getChildWithName (Ids::submixerTree)["gameLevel"], juce::var (127));
}

// A drag of six steps, plain and linked, on both models: the device gets one level command for
// each level the model took, and nothing more (no value twice, no unchanged partner).
TEST_F (SubmixOnTheDevice, ADragSendsOneCommandForEachChangeOfTheModel)
{
    struct Case
    {
        const char* what;
        bool linked;
        int mixA, mixB, moved, step;
    };
    // Levels are in percent, and moved is 0 for mix A or 1 for mix B. A linked drag aims at a
    // constant ratio, so 40/20 goes towards 46/23. With mix B already at 100 % the partner cannot
    // rise, and only mix A's changes may be sent.
    const Case cases[] {
        { "plain", false, 30, 60, 0, 1 },
        { "linked", true, 40, 20, 0, 1 },
        { "linked, Mix B held at 100 %", true, 60, 100, 0, 1 },
        { "linked, Mix B moved down", true, 50, 25, 1, -1 },
    };
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    flush();
    for (const auto productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        // This changes the product the program works with; the simulated device stays the
        // full-size one plugged in by SetUp.
        setConnectedProduct (productId);
        for (const auto& c : cases)
        {
            const auto what = juce::String (productId) + " " + c.what;
            auto& chat = strip ("CHAT");
            // Unlinked first, or setting one mix would drag the other away from its starting
            // level. The link is set last, and what it sends is flushed and cleared before
            // recording starts.
            chat.getLinkButton().setToggleState (false, juce::sendNotificationSync);
            chat.getSlider (0).setValue (c.mixA, juce::sendNotificationSync);
            settleWorkers();
            chat.getSlider (1).setValue (c.mixB, juce::sendNotificationSync);
            settleWorkers();
            chat.getLinkButton().setToggleState (c.linked, juce::sendNotificationSync);
            flush();
            RavixSim_clearCommandLog (device);

            ModelLevelChanges changes (root);
            auto& moved = chat.getSlider (c.moved);
            chat.sliderDragStarted (&moved);
            // The press lands where the thumb is.
            moved.setValue (moved.getValue(), juce::sendNotificationSync);
            const auto from = moved.getValue();
            for (int i = 1; i <= 6; ++i)
            {
                moved.setValue (from + i * c.step, juce::sendNotificationSync);
                settleWorkers();
            }
            settle (150); // a drag on the Mini lasts a while
            chat.sliderDragEnded (&moved);
            settle (60);
            flush();

            // One percent is more than two device levels, so six steps change the dragged mix at
            // least six times. Without this check an idle strip would compare two empty lists and
            // pass.
            EXPECT_GE (changes.levels.size(), 6u) << what;
            EXPECT_EQ (levelCommands(), changes.levels) << what;
            EXPECT_EQ (level (0x05), (int) root.getChildWithName (Ids::mixerTree)["chatLevel"]) << what;
            EXPECT_EQ (level (0x15), (int) root.getChildWithName (Ids::submixerTree)["chatLevel"]) << what;
        }
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

TEST_F (SubmixOnTheDevice, TheLinkReachesTheBridgeOnceSubmixModeIsOn)
{
    auto* bridgeStrip = host.bridge->getVirtualMixer().getStrip (4);
    ASSERT_NE (bridgeStrip, nullptr);
    EXPECT_FALSE (strip ("GAME").getValueListener().isLinkTargetBound());
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (strip ("GAME").getValueListener().isLinkTargetBound());
    EXPECT_TRUE (bridgeStrip->isLinked());
    strip ("GAME").getLinkButton().setToggleState (false, juce::sendNotificationSync);
    // The unlink may reach the bridge later, so it is awaited; strip 0 then shows that another
    // strip keeps its link.
    EXPECT_TRUE (eventually ([&] { return ! bridgeStrip->isLinked(); }));
    EXPECT_TRUE (host.bridge->getVirtualMixer().getStrip (0)->isLinked());
}

TEST_F (SubmixOnTheDevice, EndToEnd)
{
    page->getOutputsPanel().findSlider ("headphoneLevel")->getSlider().setValue (50, juce::sendNotificationSync);
    flush();
    EXPECT_EQ (level (8), 128);

    // Submix mode seeds Mix B from Mix A.
    root.getChildWithName (Ids::mixerTree).setProperty ("consoleLevel", "77", nullptr);
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    flush();
    // Channel 2 of mix B takes the 77 just given to mix A; channel 7, whose level this test has
    // not touched, arrives at 255.
    EXPECT_EQ (level (2 | 16), 77);
    EXPECT_EQ (level (7 | 16), 255);

    strip ("MIC").getSlider (0).setValue (80, juce::sendNotificationSync);
    settleWorkers();
    flush();
    EXPECT_EQ (level (0), 204);

    auto& bleep = page->getBleepPanel().findSlider ("bleepLevel")->getSlider();
    bleep.setValue (100, juce::sendNotificationSync);
    // Going to 100 first makes 58 a change whatever the slider held. Both moves share one flush,
    // and the device must end with the second.
    bleep.setValue (58, juce::sendNotificationSync);
    flush();
    EXPECT_EQ (deviceState (device, RavixSimStateEffectParameter,
                            (uint32_t) ControlTables::deviceParameterIndex ("BLEEP_LEVEL")),
               -15);
}

TEST_F (SubmixOnTheDevice, DestroyedWhileASendWaitsForADeviceThatDoesNotAnswer)
{
    RavixSim_injectFault (device, RavixSimFaultNoResponse, 0, 0x806, 0, -1);
    strip ("LINE IN").getSlider (0).setValue (10, juce::sendNotificationSync);
    // Waits until the command has reached the device, so the page is destroyed while the answer is
    // still outstanding.
    ASSERT_TRUE (eventually ([&] { return RavixSim_commandCount (device) > 0; }));
    page.reset();
    // Lets the device answer again before TearDown. The test passes by getting here without a
    // crash or a hang.
    RavixSim_clearFaults (device);
    SUCCEED();
}

// The first drag of a strip in submix mode: every Mix B level the device gets is one the Mix B
// slider showed, never the bridge's own Mix B of the moment.
TEST_F (SubmixOnTheDevice, AFirstDragInSubmixModeSendsNoTransientMixB)
{
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    flush();
    settleWorkers();
    RavixSim_clearCommandLog (device);

    auto& game = strip ("GAME");
    auto& mixA = game.getSlider (0);
    // Holds device bytes, not percent: the one before the drag, then one after each settled step.
    // A mix B level sent in between that the slider did not settle on fails the lookup below.
    std::set<int> shownMixB { MixerLevel::deviceByte (game.getSlider (1).getValue()) };
    game.sliderDragStarted (&mixA);
    for (const int percent : { 70, 60, 50, 40 })
    {
        mixA.setValue (percent, juce::sendNotificationSync);
        settleWorkers();
        shownMixB.insert (MixerLevel::deviceByte (game.getSlider (1).getValue()));
    }
    game.sliderDragEnded (&mixA);
    flush();
    int mixBCommands = 0;
    for (const auto& sent : levelCommands())
    {
        if (sent.opcode != 0x14)
            continue;
        ++mixBCommands;
        EXPECT_EQ (shownMixB.count (sent.level), 1u) << "Mix B " << sent.level << " was never shown";
    }
    // With no mix B command at all, the loop above would have checked nothing.
    EXPECT_GT (mixBCommands, 0);
    EXPECT_EQ (level (0x14), MixerLevel::deviceByte (game.getSlider (1).getValue()));
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// A linked strip moved until the other mix meets its limit (or a whole step): the sliders, the
// model and the device hold the same levels afterwards, on both models.
TEST_F (SubmixOnTheDevice, ALinkedStripAgreesWithTheModelAndTheDeviceAfterEveryMove)
{
    struct Case
    {
        int mixA, mixB, moved, to, expectedA, expectedB;
    };
    // A linked move scales the partner by the same factor and stops at 100. From 10 to 50 is five
    // times, so 90 would become 450 and is held; from 30 to 50 takes 10 to 16.67.
    const Case cases[] {
        { 10, 90, 0, 50, 50, 100 }, // Mix B held at 100 %
        { 90, 10, 1, 50, 100, 50 }, // Mix A held at 100 %
        { 90, 10, 0, 5, 5, 1 }, // Mix B 0.55 %, shown as 1
        { 30, 10, 0, 50, 50, 17 }, // Mix B 16.67 %, shown as 17
    };
    page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
    flush();
    for (const auto productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        setConnectedProduct (productId);
        for (const auto& c : cases)
        {
            auto& game = strip ("GAME");
            game.getLinkButton().setToggleState (false, juce::sendNotificationSync);
            game.getSlider (0).setValue (c.mixA, juce::sendNotificationSync);
            settleWorkers();
            game.getSlider (1).setValue (c.mixB, juce::sendNotificationSync);
            settleWorkers();
            game.getLinkButton().setToggleState (true, juce::sendNotificationSync);

            auto& moved = game.getSlider (c.moved);
            game.sliderDragStarted (&moved);
            moved.setValue (c.to, juce::sendNotificationSync);
            settleWorkers();
            settle (150); // the Mini's timer sends while the drag lasts
            game.sliderDragEnded (&moved);
            settle (60);
            flush();

            const auto what = juce::String (productId) + " " + juce::String (c.mixA) + "/" + juce::String (c.mixB)
                              + " moved " + juce::String (c.moved) + " to " + juce::String (c.to);
            EXPECT_EQ (game.getSlider (0).getValue(), c.expectedA) << what;
            EXPECT_EQ (game.getSlider (1).getValue(), c.expectedB) << what;
            // The expected byte comes from the whole percent on the slider, not from the exact
            // ratio: 17 % of 255 is 43.35, while 16.67 % would be about 42.5.
            const int modelA = MixerLevel::deviceByte (c.expectedA), modelB = MixerLevel::deviceByte (c.expectedB);
            EXPECT_EQ ((int) root.getChildWithName (Ids::mixerTree)["gameLevel"], modelA) << what;
            EXPECT_EQ ((int) root.getChildWithName (Ids::submixerTree)["gameLevel"], modelB) << what;
            EXPECT_EQ (level (0x04), modelA) << what;
            EXPECT_EQ (level (0x14), modelB) << what;
        }
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}

// MIXER in submix mode, the MIC strip linked and on fader 1: the device's mute 1 pressed and
// released, then its fader moved to 90. The full-size model keeps a muted strip silent and at 0 %
// and gives the moved level back at the unmute; the Mini mutes itself and shows the move.
TEST_F (SubmixOnTheDevice, AFaderMovedOnAMutedStripIsTheLevelOfItsUnmute)
{
    for (const auto productId : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        SCOPED_TRACE (productId);
        const bool fullSize = productId == kelva::dice::kProductIdFull;
        setConnectedProduct (productId);
        // The mixer and its strips take the product from the settings file's change message.
        UserSettings::get().sendSynchronousChangeMessage();
        auto& virtualMixer = host.bridge->getVirtualMixer();
        // If the mixer or its strip still had the previous product, the expectations below would
        // be checked against the wrong rules.
        ASSERT_TRUE (virtualMixer.isMini() != fullSize && virtualMixer.getStrip (0)->levels.isFullSize() == fullSize);
        auto mixer = root.getChildWithName (Ids::mixerTree);
        host.bridge->setFaderSourceLevelNames (ChannelSettings::getFaderSourceLevelNames());
        // MIC, CHAT, MUSIC and GAME on faders 1 to 4.
        for (int fader = 0; fader < 4; ++fader)
        {
            const auto element = "FaderMeter" + juce::String (fader);
            root.getOrCreateChildWithName (element, nullptr).setProperty (element + "listIndex", fader, nullptr);
        }
        root.getOrCreateChildWithName ("mute1", nullptr).setProperty ("mute1Function", "Mute All", nullptr);
        page->getSubmixToggle().setToggleState (true, juce::sendNotificationSync);
        mixer.setProperty ("micLevel", 200, nullptr);
        settleWorkers();
        flush();
        auto& mic = strip ("MIC");
        ASSERT_TRUE (mic.getLinkValue().getValue());
        DeviceEventDelivery delivery;
        // The fader is first brought to the model's 200, so the later 90 is a real movement. Each
        // device action is followed by a delivery that takes its event to the bridge.
        RavixSim_moveFader (device, 0, 200);
        delivery.deliver (*host.device, *host.bridge);
        // Press and release are delivered as two separate events. The mute is a toggle: the first
        // call of this lambda mutes and the second unmutes.
        const auto pressAndRelease = [&] {
            RavixSim_press (device, 4);
            delivery.deliver (*host.device, *host.bridge);
            RavixSim_release (device, 4);
            delivery.deliver (*host.device, *host.bridge);
            settleWorkers();
        };

        pressAndRelease();
        const int mutedLevel = fullSize ? 0 : 200;
        EXPECT_EQ ((int) mixer["micLevel"], mutedLevel);
        RavixSim_clearCommandLog (device);

        RavixSim_moveFader (device, 0, 90);
        delivery.deliver (*host.device, *host.bridge);
        settleWorkers();
        flush();
        if (fullSize)
        {
            EXPECT_EQ ((int) mixer["micLevel"], 0);
            EXPECT_EQ (mic.getSlider (0).getValue(), 0.0);
            EXPECT_EQ (mic.getSlider (1).getValue(), 0.0);
            // An empty log means the move was not sent even for a moment. The new level waits in
            // mute1prevLevel, and the unmute restores it.
            EXPECT_TRUE (levelCommands().empty());
            EXPECT_EQ (level (0x00), 0);
            EXPECT_EQ (level (0x10), 0);
            EXPECT_EQ ((int) root.getChildWithName ("mute1")["mute1prevLevel"], 90);
        }
        else
        {
            EXPECT_EQ ((int) mixer["micLevel"], 90);
            // 90 / 2.55 is 35.3, which the slider shows as 35.
            EXPECT_EQ (mic.getSlider (0).getValue(), 35.0);
        }

        pressAndRelease();
        flush();
        EXPECT_EQ ((int) mixer["micLevel"], 90);
        EXPECT_EQ (mic.getSlider (0).getValue(), 35.0);
        EXPECT_EQ (mic.getSlider (1).getValue(), 35.0);
        if (fullSize)
        {
            EXPECT_EQ (level (0x00), 90);
            // Mix A returns as the fader's exact 90, while mix B follows through the whole 35 %,
            // so its byte is worked out from that percent.
            EXPECT_EQ (level (0x10), MixerLevel::deviceByte (35.0));
        }
        // Leaves submix mode so that the next product switches it on afresh.
        page->getSubmixToggle().setToggleState (false, juce::sendNotificationSync);
    }
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
}
