// Holds a simulated device open in a process of its own, for the test of the device mutex:
//     ravix_transport_mutex_holder <instance id> <release file>
// prints "held" once the device is open and keeps it until the release file exists.

#include "device/transport/BusConfig.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "device/transport/TUsbBus.h"
#include "device/transport/TUsbDevice.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

int main (int argc, char** argv)
{
    if (argc != 3)
        return 2;
    try
    {
        RavixSim_reset();
        if (ravix::sim::registerSimulatedDriver() != 0)
            return 3;
        RavixSim_setInstanceId (RavixSim_plug (RavixSimModelFull), argv[1]);
        kelva::dice::TUsbBus bus (kelva::dice::defaultBusConfig());
        bus.enumerate();
        kelva::dice::TUsbDevice device (bus, 0);
        std::printf ("held\n");
        std::fflush (stdout);
        for (int i = 0; i < 1000; ++i)
        {
            if (std::FILE* release = std::fopen (argv[2], "r"))
            {
                std::fclose (release);
                return 0;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return 4;
    }
    catch (const std::exception& e)
    {
        std::printf ("%s\n", e.what());
        return 1;
    }
}
