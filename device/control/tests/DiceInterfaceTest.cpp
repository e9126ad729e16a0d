#include "SimulatedDeviceSession.h"

#include "device/transport/BusConfig.h"

#include <atomic>
#include <set>
#include <thread>

namespace
{
using DeviceInterface = SimulatedDeviceSession;

constexpr uint32_t kFirmwareVersion = (2u << 20) | (13u << 12) | 301u;
constexpr uint32_t kFirmwareBuild = 4711;
} // namespace

TEST_F (DeviceInterface, AnnouncesArrivalRemovalAndButtonEvents)
{
    const int device = RavixSim_plug (RavixSimModelFull);
    RavixSim_setOption (device, RavixSimOptionFirmwareVersion, kFirmwareVersion);
    RavixSim_setOption (device, RavixSimOptionFirmwareBuild, kFirmwareBuild);
    auto& interface = createInterface();

    // Start-up attach, then the same device once more (as an arrival racing the start-up would).
    interface.attachDevice();
    interface.attachDevice();
    ASSERT_TRUE (eventually ([this] { return ! messages.isEmpty(); }));
    settle();
    EXPECT_EQ (messages, juce::StringArray { "Connected:2.13.301.4711:" + juce::String (kelva::dice::kProductIdFull) });
    EXPECT_TRUE (alerts.isEmpty());

    // Bits arriving before the message thread takes them make one message; the take is their OR.
    messages.clear();
    RavixSim_momentary (device, 1u << 22);
    RavixSim_momentary (device, 1u << 24);
    RavixSim_press (device, 4);
    ASSERT_TRUE (eventually ([&interface] { return interface.hasDevice(); }));
    ASSERT_TRUE (eventually ([this] { return ! messages.isEmpty(); }));
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    settle();
    EXPECT_EQ (messages, juce::StringArray { "user:" });
    EXPECT_EQ (interface.takeNotificationBits(), (1u << 22) | (1u << 24) | (1u << 31));
    EXPECT_EQ (interface.takeNotificationBits(), 0u);

    // The state block the bit-31 event announces.
    uint8_t block[12] = {};
    uint32_t length = sizeof (block);
    ASSERT_TRUE (interface.sendCommand (0x800, 0, nullptr, 0, block, &length));
    EXPECT_EQ (length, 12u);
    EXPECT_EQ (block[0], 1u << 4);

    messages.clear();
    RavixSim_unplug (device);
    ASSERT_TRUE (eventually ([this] { return messages.contains ("Disconnected:"); }));
    EXPECT_FALSE (interface.hasDevice());

    messages.clear();
    RavixSim_plug (RavixSimModelMini);
    ASSERT_TRUE (eventually ([this] { return ! messages.isEmpty(); }));
    EXPECT_TRUE (messages[0].startsWith ("Connected:"));
    EXPECT_TRUE (messages[0].endsWith (":" + juce::String (kelva::dice::kProductIdMini)));
}

TEST_F (DeviceInterface, NothingAttachedAndNothingToAttach)
{
    auto& interface = createInterface();
    interface.attachDevice(); // no device: no message
    uint32_t length = 12;
    uint8_t block[12] = { 0xAB };
    EXPECT_FALSE (interface.sendCommand (0x800, 0, nullptr, 0, block, &length));
    EXPECT_EQ (length, 12u);
    EXPECT_EQ (block[0], 0xAB);

    interface.detachDevice(); // a release without a device is still announced
    settle();
    EXPECT_EQ (messages, juce::StringArray { "Disconnected:" });
    EXPECT_TRUE (alerts.isEmpty());
}

