/*
 * Runs firmware uploads and mic meter reads against a simulated device and judges them by what the
 * simulator recorded: its command log, its NVM content and the alerts and messages collected by
 * the session fixture. Each upload test writes a temporary image, passes its path, size and CRC to
 * the device interface and then inspects segment and log. The meter tests drive a bridge between a
 * model tree and the same interface, calling its tick by hand. Both fixtures clear the command log
 * after attaching, so counts cover only what the test itself caused.
 */
#include "FixtureModel.h"
#include "SimulatedDeviceSession.h"

#include "device/control/ControlValueChangeListener.h"
#include "device/control/DiceNVMBackgroundThread.h"
#include "device/transport/Device.h"
#include "testing/ProgramEnvironment.h"

#include <juce_core/juce_core.h>

#include <thread>

// Firmware upload into the simulated device's "Update" segment through the real transport,
// with and without an upload runner, and the mic meter poll.
namespace
{
// Binding this reference at namespace scope is what makes the call happen, during static
// initialisation and so before a test body runs.
const auto& firmwareUploadEnvironment = programEnvironment<ThrowAwayHomeEnvironment>();

constexpr uint32_t updateSegment = 2;
// 1,572,864 bytes, so the 512 KiB images used below fill a third of it, and one byte more than
// this must be refused.
constexpr uint32_t updateSegmentSize = 0x180000;
constexpr uint32_t nvmCategory = 4;
constexpr uint32_t eraseOpcode = 2;

class FirmwareUpload : public SimulatedDeviceSession
{
protected:
    // The device has to be plugged in before attachDevice() can find it. A failed ASSERT_TRUE here
    // makes GoogleTest skip the test body, so the tests can use dice without checking it again.
    void SetUp() override
    {
        SimulatedDeviceSession::SetUp();
        device = RavixSim_plug (RavixSimModelFull);
        RavixSim_setOption (device, RavixSimOptionErasePolls, 1);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        RavixSim_clearCommandLog (device);
    }

    void TearDown() override
    {
        imageFile.deleteFile();
        SimulatedDeviceSession::TearDown();
    }

    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The check on
    // writing is an EXPECT because GoogleTest's ASSERT macros need a function returning void.
    // imageFile is replaced on each call, and upload() sends whichever file was written last.
    std::vector<uint8_t> writeImage (size_t size)
    {
        std::vector<uint8_t> image (size);
        juce::Random random (1234);
        for (auto& byte : image)
            byte = (uint8_t) random.nextInt (256);
        imageFile = juce::File::createTempFile (".bin");
        EXPECT_TRUE (imageFile.replaceWithData (image.data(), image.size()));
        return image;
    }

    static uint32_t crcOf (const std::vector<uint8_t>& image)
    {
        return kelva::dice::dcp_crc32 (image.data(), (uint32_t) image.size());
    }

    // Size and CRC are taken from the image itself, so a false result comes from something other
    // than these two arguments. Tests that need wrong values call uploadFirmware() directly.
    bool upload (const std::vector<uint8_t>& image)
    {
        return dice->uploadFirmware (imageFile.getFullPathName(), "Update", (uint32_t) image.size(), crcOf (image));
    }

    // Counts from the last RavixSim_clearCommandLog(). Category and opcode must both match, and
    // the payload is not needed, hence the null buffer of length 0.
    int commandsOf (uint32_t category, uint32_t opcode)
    {
        int found = 0;
        for (int i = 0; i < RavixSim_commandCount (device); ++i)
        {
            uint32_t c = 0, o = 0;
            RavixSim_getCommand (device, i, &c, &o, nullptr, 0);
            found += c == category && o == opcode ? 1 : 0;
        }
        return found;
    }

    // Compares only the first expected.size() bytes of the segment; what follows them is not
    // looked at. A failed read gives false before the contents are compared.
    bool segmentHolds (const std::vector<uint8_t>& expected)
    {
        std::vector<uint8_t> actual (expected.size());
        return RavixSim_readNvm (device, updateSegment, 0, actual.data(), (uint32_t) actual.size()) == 0
               && actual == expected;
    }

    int device = -1;
    juce::File imageFile;
};
} // namespace

