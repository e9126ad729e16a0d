/*
 * Runs the bus and device classes against simulated devices that are plugged, altered and
 * unplugged through the RavixSim calls. The tests cover enumeration, the arrival and removal hook,
 * the opening sequence with its failures, and the mutex that keeps a second opener out. bus,
 * device and simDevice belong to the fixture; a test that needs a special setup builds the bus and
 * the device itself. What the bus thread reports arrives later than the call that caused it, so
 * those tests poll with eventually before they compare.
 */
#include "SimulatedDeviceFixture.h"

#include "device/transport/BusConfig.h"
#include "device/transport/TextConversion.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace kelva::dice;
using namespace kelva::dice::testing;

namespace
{
class BusAndDevice : public SimulatedDeviceTest
{};

// Enumerates afresh and tries to open device 0, then returns the error text, or "opened" on
// success. The device is a local object, so a successful open is closed again before the function
// returns. An exception of another type comes back with a prefix, which makes the comparison in
// the caller fail with a readable message.
template <typename ErrorType>
std::string openFailure (TUsbBus& bus)
{
    try
    {
        bus.enumerate();
        RecordingDevice device (bus, 0);
    }
    catch (const ErrorType& e)
    {
        return e.what();
    }
    catch (const std::exception& e)
    {
        return std::string ("other error: ") + e.what();
    }
    return "opened";
}
} // namespace

TEST_F (BusAndDevice, EnumeratesWhatIsPlugged)
{
    bus = std::make_unique<RecordingBus>();
    EXPECT_EQ (bus->enumerate(), 0u);
    EXPECT_EQ (bus->getDeviceCount(), 0u);

    const int full = RavixSim_plug (RavixSimModelFull);
    const int mini = RavixSim_plug (RavixSimModelMini);
    ASSERT_EQ (bus->enumerate(), 2u);
    const BusDeviceEntry first = bus->getDeviceInfo (0);
    EXPECT_EQ (first.vendorId, kVendorId);
    EXPECT_EQ (first.productId, kProductIdFull);
    EXPECT_EQ (bus->getDeviceInfo (1).productId, kProductIdMini);
    EXPECT_EQ (toUtf8 (first.text3), "Ravix");
    EXPECT_EQ (first.audioControlInterface, 2u);
    // The ids lie one after the other as vendor, product and revision, so element 1 is the product
    // id.
    EXPECT_EQ (bus->getDeviceIds (1)[1], kProductIdMini);

    // After a replacement the list describes only what is there now.
    RavixSim_unplug (full);
    // The remaining device moves up from index 1 to index 0, because indexes count only what is
    // present.
    ASSERT_EQ (bus->enumerate(), 1u);
    EXPECT_EQ (bus->getDeviceInfo (0).productId, kProductIdMini);
    // Caught by hand because the text matters as well as the type.
    try
    {
        bus->getDeviceInfo (1);
        FAIL() << "index past the list";
    }
    catch (const RuntimeError& e)
    {
        EXPECT_STREQ (e.what(), "dice::RuntimeError: no bus device at that index");
    }
    RavixSim_unplug (mini);
}

// Each event is awaited before the next change is made, which fixes the expected order: 0 for the
// arrival, then 1 for the removal.
TEST_F (BusAndDevice, ArrivalAndRemovalReachTheHook)
{
    bus = std::make_unique<RecordingBus>();
    const int id = RavixSim_plug (RavixSimModelFull);
    ASSERT_TRUE (eventually ([this] { return bus->busEvents().size() == 1; }));
    RavixSim_unplug (id);
    ASSERT_TRUE (eventually ([this] { return bus->busEvents().size() == 2; }));
    EXPECT_EQ (bus->busEvents(), (std::vector<int32_t> { 0, 1 }));

    // Destroyed, the bus stops listening: no hook runs afterwards.
    bus.reset();
    // Nothing is compared here: a bus that still listened would run its hook on a destroyed
    // object.
    RavixSim_plug (RavixSimModelFull);
}

// Several arrivals during one hook call collapse into a single further call. This is why a hook
// must enumerate instead of counting its calls.
TEST_F (BusAndDevice, ArrivalsWhileTheHookRunsAreReportedOnce)
{
    bus = std::make_unique<RecordingBus>();
    // Has to be set before the first arrival, so that the bus thread is still inside the hook when
    // the next two devices are plugged.
    bus->holdHookOpen (true);
    RavixSim_plug (RavixSimModelFull);
    ASSERT_TRUE (eventually ([this] { return bus->busEvents().size() == 1; }));
    RavixSim_plug (RavixSimModelFull);
    RavixSim_plug (RavixSimModelMini);
    bus->holdHookOpen (false);
    ASSERT_TRUE (eventually ([this] { return bus->busEvents().size() == 2; }));
    // A surplus third call would come late, so it gets time to show up before the exact
    // comparison.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_EQ (bus->busEvents(), (std::vector<int32_t> { 0, 0 }));
    // Two calls were reported for three arrivals, yet the enumeration finds all three devices.
    EXPECT_EQ (bus->enumerate(), 3u);
}

