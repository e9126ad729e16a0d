/*
 * Runs erase, program and checksum on the segments of a simulated device and compares three views
 * of each: the progress reported, the commands the device logged and the bytes it holds. An update
 * takes the three steps in that order, since programming does not clear what was there before.
 * Progress collects in the device object until takeProgress empties it, so a test takes it after
 * one step before it judges the next. Other tests cover how long an erase is polled, and which
 * errors stop a call before anything is sent.
 */
#include "SimulatedDeviceFixture.h"

#include <numeric>
#include <random>

using namespace kelva::dice;
using namespace kelva::dice::testing;

namespace
{
constexpr uint32_t kUpdate = 2; // index of the "Update" segment of the simulated device

// The fixed seed makes a failure repeatable, and another seed gives different content of the same
// kind.
std::vector<uint8_t> image (size_t size, unsigned seed = 1234)
{
    std::vector<uint8_t> data (size);
    std::mt19937 random (seed);
    for (auto& b : data)
        b = static_cast<uint8_t> (random());
    return data;
}

class Nvm : public SimulatedDeviceTest
{
protected:
    // Turns the outcome into text, so that a call which wrongly succeeds shows up as "no error" in
    // the comparison.
    template <typename Operation>
    std::string failure (Operation operation)
    {
        try
        {
            operation();
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "no error";
    }

    // Each entry is a percentage and the kind of operation: 0 for erase, 1 for program, 3 for
    // checksum. Percentages may repeat but not fall. The ASSERT guards front and back against an
    // empty list, and on failure leaves only this helper, not the test that called it.
    static void expectProgressRun (const std::vector<std::pair<int32_t, int32_t>>& progress, int32_t kind)
    {
        ASSERT_GE (progress.size(), 2u);
        EXPECT_EQ (progress.front(), std::make_pair (0, kind));
        EXPECT_EQ (progress.back(), std::make_pair (100, kind));
        for (size_t i = 1; i < progress.size(); ++i)
        {
            EXPECT_EQ (progress[i].second, kind);
            EXPECT_LE (progress[i - 1].first, progress[i].first);
        }
    }
};
} // namespace

TEST_F (Nvm, UpdateImageIsErasedProgrammedAndVerified)
{
    auto& dev = openDevice();
    RavixSim_setOption (simDevice, RavixSimOptionCrcChunk, 100000); // the device answers in parts
    // 307200 bytes: in parts of 100000 the checksum takes four answers, three full ones and one of
    // 7200.
    const auto data = image (300 * 1024);

    dev.nvm_erase (kUpdate);
    expectProgressRun (dev.takeProgress(), 0);
    dev.nvm_program (kUpdate, data.data(), static_cast<uint32_t> (data.size()));
    expectProgressRun (dev.takeProgress(), 1);
    const uint32_t crc = dev.nvm_crc32 (kUpdate, static_cast<uint32_t> (data.size()));
    expectProgressRun (dev.takeProgress(), 3);

    EXPECT_EQ (crc, dcp_crc32 (data.data(), static_cast<uint32_t> (data.size())));
    std::vector<uint8_t> stored (data.size());
    ASSERT_EQ (RavixSim_readNvm (simDevice, kUpdate, 0, stored.data(), static_cast<uint32_t> (stored.size())), 0);
    EXPECT_EQ (stored, data);

    // Programmed without an erase, the old content shows through and the check fails.
    dev.nvm_program (kUpdate, data.data(), static_cast<uint32_t> (data.size()));
    // Writing the same bytes over themselves changes nothing, so this check still holds. Only
    // different data, as below, shows that the erase was left out.
    EXPECT_EQ (dev.nvm_crc32 (kUpdate, 1000), dcp_crc32 (data.data(), 1000));
    const auto other = image (2000, 99);
    dev.nvm_program (kUpdate, other.data(), 2000);
    EXPECT_NE (dev.nvm_crc32 (kUpdate, 2000), dcp_crc32 (other.data(), 2000));
}

TEST_F (Nvm, ProgramSendsFullChunksOnly)
{
    auto& dev = openDevice();
    // Each program command starts with 12 bytes that hold the segment index at 0 and the offset at
    // 4, so the data gets what is left of the largest payload.
    const uint32_t chunk = dev.maxPayload() - 12;
    const auto data = image (3 * chunk);
    dev.nvm_erase (kUpdate);
    RavixSim_clearCommandLog (simDevice);
    dev.takeProgress();

    // An empty image sends nothing but still reports its start and end, so a caller waiting for
    // 100 is not left hanging.
    dev.nvm_program (kUpdate, data.data(), 0);
    EXPECT_EQ (commandCount(), 0);
    EXPECT_EQ (dev.takeProgress(), (std::vector<std::pair<int32_t, int32_t>> { { 0, 1 }, { 100, 1 } }));

    dev.nvm_program (kUpdate, data.data(), 3 * chunk);
    ASSERT_EQ (commandCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        uint8_t header[12] = {};
        EXPECT_EQ (RavixSim_getCommand (simDevice, i, nullptr, nullptr, header, sizeof (header)),
                   static_cast<int> (chunk + 12));
        EXPECT_EQ (readLE32 (header), kUpdate);
        // The offset counts data bytes without the headers: 0, chunk, 2 * chunk.
        EXPECT_EQ (readLE32 (header + 4), i * chunk);
    }
}

// The erase is asked at once and then after 1, 2, 4 ... ms, up to 100 ms between polls, for as
// long as the segment allows: twice the device's estimate in whole 100 ms steps.
TEST_F (Nvm, EraseIsPolledAtGrowingIntervalsForTheTimeItIsAllowed)
{
    struct Case
    {
        uint32_t eraseTimeMs;
        int polls;
    };
    // 1.5 MiB = 24 blocks: 2 x 5 ms x 24 = 240 ms, allowed as 200 ms (polls after 0, 1, 3, 7,
    // 15, 31, 63 and 127 ms); 2 x 1 ms x 24 = 48 ms is no whole step: the erase is not waited for.
    for (const auto& [eraseTimeMs, polls] : { Case { 5, 8 }, Case { 1, 0 } })
    {
        // The device goes first because it was opened on the bus, and both go before the
        // simulation they talk to is reset. The driver is then registered and a device plugged in
        // again for this case.
        device.reset();
        bus.reset();
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
        const int id = RavixSim_plug (RavixSimModelFull);
        simDevice = id;
        RavixSim_setOption (id, RavixSimOptionEraseTimeMs, eraseTimeMs);
        // The device never says it is done, so the time allowed is all that ends the polling.
        RavixSim_setOption (id, RavixSimOptionErasePolls, 0xFFFFFFFFu);
        auto& dev = reopen();
        dev.nvm_erase (kUpdate);
        // The 1 is the erase command itself. In the first case the eighth poll comes at 127 ms and
        // the next would be due 100 ms later, at 227 ms, past the 200 allowed. Running out of time
        // is no error: nvm_erase returns normally and still reports 100.
        EXPECT_EQ (commandCount(), 1 + polls) << eraseTimeMs << " ms a block";
        expectProgressRun (dev.takeProgress(), 0);
    }
}

TEST_F (Nvm, EraseEndsWithTheDevicesAnswerThatItIsDone)
{
    auto& dev = openDevice();
    RavixSim_setOption (simDevice, RavixSimOptionErasePolls, 3); // done at the third poll
    dev.nvm_erase (kUpdate);
    EXPECT_EQ (commandCount(), 1 + 3);
    expectProgressRun (dev.takeProgress(), 0);
}

TEST_F (Nvm, CallerErrors)
{
    auto& dev = openDevice();
    // The number of segments is the first index out of range.
    const auto segments = static_cast<uint32_t> (dev.getNvmSegments().size());
    // One byte more than the segment's 1.5 MiB, the smallest size that must be refused.
    const auto big = image (0x180000 + 1);
    EXPECT_EQ (failure ([&] { dev.nvm_erase (segments); }), "dice::RuntimeError: segment index out of range");
    EXPECT_EQ (failure ([&] { dev.nvm_program (kUpdate, big.data(), static_cast<uint32_t> (big.size())); }),
               "dice::RuntimeError: trying to program more data than segment size");
    EXPECT_EQ (failure ([&] { dev.nvm_crc32 (kUpdate, static_cast<uint32_t> (big.size())); }),
               "dice::RuntimeError: CRC requested is larger than segment size");
    // The limits are checked on the host, so none of the three calls reached the device.
    EXPECT_EQ (commandCount(), 0);
    EXPECT_EQ (dev.nvm_crc32 (kUpdate, 0), 0u);
}

TEST_F (Nvm, DeviceAnswersThatContradictThemselves)
{
    auto& dev = openDevice();
    // A count of zero would keep the checksum loop from moving on, and one that is too large would
    // carry it past the end, so both stop it with an error.
    for (const int fault : { RavixSimFaultCrcProcessedZero, RavixSimFaultCrcProcessedTooMany })
    {
        RavixSim_injectFault (simDevice, fault, 0, -1, 0, 1);
        EXPECT_EQ (failure ([&] { dev.nvm_crc32 (kUpdate, 4096); }),
                   "dice::DeviceRuntimeError: bad sizes returned from device doing nvm_crc32")
            << fault;
        // Drops what the failed checksum reported, so that the last check of this test sees the
        // program run alone.
        dev.takeProgress();
    }
    // A failing step reports no 100.
    RavixSim_injectFault (simDevice, RavixSimFaultDeviceStatus, 8, 4, 1, 1);
    const auto data = image (4000);
    EXPECT_EQ (failure ([&] { dev.nvm_program (kUpdate, data.data(), 4000); }),
               "dice::DeviceDCPError: DCP invalid argument");
    // A missing 100 tells that a step failed. The reverse does not hold for an erase, which
    // reports 100 even when its time ran out.
    EXPECT_NE (dev.takeProgress().back().first, 100);
}

TEST_F (Nvm, DevicesWithoutNvmOrUpdateSegment)
{
    const int id = RavixSim_plug (RavixSimModelMini);
    simDevice = id;
    RavixSim_setOption (id, RavixSimOptionUpdateSegmentPresent, 0);
    // The device is opened after the option is set, and opened again after the next one, so that
    // it is seen as the option describes it.
    auto& dev = reopen();
    for (const auto& segment : dev.getNvmSegments())
        EXPECT_STRNE (segment.name, "Update");

    RavixSim_setOption (id, RavixSimOptionNvmSupported, 0);
    auto& plain = reopen();
    EXPECT_FALSE (plain.isNvmSupported());
    // The answer is about NVM support and not about the index, so support is checked first.
    EXPECT_EQ (failure ([&] { plain.nvm_erase (0); }), "dice::RuntimeError: nvm not supported");
}
