/*
 * Polls a simulated device that is busy with an update and checks how DCPPollTask ends: done,
 * cancelled or failed. The fixture plugs the device in, attaches the session's interface and hides
 * the worker windows. In most tests sendStep first gives the device work, and updateOpcodes then
 * shows what the poll itself sent. runModally returns false for a cancelled poll but true for a
 * failed one, so hasFailed must be asked as well.
 */
#include "system/DCPPollTask.h"

#include "device/control/tests/SimulatedDeviceSession.h"

namespace
{
constexpr uint32_t updateState = 0x810;

class DCPPollTaskTest : public SimulatedDeviceSession
{
protected:
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        UpdateWorkerWindow::setWindowsShown (false);
        device = RavixSim_plug (RavixSimModelFull);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        RavixSim_setOption (device, RavixSimOptionUpdateProgressStep, 25);
    }

    // The poll uses the session's interface without owning it.
    std::shared_ptr<DiceInterface> sharedInterface()
    {
        // The empty deleter leaves destruction to dice, so copies of this pointer must not be used
        // once the fixture is gone.
        return std::shared_ptr<DiceInterface> (dice.get(), [] (DiceInterface*) {});
    }

    void sendStep (int opcode)
    {
        uint8_t status[4] {};
        uint32_t length = sizeof (status);
        ASSERT_TRUE (dice->sendCommand ((int32_t) updateState, opcode, nullptr, 0, status, &length));
        // Drops the step's own command from the log, so that updateOpcodes counts just the poll's
        // requests.
        RavixSim_clearCommandLog (device);
    }

    // The opcodes of the update-state commands the device received.
    std::vector<int32_t> updateOpcodes()
    {
        std::vector<int32_t> opcodes;
        for (const auto& command : vendorCommands (device))
            if (command.category == (int32_t) updateState)
                opcodes.push_back (command.opcode);
        return opcodes;
    }

    int device = -1;
};
} // namespace

TEST_F (DCPPollTaskTest, FollowsTheDeviceUntilItIsDone)
{
    sendStep (1);
    DCPPollTask poll ("Device is Verifying Update\n\n", sharedInterface());
    EXPECT_TRUE (poll.runModally());
    EXPECT_FALSE (poll.hasFailed());
    EXPECT_DOUBLE_EQ (poll.getProgress(), 1.0);
    // Each read moves the work done by 25: the first gives the total, the fourth reaches 100.
    EXPECT_EQ (updateOpcodes(), (std::vector<int32_t> { 5, 5, 5, 5 }));
}

TEST_F (DCPPollTaskTest, ADeviceWithoutAMeasureOfItsWorkEndsThePollAtOnce)
{
    // No step was sent, so the device has no work to report. One answered request is enough to end
    // the poll, and that is no failure.
    DCPPollTask poll ("Installing Update On Device\n\n", sharedInterface());
    EXPECT_TRUE (poll.runModally());
    EXPECT_FALSE (poll.hasFailed());
    EXPECT_EQ (updateOpcodes(), (std::vector<int32_t> { 5 }));
}

TEST_F (DCPPollTaskTest, CancelEndsThePollAsCancelled)
{
    // With a step of 0 the work never moves on, so the poll can't finish by itself before the
    // timer fires. The callback refers to the local poll and relies on this.
    RavixSim_setOption (device, RavixSimOptionUpdateProgressStep, 0);
    sendStep (1);
    DCPPollTask poll ("Device is Verifying Update\n\n", sharedInterface());
    juce::Timer::callAfterDelay (300, [&poll] { poll.cancel(); });
    EXPECT_FALSE (poll.runModally());
    EXPECT_FALSE (poll.hasFailed());
}

TEST_F (DCPPollTaskTest, ADeviceLostWhileWorkingEndsThePollFailed)
{
    RavixSim_setOption (device, RavixSimOptionUpdateProgressStep, 0);
    sendStep (1);
    DCPPollTask poll ("Device is Verifying Update\n\n", sharedInterface());
    juce::Timer::callAfterDelay (300, [this] { RavixSim_unplug (device); });
    // A lost device is not a cancel: the result is still true, and the loss shows in hasFailed.
    EXPECT_TRUE (poll.runModally());
    EXPECT_TRUE (poll.hasFailed());
}

TEST_F (DCPPollTaskTest, AFailedFirstRequestEndsThePollFailed)
{
    sendStep (1);
    // Without an interface the first request can't be made; the poll must end failed and the
    // device must see nothing.
    DCPPollTask poll ("Device is Verifying Update\n\n", nullptr);
    EXPECT_TRUE (poll.runModally());
    EXPECT_TRUE (poll.hasFailed());
    EXPECT_TRUE (updateOpcodes().empty());
}

TEST_F (DCPPollTaskTest, FiveFailedRequestsInARowEndThePollFailed)
{
    // Four failures in a row are survived, and the poll goes on to the full 1.0; the fifth ends
    // it.
    const std::pair<int, bool> rows[] { { 4, false }, { 5, true } };
    for (const auto& [failures, failed] : rows)
    {
        SCOPED_TRACE (failures);
        // Faults left from the row before would add to this row's count.
        RavixSim_clearFaults (device);
        sendStep (1);
        // The first request, which tells the total, is answered; then `failures` are not.
        RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 1, (int) updateState, 1, failures);
        DCPPollTask poll ("Device is Verifying Update\n\n", sharedInterface());
        EXPECT_TRUE (poll.runModally());
        EXPECT_EQ (poll.hasFailed(), failed);
        // One answered request for the total and five failed ones make six; a seventh would mean
        // the poll went on after giving up.
        if (failed)
            EXPECT_EQ (updateOpcodes().size(), 1u + 5u);
        else
            EXPECT_DOUBLE_EQ (poll.getProgress(), 1.0);
    }
}
