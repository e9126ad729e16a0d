// Figures of the transport against the simulated device: DCP round trips per second, NVM
// programming throughput, and vendor requests per KiB programmed against the fewest the
// maximum payload allows. Prints; asserts nothing.

#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "device/transport/TUsbBus.h"
#include "device/transport/TUsbDevice.h"

#include <chrono>
#include <cstdio>
#include <vector>

using namespace kelva::dice;
using Clock = std::chrono::steady_clock;

int main()
{
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        std::fprintf (stderr, "cannot register the simulated driver\n");
        return 1;
    }
    const int sim = RavixSim_plug (RavixSimModelFull);
    RavixSim_setOption (sim, RavixSimOptionLogCommands, 0);

    TUsbBus bus (defaultBusConfig());
    bus.enumerate();
    TUsbDevice device (bus, 0);

    constexpr int roundTrips = 5000;
    auto start = Clock::now();
    for (int i = 0; i < roundTrips; ++i)
    {
        uint8_t level[2] = {};
        uint32_t length = sizeof (level);
        device.dcp_cmd (0x80C, 0, nullptr, 0, level, &length);
    }
    const double tripSeconds = std::chrono::duration<double> (Clock::now() - start).count();
    std::printf ("DCP round trips: %.0f per second (%d in %.3f s)\n", roundTrips / tripSeconds, roundTrips,
                 tripSeconds);

    const std::vector<uint8_t> image (1024 * 1024, 0xA5);
    const uint32_t update = 2;
    device.nvm_erase (update);
    const int requestsBefore = RavixSim_vendorRequestCount (sim);
    start = Clock::now();
    device.nvm_program (update, image.data(), static_cast<uint32_t> (image.size()));
    const double programSeconds = std::chrono::duration<double> (Clock::now() - start).count();
    const int requests = RavixSim_vendorRequestCount (sim) - requestsBefore;

    const double kib = image.size() / 1024.0;
    const uint32_t chunk = device.maxPayload() - 12;
    const double fewest = 2.0 * ((image.size() + chunk - 1) / chunk) / kib; // one OUT and one IN per chunk
    std::printf ("NVM program: %.1f KiB/s (%.0f KiB in %.3f s)\n", kib / programSeconds, kib, programSeconds);
    std::printf ("vendor requests per KiB programmed: %.3f (fewest the %u-byte payload allows: %.3f)\n", requests / kib,
                 device.maxPayload(), fewest);
    return 0;
}