TEST_F (DeviceInterface, FailedCommandReportsFailureLeavesOutputAndShowsOneAlert)
{
    const int device = RavixSim_plug (RavixSimModelFull);
    auto& interface = createInterface();
    interface.attachDevice();
    ASSERT_TRUE (interface.hasDevice());

    RavixSim_injectFault (device, RavixSimFaultDeviceStatus, 7, 0x800, 0, -1);
    uint8_t block[12];
    std::fill (std::begin (block), std::end (block), 0x5A);
    uint32_t length = sizeof (block);

    // A failure inside the open alert is logged, not stacked as a second alert.
    int nestedResult = -1;
    interface.setAlertHandler ([&] (const juce::String& title, const juce::String& message) {
        alerts.add (title + "|" + message);
        uint32_t nestedLength = sizeof (block);
        nestedResult = interface.sendCommand (0x800, 0, nullptr, 0, block, &nestedLength) ? 1 : 0;
    });
    EXPECT_FALSE (interface.sendCommand (0x800, 0, nullptr, 0, block, &length));
    EXPECT_EQ (length, sizeof (block));
    EXPECT_EQ (block[0], 0x5A); // a failed read is no read of zeros
    // The box opens once the caller has returned, from the message loop.
    EXPECT_TRUE (alerts.isEmpty());
    ASSERT_TRUE (eventually ([this] { return alerts.size() == 1; }));
    EXPECT_EQ (nestedResult, 0);
    settle();
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_TRUE (alerts[0].startsWith ("DCP Error|A DCP Error has occured."));
    // The failure's text, without the library's internal error name.
    EXPECT_TRUE (alerts[0].contains ("\nError Message: "));
    EXPECT_FALSE (alerts[0].contains ("dice::"));

    // Once closed, the next failure alerts again; other commands still work.
    uint8_t level = 3;
    EXPECT_TRUE (interface.sendCommand (0x806, 0, &level, 1, nullptr, nullptr));
    EXPECT_FALSE (interface.sendCommand (0x800, 0, nullptr, 0, block, &length));
    EXPECT_TRUE (eventually ([this] { return alerts.size() == 2; }));
}

TEST_F (DeviceInterface, ACommandCutOffByAnUnplugSaysTheDeviceWasDisconnected)
{
    const int device = plugAndAttach (RavixSimModelFull);
    auto& interface = *dice;
    RavixSim_injectFault (device, RavixSimFaultRemovalDuringCommand, 0, 0x806, 0, 1);
    uint8_t level = 3;
    // The write waits for its answer's time-out on the command thread: the caller has gone on.
    interface.sendCommand (0x806, 0, &level, 1, nullptr, nullptr);
    ASSERT_TRUE (eventually ([this] { return alerts.size() == 1; }, std::chrono::seconds (15)));
    // Advice to update the firmware was given for a pulled cable before.
    EXPECT_TRUE (alerts[0].startsWith ("Device Disconnected|The Ravix was disconnected")) << alerts[0];
    EXPECT_FALSE (alerts[0].contains ("firmware"));
}

// Before, a device that failed to open stayed closed until it was plugged in again.
TEST_F (DeviceInterface, ADeviceThatAnsweredWronglyWhileOpeningIsOpenedOnceItAnswersWell)
{
    const int device = RavixSim_plug (RavixSimModelFull);
    RavixSim_injectFault (device, RavixSimFaultLengthMismatch, 0, -1, 0, -1);
    auto& interface = createInterface();
    interface.attachDevice();
    EXPECT_FALSE (interface.hasDevice());
    ASSERT_EQ (alerts.size(), 1);
    EXPECT_TRUE (alerts[0].startsWith ("Ravix|Device error: Error opening device.")) << alerts[0];

    // Tried again while it still answers wrongly: no second alert.
    std::this_thread::sleep_for (std::chrono::milliseconds (2 * DiceInterface::reopenIntervalMs + 500));
    EXPECT_FALSE (interface.hasDevice());
    RavixSim_clearFaults (device);
    ASSERT_TRUE (eventually ([&] { return interface.hasDevice(); }));
    ASSERT_TRUE (eventually ([this] { return messages.size() == 1; }));
    EXPECT_TRUE (messages[0].startsWith ("Connected:"));
    EXPECT_EQ (alerts.size(), 1);
}