// Opens a device and checks what the opening sequence stored: the system information, the limits
// from the global data and the NVM segments.
TEST_F (BusAndDevice, OpenReadsInformationAndCapabilities)
{
    auto& dev = openDevice (RavixSimModelMini);
    uint8_t info[kSystemInfoSize] = {};
    dev.getSystemInfo (info);
    EXPECT_EQ (readLE32 (info + 52), static_cast<uint32_t> (kProductIdMini));
    EXPECT_EQ (readLE32 (info + 48), kManufacturerId);
    // Three numbers share this word: 1 from bit 20, 4 from bit 12 and 7 in the lowest bits,
    // together 0x104007.
    EXPECT_EQ (readLE32 (info + 12), (1u << 20) | (4u << 12) | 7u);
    EXPECT_EQ (readLE32 (info + 8), 58u);
    EXPECT_EQ (dev.maxPayload(), 1536u);
    EXPECT_EQ (dev.protocolVersion(), 2u);
    ASSERT_TRUE (dev.isNvmSupported());

    const auto& segments = dev.getNvmSegments();
    ASSERT_EQ (segments.size(), 4u);
    EXPECT_STREQ (segments[2].name, "Update");
    EXPECT_EQ (segments[2].size, 0x180000u);
    EXPECT_TRUE (RavixSim_isOpen (simDevice));

    // Destroying the object is what closes the device, and the simulator confirms it.
    device.reset();
    EXPECT_FALSE (RavixSim_isOpen (simDevice));
}

TEST_F (BusAndDevice, SecondOpenFailsWhileTheMutexIsHeld)
{
    const int id = RavixSim_plug (RavixSimModelFull);
    // The id contains a backslash, an ampersand and a slash, the three characters that mutexName
    // replaces.
    RavixSim_setInstanceId (id, "USB\\VID_3A7D&PID_0010\\7&1b/2");
    simDevice = id;
    reopen();

    // The second attempt gets as far as the mutex and then cleans up after itself. That cleanup
    // must touch only its own handle, which the command sent through the first device proves.
    EXPECT_EQ (openFailure<Error> (*bus), "dice::Error: cannot open physdev: device mutex already held");

    // The first holder keeps working, and a closed device can be opened again.
    uint8_t block[12] = {};
    // length goes in as the room in block and comes back as the number of bytes received.
    uint32_t length = sizeof (block);
    device->dcp_cmd (0x800, 0, nullptr, 0, block, &length);
    EXPECT_EQ (length, 12u);
    device.reset();
    EXPECT_EQ (openFailure<Error> (*bus), "opened");
}

// Each row spoils one step of the opening, then checks the exact error text and that the simulator
// sees no open handle left. The rows share one bus, so a failed open must not disturb the next one
// either.
TEST_F (BusAndDevice, OpenFailuresLeaveNothingOpen)
{
    struct Case
    {
        const char* name;
        // Receives the id of the plugged device, which does not exist before the loop reaches the
        // row.
        std::function<void (int)> arrange;
        std::string expected;
    };
    const Case cases[] = {
        { "unknown interface", [] (int d) { RavixSim_setOption (d, RavixSimOptionAudioControlInterface, 0xFFFFFFFFu); },
          "dice::DeviceAccessError: can't determine device audio control interface" },
        { "global data size", [] (int d) { RavixSim_injectFault (d, RavixSimFaultGlobalDataWrongSize, 0, -1, 0, 1); },
          "dice::DeviceAccessError: DCP global data is wrong size" },
        { "global data magic", [] (int d) { RavixSim_injectFault (d, RavixSimFaultGlobalDataBadMagic, 0, -1, 0, 1); },
          "dice::DeviceAccessError: DCP global data is corrupt" },
        { "payload too small", [] (int d) { RavixSim_setOption (d, RavixSimOptionMaxPayload, 16); },
          "dice::DeviceRuntimeError: DCP global data reports an unusable maximum payload of 16 bytes" },
        { "payload too large", [] (int d) { RavixSim_setOption (d, RavixSimOptionMaxPayload, 0x7FFFFFFF); },
          "dice::DeviceRuntimeError: DCP global data reports an unusable maximum payload of 2147483647 bytes" },
        { "segments beyond total", [] (int d) { RavixSim_setOption (d, RavixSimOptionNvmTotalSize, 0x100000); },
          "dice::DeviceRuntimeError: segments size exceed total nvm size" },
        { "system info failing", [] (int d) { RavixSim_injectFault (d, RavixSimFaultDeviceStatus, 9, 0, 1, 1); },
          "dice::DeviceDCPError: DCP is not supported" },
        { "vendor request failing",
          [] (int d) { RavixSim_injectFault (d, RavixSimFaultVendorRequestFails, 0, -1, 0, 1); },
          "dice::BusError: dcp transfer IN: the device stalled the request" },
    };
    bus = std::make_unique<RecordingBus>();
    for (const auto& c : cases)
    {
        // Starts each row from a fresh simulator, so that the option or fault of one row does not
        // reach the next.
        RavixSim_reset();
        const int id = RavixSim_plug (RavixSimModelFull);
        c.arrange (id);
        EXPECT_EQ (openFailure<Error> (*bus), c.expected) << c.name;
        EXPECT_FALSE (RavixSim_isOpen (id)) << c.name;
    }
    // After a failed open the mutex is free again.
    RavixSim_reset();
    RavixSim_plug (RavixSimModelFull);
    EXPECT_EQ (openFailure<Error> (*bus), "opened");
}

