// Figures of the transport against the simulated device: DCP round trips per second, NVM
// programming throughput, and vendor requests per KiB programmed against the fewest the
// maximum payload allows. Asserts nothing.

#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "device/transport/TUsbBus.h"
#include "device/transport/TUsbDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace kelva::dice;

namespace
{
// Set in main() before the benchmarks run; nvmProgramOneMiB() reads the unit's request counter
// through it.
int simulatedDevice = -1;

void dcpRoundTrip (benchmark::State& state)
{
    TUsbBus bus (defaultBusConfig());
    bus.enumerate();
    TUsbDevice device (bus, 0);
    for (auto _ : state)
    {
        uint8_t level[2] = {};
        // Passed by address, so it is set back to the buffer's size before every call.
        uint32_t length = sizeof (level);
        device.dcp_cmd (0x80C, 0, nullptr, 0, level, &length);
    }
    state.SetItemsProcessed (state.iterations());
}

void nvmProgramOneMiB (benchmark::State& state)
{
    TUsbBus bus (defaultBusConfig());
    bus.enumerate();
    TUsbDevice device (bus, 0);
    const std::vector<uint8_t> image (1024 * 1024, 0xA5);
    const uint32_t update = 2;
    int requests = 0;
    for (auto _ : state)
    {
        // The erase stays outside the timing, and the request count is taken after it, so both
        // figures cover programming alone.
        state.PauseTiming();
        device.nvm_erase (update);
        const int requestsBefore = RavixSim_vendorRequestCount (simulatedDevice);
        state.ResumeTiming();
        device.nvm_program (update, image.data(), static_cast<uint32_t> (image.size()));
        requests += RavixSim_vendorRequestCount (simulatedDevice) - requestsBefore;
    }
    const double kib = image.size() / 1024.0;
    // Each payload carries 12 bytes less of the image than its size, and the division rounds up to
    // count a partial last chunk. A payload of 1036 bytes, for example, gives chunks of 1024, so 1
    // MiB takes 1024 chunks, 2048 requests, and fewest_per_KiB is 2.
    const uint32_t chunk = device.maxPayload() - 12;
    const double fewest = 2.0 * ((image.size() + chunk - 1) / chunk); // one OUT and one IN per chunk
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (image.size()));
    // requests adds up over all passes; kAvgIterations divides by their number, which makes the
    // figure comparable with fewest_per_KiB, computed for one pass.
    state.counters["requests_per_KiB"] = benchmark::Counter (requests / kib, benchmark::Counter::kAvgIterations);
    state.counters["fewest_per_KiB"] = fewest / kib;
    state.SetLabel ("payload " + std::to_string (device.maxPayload()) + " bytes");
}
} // namespace

// Wall-clock time, because the CPU time of the calling thread would leave out the time it spends
// waiting.
BENCHMARK (dcpRoundTrip)->UseRealTime();
BENCHMARK (nvmProgramOneMiB)->UseRealTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RavixSim_reset();
    if (ravix::sim::registerSimulatedDriver() != 0)
    {
        std::fprintf (stderr, "cannot register the simulated driver\n");
        return 1;
    }
    simulatedDevice = RavixSim_plug (RavixSimModelFull);
    RavixSim_setOption (simulatedDevice, RavixSimOptionLogCommands, 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