// A device answering after the response time-out held the message thread 3 s a command, without
// end; it is let go after a few and opened again once it answers.
TEST_F (DeviceInterface, ADeviceThatStopsAnsweringIsLetGoAndOpenedAgainOnceItAnswers)
{
    const int device = plugAndAttach (RavixSimModelFull);
    auto& interface = *dice;
    ASSERT_TRUE (eventually ([this] { return messages.size() == 1; }));
    messages.clear();
    RavixSim_injectFault (device, RavixSimFaultNoResponse, 0, -1, 0, -1);
    uint8_t level = 3;
    // They wait for their answers on the command thread, the message loop turning meanwhile.
    for (int i = 0; i < DiceInterface::lostAfterTimeouts; ++i)
        interface.sendCommand (0x806, 0, &level, 1, nullptr, nullptr);
    ASSERT_TRUE (eventually ([&] { return ! interface.hasDevice(); }, std::chrono::seconds (60)));
    // One box, opened after the commands, says what the last of them found.
    ASSERT_TRUE (eventually ([this] { return alerts.size() == 1; }));
    EXPECT_TRUE (alerts[0].startsWith ("Device Disconnected|The Ravix stopped answering")) << alerts[0];
    // Without a device the next command returns at once.
    EXPECT_FALSE (interface.sendCommand (0x806, 0, &level, 1, nullptr, nullptr));
    settle();
    EXPECT_EQ (alerts.size(), 1);
    ASSERT_TRUE (eventually ([this] { return messages.contains ("Disconnected:"); }));

    RavixSim_clearFaults (device);
    ASSERT_TRUE (eventually ([&] { return interface.hasDevice(); }, std::chrono::seconds (15)));
    ASSERT_TRUE (eventually ([this] { return messages[messages.size() - 1].startsWith ("Connected:"); }));
    EXPECT_TRUE (interface.sendCommand (0x806, 0, &level, 1, nullptr, nullptr));
}

TEST_F (DeviceInterface, DeviceHeldByAnotherOwnerRaisesTheDeviceAlert)
{
    RavixSim_plug (RavixSimModelFull);
    auto& first = createInterface();
    first.attachDevice();
    ASSERT_TRUE (first.hasDevice());

    DiceInterface second;
    juce::StringArray secondAlerts;
    second.setAlertHandler (
        [&] (const juce::String& title, const juce::String& message) { secondAlerts.add (title + "|" + message); });
    second.attachDevice();
    EXPECT_FALSE (second.hasDevice());
    ASSERT_EQ (secondAlerts.size(), 1);
    EXPECT_TRUE (secondAlerts[0].startsWith ("Ravix|Device error: Error opening device."));
    EXPECT_TRUE (secondAlerts[0].contains ("device mutex already held"));
}

TEST_F (DeviceInterface, CommandsFromEightThreadsNeverInterleave)
{
    const int device = RavixSim_plug (RavixSimModelFull);
    auto& interface = createInterface();
    interface.attachDevice();
    ASSERT_TRUE (interface.hasDevice());
    RavixSim_clearCommandLog (device);

    constexpr int threads = 8;
    constexpr int commandsPerThread = 40;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back ([&interface, &failures, t] {
            for (int i = 0; i < commandsPerThread; ++i)
            {
                // Payloads of different lengths, each naming its thread and number.
                std::vector<uint8_t> payload ((size_t) (8 * (1 + (t + i) % 5)), (uint8_t) t);
                payload[1] = (uint8_t) i;
                if (! interface.sendCommand (0x801, 0, payload.data(), (uint32_t) payload.size(), nullptr, nullptr))
                    ++failures;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_TRUE (alerts.isEmpty());
    const auto commands = vendorCommands (device);
    ASSERT_EQ (commands.size(), (size_t) (threads * commandsPerThread));
    std::set<std::pair<int, int>> seen;
    uint32_t previousSequence = 0;
    for (int i = 0; i < (int) commands.size(); ++i)
    {
        const auto& payload = commands[(size_t) i].payload;
        const int t = payload[0];
        ASSERT_EQ (payload.size(), (size_t) (8 * (1 + (t + payload[1]) % 5)));
        for (size_t b = 2; b < payload.size(); ++b)
            ASSERT_EQ (payload[b], t) << "a frame mixed with another thread's";
        seen.insert ({ t, payload[1] });

        uint32_t sequence = 0, request = 0;
        RavixSim_getCommandInfo (device, i, &sequence, &request);
        if (i > 0)
        {
            EXPECT_EQ (sequence, (previousSequence + 1) & 0xFFFF);
        }
        previousSequence = sequence;
    }
    EXPECT_EQ (seen.size(), (size_t) (threads * commandsPerThread));
}
