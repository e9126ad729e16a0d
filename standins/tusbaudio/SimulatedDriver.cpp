/*
 * Keeps three views of the simulated devices: those plugged now, the snapshot the last enumeration
 * took, and the open handles. A host enumerates, opens by an index into the snapshot, and uses the
 * handle; deviceOf then checks the device against the plugged list again. Unplugging takes a
 * device off that list only, while shared pointers in the snapshot and the handles keep the object
 * alive. A worker thread releases the answers of slow devices: afterRequest starts or wakes it,
 * and closing the last handle ends it. Where both mutexes are held, the driver's lock is taken
 * before answerMutex.
 */
#include "SimulatedDriver.h"

#include "SimStatus.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ravix::sim
{

void signalEvent (void* event)
{
#if defined(_WIN32)
    if (event != nullptr)
        SetEvent (static_cast<HANDLE> (event));
#else
    // An eventfd takes exactly eight bytes and adds them to its counter, hence the 64-bit one.
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write (static_cast<int> (reinterpret_cast<intptr_t> (event)), &one,
                                                 sizeof (one));
#endif
}

SimulatedDriver& SimulatedDriver::instance()
{
    // The driver is complete before plugAtStart runs, and other first callers wait in call_once
    // until the startup devices are in. Nothing that plugAtStart calls may come back through
    // instance(), as that would enter the same call_once again.
    static SimulatedDriver driver;
    static std::once_flag plugged;
    std::call_once (plugged, [] { driver.plugAtStart(); });
    return driver;
}

SimulatedDriver::~SimulatedDriver()
{
    // Destroying a std::thread that is still joinable terminates the process, so the worker is
    // told to end and is joined first.
    if (auto ending = takeAnswerThread(); ending.joinable())
        ending.join();
}

// The delay has to be read before the models, because plug applies it to each device as it is
// created. Text that is not a number gives 0, which means no delay.
void SimulatedDriver::plugAtStart()
{
    // RAVIX_SIM_RESPONSE_DELAY_MS makes every device the simulation plugs a slow one, for
    // trying the application by hand.
    if (const char* delay = std::getenv ("RAVIX_SIM_RESPONSE_DELAY_MS"); delay != nullptr)
        responseDelayAtPlug = static_cast<uint32_t> (std::strtoul (delay, nullptr, 10));

    // The application started against the stand-in finds a device there, as with the real
    // driver: RAVIX_SIM_PLUG lists the models ("full", "mini", "full,mini", "none").
    const char* setting = std::getenv ("RAVIX_SIM_PLUG");
    const std::string models = setting != nullptr ? setting : "full";
    // With "full,mini" the first pass takes 0 to 4 and moves start to 5; the second finds no
    // comma, takes 5 to 9 and moves start to 10, past the size of 9. A name that matches neither
    // model, such as "none", plugs nothing.
    size_t start = 0;
    while (start <= models.size())
    {
        const size_t end = std::min (models.find (',', start), models.size());
        const std::string model = models.substr (start, end - start);
        if (model == "full")
            plug (RavixSimModelFull);
        else if (model == "mini")
            plug (RavixSimModelMini);
        start = end + 1;
    }
}

// The registered arrival and removal events stay, and so do the id and handle counters, so a
// number given out before a reset does not come back for something else.
void SimulatedDriver::reset()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    plugged.clear();
    snapshot.clear();
    handles.clear();
    notificationEvents.clear();
    apiVersion = 0x00050000;
    checkPasses = true;
}

int SimulatedDriver::plug (int model)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    const int id = nextDevice++;
    plugged.push_back (std::make_shared<SimulatedDevice> (id, model));
    if (responseDelayAtPlug > 0)
        plugged.back()->setOption (RavixSimOptionResponseDelayMs, responseDelayAtPlug);
    if (arrivalEvent != nullptr)
        signalEvent (arrivalEvent);
    return id;
}

// Handles on the device stay in the table, and their next use reports deviceRemoved instead of
// invalidHandle. The notification event is forgotten here, so the device can no longer wake the
// host.
bool SimulatedDriver::unplug (int device)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    const auto it = std::find_if (plugged.begin(), plugged.end(),
                                  [device] (const auto& d) { return d->id() == device; });
    if (it == plugged.end())
        return false;
    plugged.erase (it);
    notificationEvents.erase (device);
    if (removalEvent != nullptr)
        signalEvent (removalEvent);
    return true;
}

void SimulatedDriver::registerPnp (void* arrival, void* removal)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    arrivalEvent = arrival;
    removalEvent = removal;
}

void SimulatedDriver::unregisterPnp()
{
    registerPnp (nullptr, nullptr);
}

void SimulatedDriver::enumerate()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    // A copy, so the indices the host uses keep their meaning while devices come and go, until it
    // enumerates again.
    snapshot = plugged;
}

// Looks at the plugged devices only, not at the snapshot. It takes no lock itself: the caller
// holds it.
std::shared_ptr<SimulatedDevice> SimulatedDriver::find (int device) const
{
    for (const auto& d : plugged)
        if (d->id() == device)
            return d;
    return nullptr;
}

uint32_t SimulatedDriver::open (uint32_t index, void** handle)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (handle == nullptr || index >= snapshot.size())
        return SimStatus::invalidParameter;
    // The device may have gone since the enumeration, although its snapshot entry is still there.
    if (find (snapshot[index]->id()) == nullptr)
        return SimStatus::deviceRemoved;
    const uintptr_t value = nextHandle++;
    handles[value] = { snapshot[index] };
    *handle = reinterpret_cast<void*> (value);
    return SimStatus::ok;
}

