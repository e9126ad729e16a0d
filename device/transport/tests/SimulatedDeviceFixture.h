/*
 * Gives transport tests a simulated driver, plus a bus and a device that record their callbacks.
 * openDevice() plugs a simulated unit and passes on to reopen(), which enumerates the bus and
 * opens the unit at index 0. The recorders append to vectors under a mutex, so a test can read
 * them while callbacks arrive on another thread. Teardown runs from device to bus to simulator,
 * because the device is built on the bus.
 */
#pragma once

#include "device/transport/Error.h"
#include "standins/tusbaudio/RavixSimControl.h"
#include "standins/tusbaudio/testing/SimulatedDriverSetup.h"
#include "device/transport/TUsbBus.h"
#include "device/transport/TUsbDevice.h"
#include "testing/Eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kelva::dice::testing
{

class RecordingBus : public TUsbBus
{
public:
    RecordingBus() : TUsbBus (defaultBusConfig()) {}
    ~RecordingBus() override
    {
        // A hook still waiting in onBusEvent() would not return by itself, so it is released
        // before the bus thread is stopped. Both happen here because the mutex and the vector the
        // hook uses are destroyed right after this body.
        holdHookOpen (false);
        stopBusThread();
    }

    void onBusEvent (int32_t kind) override
    {
        std::unique_lock<std::mutex> guard (lock);
        events.push_back (kind);
        changed.notify_all();
        // The wait gives up the mutex, so busEvents() and holdHookOpen() keep working while the
        // hook is held. The event is already recorded by now, so a test can see it before letting
        // the hook go.
        changed.wait (guard, [this] { return ! holdHook; });
    }

    /** While held, the hook does not return: events signalled meanwhile wait in the driver's events. */
    void holdHookOpen (bool hold)
    {
        std::lock_guard<std::mutex> guard (lock);
        holdHook = hold;
        changed.notify_all();
    }

    std::vector<int32_t> busEvents()
    {
        std::lock_guard<std::mutex> guard (lock);
        return events;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool holdHook = false;
    std::vector<int32_t> events;
};

class RecordingDevice : public TUsbDevice
{
public:
    using TUsbDevice::TUsbDevice;
    // Closes while the overrides and the vectors they fill still exist; the base destructor would
    // run too late for that.
    ~RecordingDevice() override { close(); }

    void onNotification (uint32_t bits) override
    {
        std::lock_guard<std::mutex> guard (lock);
        notifications.push_back (bits);
    }

    void onProgress (int32_t percent, int32_t kind) override
    {
        std::lock_guard<std::mutex> guard (lock);
        progress.emplace_back (percent, kind);
    }

    std::vector<uint32_t> notificationBits()
    {
        std::lock_guard<std::mutex> guard (lock);
        return notifications;
    }

    std::vector<std::pair<int32_t, int32_t>> takeProgress()
    {
        std::lock_guard<std::mutex> guard (lock);
        // Leaves an empty vector behind, so each call returns just the progress since the previous
        // one, whereas notificationBits() keeps accumulating.
        return std::exchange (progress, {});
    }

    uint16_t nextRequestSequence() const { return requestSequence; }
    void setResponseTimeout (uint32_t milliseconds) { responseTimeout = milliseconds; }

private:
    std::mutex lock;
    std::vector<uint32_t> notifications;
    std::vector<std::pair<int32_t, int32_t>> progress;
};

/** The stand-in registered under the product's class id, no devices plugged. */
class SimulatedDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier test left. If the registration then fails, the fatal assertion in
        // SetUp keeps the test body from running.
        RavixSim_reset();
        ASSERT_EQ (ravix::sim::registerSimulatedDriver(), 0u);
    }

    void TearDown() override
    {
        device.reset();
        bus.reset();
        RavixSim_reset();
    }

    /** A plugged device, the bus, and the device opened through it. */
    RecordingDevice& openDevice (int model = RavixSimModelFull)
    {
        simDevice = RavixSim_plug (model);
        return reopen();
    }

    RecordingDevice& reopen()
    {
        // The old device goes before its bus enumerates again. The bus itself is kept, so its
        // recorded events carry over a reopen.
        device.reset();
        if (bus == nullptr)
            bus = std::make_unique<RecordingBus>();
        bus->enumerate();
        device = std::make_unique<RecordingDevice> (*bus, 0);
        // Drops what opening the device logged, so command (0) is the first command the test
        // itself causes.
        RavixSim_clearCommandLog (simDevice);
        return *device;
    }

    int commandCount() { return RavixSim_commandCount (simDevice); }

    std::pair<uint32_t, uint32_t> command (int index)
    {
        uint32_t category = 0, opcode = 0;
        RavixSim_getCommand (simDevice, index, &category, &opcode, nullptr, 0);
        return { category, opcode };
    }

    int simDevice = -1;
    std::unique_ptr<RecordingBus> bus;
    std::unique_ptr<RecordingDevice> device;
};

} // namespace kelva::dice::testing
