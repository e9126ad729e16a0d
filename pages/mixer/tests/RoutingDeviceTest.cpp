/*
 * Follows a routing change from the page or the panel, through the model and the bridge, into the
 * simulated device, and reads the result back from the device's routing cells. The fixture joins
 * all of these on one model tree. Tests flush the bridge between an action and the device reads
 * that judge it; command() and clickMonitor() do that themselves. Much of the checking is on the
 * headphones, which take on the monitored output's routes and get their own back when monitoring
 * ends.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/MixAssignment.h"
#include "pages/mixer/RoutingConfig.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/tests/FixtureModel.h"
#include "device/control/tests/SimulatedDeviceSession.h"
#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimDeviceState.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"

// The routing page and the mix assignment panel write the model only; the real bridge takes
// each change through the real transport into the simulated device.
namespace
{
const auto& routingDeviceEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

// The device's routing rows of each input by `MixerInput` (two per input, left and right) and
// its column of each output by `MixerOutput`.
constexpr int deviceRows[] { 2, 4, 8, 10, 6, 12, 16, 14 };
// Indexed by the enum's value, so -1 holds the place of an output with no column and keeps later
// entries in step; route() needs a real column.
constexpr int deviceColumns[] { 2, 4, 0, -1, 6, 8 };

class RoutingOnTheDevice : public SimulatedDeviceSession
{
protected:
    // The base set-up comes first because the device and the bridge rely on its session. The page
    // and the panel are built on the seeded model, then the flush sends what is waiting and the
    // log is cleared, so that a test begins with no commands logged.
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        uiScale = 1.0f;
        setConnectedProduct (kelva::dice::kProductIdFull);
        device = plugAndAttach (RavixSimModelFull);
        childOf (root, Ids::submixerTree).setProperty (Ids::submixMode, true, nullptr);
        childOf (root, Ids::mixRoutingTree).setProperty (Ids::headphone, 1, nullptr);
        childOf (root, Ids::mixRoutingTree).setProperty (Ids::chat, 2, nullptr);
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setDeviceConnected (true);
        routing = std::make_unique<RoutingConfig> (root, &commands);
        commands.setFirstCommandTarget (&routing->getMixerSettings());
        panel = std::make_unique<MixAssignment> (owner, root);
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    // Taken down in reverse: the target is cleared while its page exists, and the bridge goes
    // before the base class ends the session that its callback reads.
    void TearDown() override
    {
        commands.setFirstCommandTarget (nullptr);
        panel.reset();
        routing.reset();
        bridge.reset();
        setConnectedProduct (0);
        SimulatedDeviceSession::TearDown();
    }

    int32_t state (int item, uint32_t index) { return deviceState (device, item, index); }

    // The device's route, when both of its channels agree; -1 when they differ.
    int32_t route (MixerInput input, MixerOutput output)
    {
        // Cells lie in rows of 13. For the first input and output, row 2 and column 2, left is 2 *
        // 13 + 2 = 28 and right, one row and one column on, is 3 * 13 + 3 = 42.
        const auto at = [this] (int row, int column) {
            return state (RavixSimStateRoutingCell, (uint32_t) (row * 13 + column));
        };
        const int row = deviceRows[(int) input], column = deviceColumns[(int) output];
        const auto left = at (row, column), right = at (row + 1, column + 1);
        return left == right ? left : -1;
    }

    void command (const juce::String& name)
    {
        ASSERT_TRUE (routing->getMixerSettings().executeRoutingCommand (name)) << name;
        bridge->flushPendingChanges();
    }

    void clickMonitor (int row)
    {
        panel->getMonitorButton (row).triggerClick();
        // triggerClick acts on a later turn of the message loop, so the flush must wait until the
        // model holds the new row.
        ASSERT_TRUE (eventually ([&] { return (int) monitorTreeOf (root)[Ids::monitoredOutput] == row; }));
        bridge->flushPendingChanges();
    }

    bool sentMonitoredMix()
    {
        // Looks at what was logged since the last clear, so clear the log just before the step in
        // question.
        for (const auto& sent : vendorCommands (device))
            if (sent.category == 0x818)
                return true;
        return false;
    }

    juce::ValueTree root { ModelTree::rootType };
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
    juce::ApplicationCommandManager commands;
    std::unique_ptr<RoutingConfig> routing;
    RecordingAssignmentOwner owner;
    std::unique_ptr<MixAssignment> panel;
};
} // namespace

TEST_F (RoutingOnTheDevice, TheDefaultRoutingSendsTheMicToEveryOutputAndNothingElse)
{
    // route() gives -1 when left and right differ, which matches neither 0x2000 nor 0, so both
    // channels are checked.
    for (const auto input : RoutingProperty::inputs())
        for (const auto output : RoutingProperty::outputs())
            EXPECT_EQ (route (input, output), input == MixerInput::Mic ? 0x2000 : 0)
                << RoutingProperty::name (input, output).toString();
}

TEST_F (RoutingOnTheDevice, ACommandRoutesAnInput)
{
    command ("Turn On:Music:Line Out");
    EXPECT_EQ (route (MixerInput::Music, MixerOutput::LineOut), 0x2000);
    // Going through the manager by id, here 1041, bypasses command(), hence the separate flush.
    EXPECT_TRUE (commands.invokeDirectly (1039 + 2, false)); // Turn Off:Mic:Line Out
    bridge->flushPendingChanges();
    EXPECT_EQ (route (MixerInput::Mic, MixerOutput::LineOut), 0);
}

TEST_F (RoutingOnTheDevice, MonitoringTheChatMicAndReturning)
{
    // Game is sent to the chat mic and Music to the headphones, so copying the chat mic's routes
    // has to add one and drop the other.
    command ("Turn On:Game:Chat Mic");
    command ("Turn On:Music:Headphones");
    clickMonitor (3);
    for (const auto input : RoutingProperty::inputs())
        EXPECT_EQ (route (input, MixerOutput::Headphones), route (input, MixerOutput::ChatMic))
            << RoutingProperty::prefix (input);
    // The device counts mixes from 0: SetUp puts chat on mix 2, giving 1 here, and headphone on
    // mix 1, giving 0 after the return.
    EXPECT_EQ (state (RavixSimStateMonitoredMix, 0), 1);

    clickMonitor (0);
    EXPECT_EQ (route (MixerInput::Music, MixerOutput::Headphones), 0x2000);
    EXPECT_EQ (route (MixerInput::Game, MixerOutput::Headphones), 0);
    EXPECT_EQ (route (MixerInput::Mic, MixerOutput::Headphones), 0x2000);
    EXPECT_EQ (state (RavixSimStateMonitoredMix, 0), 0);
}

// While the stream is monitored the command edits the saved headphones route, which comes
// back to the headphones, and to the device, when monitoring ends.
TEST_F (RoutingOnTheDevice, AHeadphonesCommandWhileMonitoringIsKept)
{
    clickMonitor (1);
    command ("Turn On:Music:Headphones");
    EXPECT_EQ (monitorTreeOf (root)["musicToHP"].toString(), "8192");
    EXPECT_EQ (childOf (root, Ids::mixerTree)["musicToHP"].toString(), "0");
    // Music is not routed to the stream, so the device keeps it off the headphones while the saved
    // route waits.
    EXPECT_EQ (route (MixerInput::Music, MixerOutput::Headphones), 0);

    clickMonitor (0);
    EXPECT_EQ (childOf (root, Ids::mixerTree)["musicToHP"].toString(), "8192");
    EXPECT_EQ (route (MixerInput::Music, MixerOutput::Headphones), 0x2000);
}

TEST_F (RoutingOnTheDevice, AHeadphonesValueThatIsNoMixChangesNothing)
{
    auto mixRouting = childOf (root, Ids::mixRoutingTree);
    mixRouting.setProperty (Ids::headphone, 2, nullptr);
    bridge->flushPendingChanges();
    // Starting from 1 matters: a stray value taken as mix 1 would turn this to 0 and be seen.
    ASSERT_EQ (state (RavixSimStateMonitoredMix, 0), 1);
    auto& tag = routing->getMixerSettings().getRoutingTable().getSubmixIcon (MixerOutput::Headphones);
    // Neighbouring values differ, from 2 through 0, 3 and "x" to "0", so each set is reported as a
    // change.
    for (const juce::var& stray : { juce::var (0), juce::var (3), juce::var ("x"), juce::var ("0") })
    {
        RavixSim_clearCommandLog (device);
        mixRouting.setProperty (Ids::headphone, stray, nullptr);
        bridge->flushPendingChanges();
        EXPECT_FALSE (sentMonitoredMix()) << stray.toString();
        EXPECT_EQ (state (RavixSimStateMonitoredMix, 0), 1) << stray.toString();
        EXPECT_EQ (panel->getMixSwitch (0).getSwitchState(), 0) << stray.toString();
        EXPECT_EQ (tag.getText(), "B") << stray.toString();
    }
}