TEST_F (FirmwareUpload, ImageIsProgrammedIntoTheUpdateSegmentAndVerified)
{
    const auto image = writeImage (512 * 1024);
    EXPECT_TRUE (upload (image));
    EXPECT_TRUE (segmentHolds (image));
    EXPECT_EQ (dice->getSelectedNvmSegment(), (int32_t) updateSegment);
    // One erase serves the whole image; a repeated or restarted upload would raise this count.
    EXPECT_EQ (commandsOf (nvmCategory, eraseOpcode), 1);
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    EXPECT_FALSE (dice->isUploading());
}

// What a progress window reads while the runner follows the thread: a status text of two
// lines, then "Verifying ...", and a fraction that each NVM operation (erase, program) counts
// from 0 to 1 again.
TEST_F (FirmwareUpload, TheRunnerGetsTheThreadOnTheMessageThreadAndFollowsItToTheEnd)
{
    bool onMessageThread = false;
    juce::StringArray statuses;
    bool fractionsInRange = true;
    dice->setUploadRunner ([&] (DiceNVMBackgroundThread& thread) {
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        // Read before startThread(), so this is the text a window would show on opening.
        statuses.add (thread.getStatusMessage());
        thread.startThread();
        // The body runs before the first wait, so at least one fraction is sampled even if the
        // thread ends at once. Each wait lasts up to 5 ms and returns true when the thread has
        // stopped. Only the range is checked, since the fraction falls back to 0 between
        // operations.
        do
        {
            const auto fraction = thread.getProgress();
            fractionsInRange = fractionsInRange && fraction >= 0.0 && fraction <= 1.0;
        } while (! thread.waitForThreadToExit (5));
        statuses.add (thread.getStatusMessage());
    });
    const auto image = writeImage (512 * 1024);
    EXPECT_TRUE (upload (image));

    EXPECT_TRUE (onMessageThread);
    EXPECT_TRUE (fractionsInRange);
    ASSERT_EQ (statuses.size(), 2);
    EXPECT_TRUE (statuses[0].endsWith ("\n\n")) << statuses[0];
    EXPECT_EQ (statuses[1], "Verifying ...\n\n");
    EXPECT_TRUE (segmentHolds (image));
}

TEST_F (FirmwareUpload, VerificationFailureIsReportedAndReturned)
{
    const auto image = writeImage (64 * 1024);
    RavixSim_injectFault (device, RavixSimFaultCrcMismatch, 0, (int) nvmCategory, 0, 1);
    EXPECT_FALSE (upload (image));
    ASSERT_EQ (alerts.size(), 1);
    // The text before the bar is the box's title; the message after it starts with two line
    // breaks.
    EXPECT_EQ (alerts[0], "Firmware management|\n\nAn error occurred. Programmed data verification failed.");
}

TEST_F (FirmwareUpload, ImagesThatCannotBeTheCheckedOneAreRefusedBeforeErasing)
{
    // sizeOffset is added to the true size and crcFlip is XORed into the true CRC, so zeros leave
    // both correct. The third case announces 4097 bytes for a 4096-byte file; the fourth gives the
    // right size with the lowest CRC bit inverted.
    struct Case
    {
        const char* what;
        size_t size;
        int sizeOffset;
        uint32_t crcFlip;
    };
    const Case cases[] {
        { "empty image", 0, 0, 0 },
        { "larger than the segment", updateSegmentSize + 1, 0, 0 },
        { "size other than expected", 4096, 1, 0 },
        { "CRC other than expected", 4096, 0, 1 },
    };
    for (const auto& c : cases)
    {
        const auto image = writeImage (c.size);
        EXPECT_FALSE (dice->uploadFirmware (imageFile.getFullPathName(), "Update",
                                            (uint32_t) ((int) c.size + c.sizeOffset), crcOf (image) ^ c.crcFlip))
            << c.what;
        // The log is not cleared between cases, so the count covers this case and those before it.
        EXPECT_EQ (commandsOf (nvmCategory, eraseOpcode), 0) << c.what;
        // The segment starts out filled with 0x5A here, so finding 16 such bytes at its start
        // shows that they were neither erased nor overwritten.
        EXPECT_TRUE (segmentHolds (std::vector<uint8_t> (16, 0x5A))) << c.what;
    }
    EXPECT_FALSE (dice->uploadFirmware ({}, "Update", 0, 0));
    EXPECT_FALSE (dice->uploadFirmware ("/no/such/image.bin", "Update", 0, 0));
    const auto image = writeImage (16);
    EXPECT_FALSE (dice->uploadFirmware (imageFile.getFullPathName(), "update", 16, crcOf (image))); // exact names only
    // These refusals are told by the return value alone; no box opens.
    EXPECT_TRUE (alerts.isEmpty());
}