// Checks the sequence numbers of the opening for protocol versions 1 and 2, which send the flush
// as different requests: 2 for version 1 and 1 for version 2.
TEST_F (BusAndDevice, FlushCarriesSequenceZeroAndTheNextRequestOne)
{
    const int id = RavixSim_plug (RavixSimModelFull);
    simDevice = id;
    // Set before the device is opened, because the version is read from the global data during
    // opening.
    RavixSim_setOption (id, RavixSimOptionProtocolVersion, 1);
    bus = std::make_unique<RecordingBus>();
    bus->enumerate();
    device = std::make_unique<RecordingDevice> (*bus, 0);

    // Open: flush (as an ordinary message for protocol 1), then system information.
    uint32_t category = 99, opcode = 99, sequence = 99, request = 0;
    RavixSim_getCommand (id, 0, &category, &opcode, nullptr, 0);
    RavixSim_getCommandInfo (id, 0, &sequence, &request);
    EXPECT_EQ (category, 0u);
    EXPECT_EQ (opcode, 0u);
    EXPECT_EQ (sequence, 0u);
    EXPECT_EQ (request, 2u);
    RavixSim_getCommand (id, 1, &category, &opcode, nullptr, 0);
    RavixSim_getCommandInfo (id, 1, &sequence, &request);
    EXPECT_EQ (opcode, 2u);
    EXPECT_EQ (sequence, 1u);

    RavixSim_clearCommandLog (id);
    RavixSim_setOption (id, RavixSimOptionProtocolVersion, 2);
    // The old object has to go first: it still holds the mutex, and opening the device again would
    // fail.
    device.reset();
    reopen();
    device->dcp_cmd (0, 0, nullptr, 0, nullptr, nullptr);
    RavixSim_getCommandInfo (id, 0, &sequence, &request);
    EXPECT_EQ (request, 1u);
    // Opening has already used sequence 1 for the system information. That the next number is 1
    // again shows that an explicit flush restarts the count.
    EXPECT_EQ (device->nextRequestSequence(), 1u);
}

// Repeats the mutex check across processes: a helper program holds the mutex for the id while this
// one tries to open a device with the same id.
TEST_F (BusAndDevice, DeviceHeldByAnotherProcess)
{
    const std::string id = "USB\\VID_3A7D&PID_0010\\HELD"
                           + std::to_string (::testing::UnitTest::GetInstance()->random_seed());
    const std::string folder = toUtf8 (ravix::sim::programFolder());
#if defined(_WIN32)
    const std::string holder = folder + "\\ravix_transport_mutex_holder.exe";
    const std::string release = folder + "\\mutex-holder.release";
    // A file left over from an interrupted run would tell the helper to let go too early.
    std::remove (release.c_str());
    // cmd /c takes off the outermost quotes: the command line gets a pair of its own.
    std::FILE* child = _popen (("\"\"" + holder + "\" \"" + id + "\" \"" + release + "\"\"").c_str(), "r");
#else
    // The command below puts its arguments in single quotes, so the shell leaves the backslashes
    // and ampersands of the id alone.
    const std::string holder = folder + "/ravix_transport_mutex_holder";
    const std::string release = folder + "/mutex-holder.release";
    std::remove (release.c_str());
    std::FILE* child = popen (("'" + holder + "' '" + id + "' '" + release + "'").c_str(), "r");
#endif
    ASSERT_NE (child, nullptr);
    char line[256] = {};
    // Blocks until the helper reports that it has the mutex, so the attempt below cannot come too
    // soon.
    ASSERT_NE (std::fgets (line, sizeof (line), child), nullptr);
    EXPECT_STREQ (line, "held\n");

    RavixSim_setInstanceId (RavixSim_plug (RavixSimModelFull), id.c_str());
    bus = std::make_unique<RecordingBus>();
    EXPECT_EQ (openFailure<Error> (*bus), "dice::Error: cannot open physdev: device mutex already held");

    // The mere existence of the file is the signal to let go; its content stays empty.
    if (std::FILE* file = std::fopen (release.c_str(), "w"))
        std::fclose (file);
#if defined(_WIN32)
    EXPECT_EQ (_pclose (child), 0);
#else
    // Waits for the helper to exit and checks its status. Only after that is the mutex certain to
    // be gone, so the final open has to follow this call.
    EXPECT_EQ (pclose (child), 0);
#endif
    std::remove (release.c_str());
    EXPECT_EQ (openFailure<Error> (*bus), "opened");
}
