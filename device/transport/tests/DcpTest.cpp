#include "SimulatedDeviceFixture.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

using namespace kelva::dice;
using namespace kelva::dice::testing;

namespace
{
class Dcp : public SimulatedDeviceTest
{
protected:
    void SetUp() override
    {
        SimulatedDeviceTest::SetUp();
        openDevice();
    }

    void inject (int fault, uint32_t value = 0, int count = 1)
    {
        RavixSim_injectFault (simDevice, fault, value, -1, 0, count);
    }

    /** Reads the meter (0x80C) into a preset buffer; returns the error text, empty on success. */
    std::string readMeter (bool withRetry, uint8_t* out, uint32_t& length)
    {
        try
        {
            if (withRetry)
                device->dcp_cmd (0x80C, 0, nullptr, 0, out, &length);
            else
                device->dcp_transaction (0x80C, 0, nullptr, 0, out, &length);
            return {};
        }
        catch (const DCPError& e)
        {
            return "DCPError " + std::to_string (e.status()) + ": " + e.what();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
    }
};
} // namespace

TEST_F (Dcp, EveryResponseCheckHasItsStatus)
{
    struct Case
    {
        int fault;
        uint32_t value;
        std::string expected;
    };
    const Case cases[] = {
        { RavixSimFaultShortHeader, 0, "dice::DeviceAccessError: dcp header not received" },
        { RavixSimFaultLengthMismatch, 0, "DCPError 14: dice::DCPError: byte count mismatch" },
        { RavixSimFaultWrongEcho, 0, "DCPError 5: dice::DCPError: DCP invalid state" },
        { RavixSimFaultWrongSequence, 0, "DCPError 10: dice::DCPError: DCP invalid response sequence" },
        { RavixSimFaultPayloadOverCapacity, 2, "DCPError 15: dice::DCPError: more data received than expected" },
        { RavixSimFaultDeviceStatus, 7, "DCPError 7: dice::DeviceDCPError: DCP invalid opcode index" },
        { RavixSimFaultDeviceStatus, 3, "DCPError 3: dice::DeviceDCPError: DCP invalid command sequence" },
        { RavixSimFaultShortOutTransfer, 0, "dice::BusError: dcp: short out transfer" },
        { RavixSimFaultVendorRequestFails, 2, "dice::BusError: dcp transfer OUT: the device stalled the request" },
        { RavixSimFaultVendorRequestFails, 3, "dice::BusError: dcp transfer IN: the device stalled the request" },
    };
    RavixSim_setMeterLevel (simDevice, 0x1234);
    for (const auto& c : cases)
    {
        inject (c.fault, c.value);
        uint8_t out[2] = { 0xAB, 0xCD };
        uint32_t length = sizeof (out);
        EXPECT_EQ (readMeter (false, out, length), c.expected);
        // A failed exchange leaves the caller's buffer and length as they were.
        EXPECT_EQ (length, 2u);
        EXPECT_EQ (out[0], 0xAB);
        RavixSim_clearFaults (simDevice);
        device->dcp_transaction (0, 0, nullptr, 0, nullptr, nullptr); // back in step
    }

    uint8_t out[2] = {};
    uint32_t length = sizeof (out);
    EXPECT_EQ (readMeter (false, out, length), "");
    EXPECT_EQ (length, 2u);
    EXPECT_EQ (readLE16 (out), 0x1234);
    EXPECT_EQ (RavixSim_protocolErrors (simDevice), 0);
}

TEST_F (Dcp, HostAndDeviceOutOfStepRecoverThroughTheFlush)
{
    // The device answered but the host never saw the header: their sequences now differ.
    inject (RavixSimFaultShortHeader);
    uint8_t out[2] = {};
    uint32_t length = sizeof (out);
    EXPECT_EQ (readMeter (true, out, length), "dice::DeviceAccessError: dcp header not received");

    RavixSim_clearCommandLog (simDevice);
    EXPECT_EQ (readMeter (true, out, length), "");
    EXPECT_EQ (RavixSim_protocolErrors (simDevice), 1);
    EXPECT_EQ (commandCount(), 2); // the refused command is not logged: the flush, the command again
}

TEST_F (Dcp, RecoverableStatusesAreRetriedOnceAfterAFlush)
{
    for (const int fault : { RavixSimFaultWrongSequence, RavixSimFaultWrongEcho })
    {
        inject (fault);
        uint8_t out[2] = {};
        uint32_t length = sizeof (out);
        EXPECT_EQ (readMeter (true, out, length), "") << fault;
        EXPECT_EQ (length, 2u);
    }
    for (const uint32_t status : { 3u, 5u, 10u })
    {
        RavixSim_clearCommandLog (simDevice);
        inject (RavixSimFaultDeviceStatus, status);
        uint8_t out[2] = {};
        uint32_t length = sizeof (out);
        EXPECT_EQ (readMeter (true, out, length), "") << status;
        // The command, the flush, the command again.
        ASSERT_EQ (commandCount(), 3);
        EXPECT_EQ (command (0), std::make_pair (0x80Cu, 0u));
        EXPECT_EQ (command (1), std::make_pair (0u, 0u));
        EXPECT_EQ (command (2), std::make_pair (0x80Cu, 0u));
    }
}

TEST_F (Dcp, FailedRetryReportsBothFailures)
{
    inject (RavixSimFaultDeviceStatus, 3, 2);
    uint8_t out[2] = {};
    uint32_t length = sizeof (out);
    EXPECT_EQ (readMeter (true, out, length),
               "DCPError 3: dice::DeviceDCPError: DCP invalid command sequence \n    tried, but failed to recover "
               "with error: dice::DeviceDCPError: DCP invalid command sequence");

    // Any other status passes at once, without a retry.
    RavixSim_clearCommandLog (simDevice);
    inject (RavixSimFaultDeviceStatus, 8);
    EXPECT_EQ (readMeter (true, out, length), "DCPError 8: dice::DeviceDCPError: DCP invalid argument");
    EXPECT_EQ (commandCount(), 1);

    // A flush that fails with a recoverable status is dropped.
    RavixSim_injectFault (simDevice, RavixSimFaultDeviceStatus, 5, 0, 0, 1);
    EXPECT_NO_THROW (device->dcp_cmd (0, 0, nullptr, 0, nullptr, nullptr));
}

TEST_F (Dcp, OversizedPayloadIsRefusedBeforeSending)
{
    std::vector<uint8_t> payload (device->maxPayload() + 1, 0);
    try
    {
        device->dcp_cmd (0x801, 0, payload.data(), static_cast<uint32_t> (payload.size()), nullptr, nullptr);
        FAIL() << "payload above the maximum";
    }
    catch (const DCPError& e)
    {
        EXPECT_EQ (e.status(), 6);
    }
    EXPECT_EQ (commandCount(), 0);

    // Without an output buffer only empty responses pass.
    try
    {
        device->dcp_transaction (0x80C, 0, nullptr, 0, nullptr, nullptr);
        FAIL() << "a response with no place for it";
    }
    catch (const DCPError& e)
    {
        EXPECT_EQ (e.status(), 15);
    }
}

TEST_F (Dcp, NoResponseTimesOut)
{
    inject (RavixSimFaultNoResponse);
    uint8_t out[2] = {};
    uint32_t length = sizeof (out);
    EXPECT_EQ (readMeter (true, out, length), "DCPError 2: dice::DCPError: DCP timeout");
    // Sequence numbers did not move: the next exchange works without a flush.
    EXPECT_EQ (readMeter (false, out, length), "");
}

// A slow device answers a while after the request was handed over, as a real one does: the host
// waits for it within its response time-out, an answer later than that is a time-out, and the
// driver goes on serving meanwhile (an unplug, a notification, the test's own questions).
TEST_F (Dcp, ASlowDeviceAnswersLateAndTheHostsTimeOutHolds)
{
    struct Case
    {
        uint32_t answerMs, timeoutMs;
        bool answered;
    };
    for (const auto& c : { Case { 600, 5000, true }, Case { 1500, 300, false } })
    {
        RavixSim_setOption (simDevice, RavixSimOptionResponseDelayMs, c.answerMs);
        device->setResponseTimeout (c.timeoutMs);
        std::atomic<bool> done { false };
        std::string result;
        std::thread command ([&] {
            uint8_t out[2] = {};
            uint32_t length = sizeof (out);
            result = readMeter (false, out, length);
            done = true;
        });
        // The request has reached the device; its answer is still to come.
        ASSERT_TRUE (eventually ([this] { return commandCount() == 1; }));
        EXPECT_FALSE (done) << c.answerMs;
        RavixSim_press (simDevice, 4);
        EXPECT_TRUE (eventually ([&] { return ! device->notificationBits().empty() || done; }));
        EXPECT_FALSE (done && c.answered) << "the notification waited for the answer of " << c.answerMs << " ms";
        command.join();
        EXPECT_EQ (result, c.answered ? "" : "DCPError 2: dice::DCPError: DCP timeout") << c.answerMs;

        // The late answer of the case that timed out is let go of before the next case.
        RavixSim_setOption (simDevice, RavixSimOptionResponseDelayMs, 0);
        RavixSim_release (simDevice, 4);
        reopen();
    }
}

TEST_F (Dcp, RemovalDuringACommand)
{
    bus->enumerate(); // keep the bus's list in step for the next open
    inject (RavixSimFaultRemovalDuringCommand);
    uint8_t out[2] = {};
    uint32_t length = sizeof (out);
    EXPECT_EQ (readMeter (true, out, length), "DCPError 2: dice::DCPError: DCP timeout");
    ASSERT_TRUE (eventually ([this] { return bus->busEvents() == std::vector<int32_t> { 1 }; }));
    EXPECT_EQ (readMeter (false, out, length), "dice::BusError: dcp transfer OUT: the device has been removed");
}

TEST_F (Dcp, NotificationsReachTheHookAndWakeTheCommand)
{
    RavixSim_press (simDevice, 4);
    RavixSim_momentary (simDevice, 1u << 22);
    RavixSim_notify (simDevice, 1u << 5); // bits 1..20 only: ignored
    RavixSim_moveFader (simDevice, 2, 200);
    ASSERT_TRUE (eventually ([this] { return device->notificationBits().size() == 3; }));
    EXPECT_EQ (device->notificationBits(), (std::vector<uint32_t> { 1u << 31, 1u << 22, 1u << 31 }));

    uint8_t block[12] = {};
    uint32_t length = sizeof (block);
    device->dcp_cmd (0x800, 0, nullptr, 0, block, &length);
    ASSERT_EQ (length, 12u);
    EXPECT_EQ (readLE32 (block), 1u << 4);
    EXPECT_EQ (block[10], 200);

    // Bit 0 with bit 31 in one record only releases the waiting command.
    inject (RavixSimFaultStateChangeWithResponse);
    length = sizeof (block);
    device->dcp_cmd (0x800, 0, nullptr, 0, block, &length);
    RavixSim_release (simDevice, 4);
    ASSERT_TRUE (eventually ([this] { return device->notificationBits().size() == 4; }));
    EXPECT_EQ (device->notificationBits().back(), 1u << 31);
}

TEST_F (Dcp, VendorWritesAreKeptAndLogged)
{
    const uint8_t row[26] = { 0x00, 0x20, 0x00, 0x20 };
    device->dcp_cmd (0x804, 5, row, sizeof (row), nullptr, nullptr);
    const uint8_t level = 200;
    device->dcp_cmd (0x806, 0x1A, &level, 1, nullptr, nullptr);

    uint8_t stored[26] = {};
    EXPECT_EQ (RavixSim_getLastPayload (simDevice, 0x804, 5, stored, sizeof (stored)), 26);
    EXPECT_EQ (std::memcmp (stored, row, sizeof (row)), 0);
    EXPECT_EQ (RavixSim_getLastPayload (simDevice, 0x806, 0x1A, stored, 1), 1);
    EXPECT_EQ (stored[0], 200);
    ASSERT_EQ (commandCount(), 2);
    EXPECT_EQ (command (1), std::make_pair (0x806u, 0x1Au));

    // A write of the wrong size is refused by the device.
    try
    {
        device->dcp_cmd (0x804, 5, row, 10, nullptr, nullptr);
        FAIL() << "short routing row";
    }
    catch (const DeviceDCPError& e)
    {
        EXPECT_EQ (e.status(), 8);
    }

    char serial[48] = {};
    uint32_t length = sizeof (serial);
    RavixSim_setSerial (simDevice, "S1AAC-0042");
    device->dcp_cmd (0x80F, 1, nullptr, 0, reinterpret_cast<uint8_t*> (serial), &length);
    EXPECT_EQ (length, 48u);
    EXPECT_STREQ (serial, "S1AAC-0042");
}