TEST_F (FirmwareUpload, CommandsAndDeviceEventsWaitForTheUpload)
{
    const auto image = writeImage (256 * 1024);
    // While the upload runs: a device event, and a command from another thread.
    bool commandSent = true;
    // Both flags start at the value that fails the test, so a runner that was never called cannot
    // pass for a success.
    bool ranDuringUpload = false;
    dice->setUploadRunner ([&] (DiceNVMBackgroundThread& thread) {
        thread.startThread();
        ranDuringUpload = dice->isUploading();
        RavixSim_press (device, 4);
        std::thread other ([&] {
            const uint8_t muted = 1;
            commandSent = dice->sendCommand (0x809, 0, &muted, 1, nullptr, nullptr);
        });
        // Joined inside the runner, so commandSent is written before upload() returns and the
        // captured locals are read.
        other.join();
        thread.waitForThreadToExit (-1);
    });
    EXPECT_TRUE (upload (image));
    ASSERT_TRUE (ranDuringUpload);
    EXPECT_FALSE (commandSent);
    // The command was turned away, not kept for later: the log holds no 0x809 once the upload has
    // returned.
    EXPECT_EQ (commandsOf (0x809, 0), 0);
    EXPECT_TRUE (segmentHolds (image));
    // Checked before the message loop gets another turn; the button event is held back during the
    // upload but not lost, as the next check shows.
    EXPECT_FALSE (messages.contains ("user:"));
    EXPECT_TRUE (eventually ([&] { return messages.contains ("user:"); }));
    // Masked to bit 31, the button's bit, so other notification bits do not matter.
    EXPECT_EQ (dice->takeNotificationBits() & 0x80000000u, 0x80000000u);
}

// A device that refuses a frame: the box tells the failure's text, and the library's name for
// the error goes to the log only.
TEST_F (FirmwareUpload, AFailureOfAPresentDeviceIsShownInWords)
{
    const auto image = writeImage (512 * 1024);
    RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 1, (int) nvmCategory, 40, -1);
    EXPECT_FALSE (upload (image));
    // This flag is how a caller tells a failure already shown in a box from a lost device, which
    // it has to report itself.
    EXPECT_FALSE (dice->didLastUploadLoseTheDevice());
    ASSERT_EQ (alerts.size(), 1) << alerts.joinIntoString ("\n");
    EXPECT_TRUE (alerts[0].startsWith ("Ravix|Update error: ")) << alerts[0];
    EXPECT_FALSE (alerts[0].contains ("dice::")) << alerts[0];
}

// An unplug ends the upload without a box of its own: the caller says it once, in words.
TEST_F (FirmwareUpload, UnplugDuringTheUploadEndsItAndTellsTheCaller)
{
    const auto image = writeImage (512 * 1024);
    RavixSim_injectFault (device, RavixSimFaultRemovalDuringCommand, 0, (int) nvmCategory, 40, 1);
    EXPECT_FALSE (upload (image));
    EXPECT_TRUE (dice->didLastUploadLoseTheDevice());
    EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    // The upload returns before the removal has been announced, so both conditions are waited for.
    EXPECT_TRUE (eventually ([&] { return ! dice->hasDevice() && messages.contains ("Disconnected:"); }));
    EXPECT_FALSE (dice->isUploading());
}

TEST (FirmwareStatusText, DrawsMapToTextsAndLinesFitForty)
{
    EXPECT_EQ (DiceNVMBackgroundThread::statusTextForDraw (-1), "Doing All The Things\n\n");
    EXPECT_EQ (DiceNVMBackgroundThread::statusTextForDraw (35), "Charging Ultimate\n\n");
    EXPECT_EQ (DiceNVMBackgroundThread::statusTextForDraw (28), "It's Dangerous To Go Alone. Take This!\n\n");
    // The text has 38 characters and its two line breaks bring it to exactly 40.
    EXPECT_EQ (DiceNVMBackgroundThread::statusTextForDraw (28).length(), 40);
    EXPECT_EQ (DiceNVMBackgroundThread::statusTextForDraw (24), "Loading Global Thermonuclear War\n\n");
}