// Must be called without the driver's lock. The worker takes that lock on every pass, so joining
// it from a thread that holds the lock could wait for ever; for the same reason the join comes
// after the inner block.
uint32_t SimulatedDriver::close (void* handle)
{
    std::thread ending;
    uint32_t status;
    {
        std::lock_guard<std::recursive_mutex> guard (lock);
        status = handles.erase (reinterpret_cast<uintptr_t> (handle)) != 0 ? SimStatus::ok : SimStatus::invalidHandle;
        // No one is left to wait for an answer: the thread ends before the host may unload the
        // library.
        if (handles.empty())
        {
            for (const auto& device : plugged)
                device->dropHeldAnswers();
            ending = takeAnswerThread();
        }
    }
    if (ending.joinable())
        ending.join();
    return status;
}

// Raising the generation makes the running worker leave at its next check. The caller owns the
// returned thread and has to join it, without the driver's lock.
std::thread SimulatedDriver::takeAnswerThread()
{
    const std::lock_guard<std::mutex> guard (answerMutex);
    ++answerGeneration;
    answerRunning = false;
    answerWake.notify_all();
    return std::move (answerThread);
}

void SimulatedDriver::wakeAnswers()
{
    std::unique_lock<std::mutex> guard (answerMutex);
    // Set under answerMutex, so a request that arrives after the worker has scanned the devices
    // but before it waits is not lost: the wait sees the flag and returns at once.
    answerKick = true;
    if (answerRunning)
    {
        answerWake.notify_all();
        return;
    }
    // A thread that found nothing more to answer has left and takes no lock on its way out.
    if (answerThread.joinable())
        answerThread.join();
    answerRunning = true;
    answerThread = std::thread ([this, generation = answerGeneration] { runAnswers (generation); });
}

void SimulatedDriver::runAnswers (uint64_t generation)
{
    for (;;)
    {
        std::optional<SimulatedDevice::Clock::time_point> next;
        {
            std::lock_guard<std::recursive_mutex> guard (lock);
            const auto now = SimulatedDevice::Clock::now();
            for (const auto& device : plugged)
            {
                if (device->releaseDueAnswers (now))
                    signalRecords (*device);
                // Keeps the earliest time over all devices: with answers due in 50 ms and 20 ms,
                // the worker sleeps for 20.
                if (const auto due = device->nextAnswerDue(); due && (! next || *due < *next))
                    next = due;
            }
        }
        std::unique_lock<std::mutex> guard (answerMutex);
        const auto woken = [&] { return answerKick || generation != answerGeneration; };
        // Leaving and clearing answerRunning happen under one hold of answerMutex, so wakeAnswers
        // either finds a worker that will see the kick or starts a new one.
        if (! next && ! woken())
        {
            answerRunning = false;
            return;
        }
        if (next)
            answerWake.wait_until (guard, *next, woken);
        else
            answerWake.wait (guard, woken);
        // Leaves answerRunning alone, since by now it may belong to a newer worker.
        if (generation != answerGeneration)
            return;
        answerKick = false;
    }
}

// The caller holds the driver's lock. Status is set on every path, and a null result comes with
// invalidHandle or deviceRemoved.
std::shared_ptr<SimulatedDevice> SimulatedDriver::deviceOf (void* handle, uint32_t& status)
{
    const auto it = handles.find (reinterpret_cast<uintptr_t> (handle));
    if (it == handles.end())
    {
        status = SimStatus::invalidHandle;
        return nullptr;
    }
    if (find (it->second.device->id()) == nullptr)
    {
        status = SimStatus::deviceRemoved;
        return nullptr;
    }
    status = SimStatus::ok;
    return it->second.device;
}

bool SimulatedDriver::isOpen (int device) const
{
    for (const auto& [value, handle] : handles)
        if (handle.device->id() == device)
            return true;
    return false;
}

uint32_t SimulatedDriver::registerNotification (void* handle, void* event)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    uint32_t status = SimStatus::ok;
    const auto device = deviceOf (handle, status);
    if (device == nullptr)
        return status;
    if (event == nullptr)
        notificationEvents.erase (device->id());
    else
    {
        // There is one event per device, not per handle: registering through a second handle
        // replaces the first event. Records queued before the registration are signalled straight
        // away.
        notificationEvents[device->id()] = event;
        signalRecords (*device);
    }
    return SimStatus::ok;
}

uint32_t SimulatedDriver::readNotification (void* handle, uint32_t& bits)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    uint32_t status = SimStatus::ok;
    const auto device = deviceOf (handle, status);
    if (device == nullptr)
        return status;
    if (! device->popRecord (bits))
        return SimStatus::noMoreItems;
    // The event is auto-reset: one wake-up per record, so say again when more are waiting.
    signalRecords (*device);
    return SimStatus::ok;
}

void SimulatedDriver::signalRecords (SimulatedDevice& device)
{
    const auto it = notificationEvents.find (device.id());
    if (it != notificationEvents.end() && device.hasRecords())
        signalEvent (it->second);
}

// Runs with the driver's lock held, and unplug takes it again, which works because the mutex is
// recursive. The caller must own a shared pointer to the device, as unplug drops the one in the
// plugged list.
void SimulatedDriver::afterRequest (SimulatedDevice& device)
{
    if (device.takeRemovalRequest())
        unplug (device.id());
    else
        signalRecords (device);
    if (device.nextAnswerDue())
        wakeAnswers();
}

} // namespace ravix::sim
