#pragma once

#include "SimulatedDevice.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ravix::sim
{

/** The driver's view: the plugged devices, the snapshot of the last enumeration, open
    handles, and the events it signals for arrival, removal and device notifications. One
    process-wide instance, every call under its lock. */
class SimulatedDriver
{
public:
    static SimulatedDriver& instance();
    ~SimulatedDriver();

    std::recursive_mutex lock;

    void reset();
    uint32_t apiVersion = 0x00050000;
    bool checkPasses = true;

    // Plug and play
    int plug (int model);
    bool unplug (int device);
    void registerPnp (void* arrival, void* removal);
    void unregisterPnp();
    void enumerate();
    uint32_t snapshotCount() const { return static_cast<uint32_t> (snapshot.size()); }
    int pluggedCount() const { return static_cast<int> (plugged.size()); }

    // Handles
    uint32_t open (uint32_t index, void** handle);
    uint32_t close (void* handle);
    /** The device behind an open handle, or the status that explains why there is none. */
    std::shared_ptr<SimulatedDevice> deviceOf (void* handle, uint32_t& status);
    uint32_t registerNotification (void* handle, void* event);
    uint32_t readNotification (void* handle, uint32_t& bits);
    bool isOpen (int device) const;

    std::shared_ptr<SimulatedDevice> find (int device) const;
    /** Lets the host know that the device has notification records waiting. */
    void signalRecords (SimulatedDevice& device);
    /** Completes a vendor request: a fault may ask for the device to go in the middle of it. */
    void afterRequest (SimulatedDevice& device);

private:
    void plugAtStart();
    // The answers of slow devices come on a thread of the driver's, as a device's interrupt
    // does, while the host waits for them within its own time-out; the driver's lock is not
    // held meanwhile, so an unplug or a notification is not held up by a slow command.
    void wakeAnswers();
    void runAnswers (uint64_t generation);
    std::thread takeAnswerThread();

    struct Handle
    {
        std::shared_ptr<SimulatedDevice> device;
    };

    std::vector<std::shared_ptr<SimulatedDevice>> plugged, snapshot;
    std::map<uintptr_t, Handle> handles;
    std::map<int, void*> notificationEvents; // device id -> the host's event
    uintptr_t nextHandle = 0x1000;
    int nextDevice = 1;
    void* arrivalEvent = nullptr;
    void* removalEvent = nullptr;
    uint32_t responseDelayAtPlug = 0;

    std::mutex answerMutex;
    std::condition_variable answerWake;
    std::thread answerThread;
    bool answerRunning = false;
    bool answerKick = false;
    uint64_t answerGeneration = 0; // a thread of an older one ends
};

/** SetEvent on the handle the host gave (an eventfd number on POSIX). */
void signalEvent (void* event);

} // namespace ravix::sim