//==============================================================================
namespace
{
class MeterPoll : public SimulatedDeviceSession
{
protected:
    void TearDown() override
    {
        // The bridge reaches the device through a callback that reads dice, so it goes before the
        // base class tears the session down.
        bridge.reset();
        SimulatedDeviceSession::TearDown();
    }

    // Attaches first, then builds the bridge and flushes the changes pending from the connection.
    // The log is cleared last, so those writes are not counted with the test's own commands.
    void connect()
    {
        device = RavixSim_plug (RavixSimModelFull);
        createInterface().attachDevice();
        ASSERT_TRUE (dice->hasDevice());
        // The callback fetches the pointer on each call, so the bridge keeps no copy of it.
        bridge = std::make_unique<ControlValueChangeListener> ([this] { return dice.get(); }, root);
        bridge->setDeviceConnected (true);
        bridge->flushPendingChanges();
        RavixSim_clearCommandLog (device);
    }

    int meterReads()
    {
        int reads = 0;
        for (const auto& command : vendorCommands (device))
            reads += command.category == 0x80C ? 1 : 0;
        return reads;
    }

    juce::ValueTree root = makeFixtureModel();
    // Must be declared after root, which initialises it. A ValueTree copy refers to the same node,
    // so properties set here are seen by the bridge holding root, and levels the bridge writes can
    // be read back here.
    juce::ValueTree setup = root.getChildWithName ("setupTree");
    int device = -1;
    std::unique_ptr<ControlValueChangeListener> bridge;
};
} // namespace

TEST_F (MeterPoll, RunsOnlyWhileTheModelAsksAndWritesTheLevel)
{
    connect();
    EXPECT_FALSE (bridge->isMeterPollRunning());
    setup.setProperty ("pollMeterLevel", true, nullptr);
    EXPECT_TRUE (bridge->isMeterPollRunning());
    RavixSim_setMeterLevel (device, 0x1234);
    // A tick called by hand makes the read at once, so the exact count below does not depend on a
    // timer.
    bridge->meterPollTick();
    EXPECT_EQ ((int) setup["micMeterLevel"], 0x1234);
    EXPECT_EQ (meterReads(), 1);

    // Paused around an update, and resumed only while the model still asks.
    bridge->setMeterPollRunning (false);
    EXPECT_FALSE (bridge->isMeterPollRunning());
    bridge->setMeterPollRunning (true);
    EXPECT_TRUE (bridge->isMeterPollRunning());
    setup.setProperty ("pollMeterLevel", false, nullptr);
    EXPECT_FALSE (bridge->isMeterPollRunning());
    // A resume request alone is not enough: the model has stopped asking, so the poll stays off.
    bridge->setMeterPollRunning (true);
    EXPECT_FALSE (bridge->isMeterPollRunning());

    // Disconnected: ticks do nothing.
    bridge->setDeviceConnected (false);
    // Drops the read counted earlier, so the expected 0 speaks for the disconnected tick alone.
    RavixSim_clearCommandLog (device);
    bridge->meterPollTick();
    EXPECT_EQ (meterReads(), 0);
}

TEST_F (MeterPoll, AFailedReadStopsThePollUntilTheNextConnection)
{
    connect();
    setup.setProperty ("pollMeterLevel", true, nullptr);
    RavixSim_setMeterLevel (device, 77);
    RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 7, 0x80C, 0, -1);
    bridge->meterPollTick();
    EXPECT_FALSE (bridge->isMeterPollRunning());
    // The fault is still in place, so a tick that still read would fail again; these two come
    // after the poll has stopped.
    bridge->meterPollTick();
    bridge->meterPollTick();
    EXPECT_TRUE (eventually ([this] { return alerts.size() == 1; }));
    // Gives a second alert the chance to appear before the count is checked again.
    settle();
    EXPECT_EQ (alerts.size(), 1);

    RavixSim_clearFaults (device);
    // No disconnect was reported in between: the call by itself counts as a new connection and
    // restarts the poll, because pollMeterLevel is still true.
    bridge->setDeviceConnected (true);
    EXPECT_TRUE (bridge->isMeterPollRunning());
    bridge->meterPollTick();
    EXPECT_EQ ((int) setup["micMeterLevel"], 77);
}
