#include "DiceInterface.h"

#include "DiceNVMBackgroundThread.h"
#include "PelkoBus.h"
#include "PelkoDevice.h"

#include "device/transport/BusConfig.h"
#include "device/transport/Device.h"
#include "device/transport/Error.h"
#include "core/TranslationManager.h"

#include <chrono>
#include <cstring>
#include <deque>
#include <future>

namespace
{
// The transport's status for a response that did not come within the response time-out.
constexpr int32_t dcpTimeoutStatus = 2;
constexpr int responseTimeoutMs = 3000;

uint32_t readWord (const uint8_t* block, size_t offset)
{
    return (uint32_t) block[offset] | ((uint32_t) block[offset + 1] << 8) | ((uint32_t) block[offset + 2] << 16)
           | ((uint32_t) block[offset + 3] << 24);
}
} // namespace

class DiceInterface::Reopener : public juce::Thread
{
public:
    explicit Reopener (DiceInterface& o) : juce::Thread ("Device reopen"), owner (o) {}
    // An open in progress asks the device a handful of questions, each within the response time-out.
    ~Reopener() override { stopThread (10 * responseTimeoutMs); }

    void run() override
    {
        while (! threadShouldExit())
        {
            wait (reopenIntervalMs);
            if (! threadShouldExit() && owner.reopenWanted && ! owner.hasDevice())
                owner.attachDevice();
        }
    }

private:
    DiceInterface& owner;
};

struct DiceInterface::QueuedCommand
{
    int32_t category = 0, opcode = 0;
    std::vector<uint8_t> input;
    bool read = false;
    std::vector<uint8_t> output; // the caller's buffer as it was given, its capacity
    uint32_t outputLength = 0;
    bool done = false, result = false;
    // Set once the asking thread stopped waiting: the answer then goes to the message loop.
    bool answerPosted = false;
    Answer onAnswer;
};

// Sends the commands of the message thread one at a time, reads first; the message thread only
// queues them and takes the results.
class DiceInterface::CommandThread
{
public:
    explicit CommandThread (DiceInterface& o) : owner (o), thread ([this] { run(); }) {}

    ~CommandThread()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            stopping = true;
            dropQueuedLocked();
        }
        changed.notify_all();
        thread.join();
    }

    // Queues the command and waits for it, up to waitMs (negative: until it is done) unless the
    // device is already behind. Returns whether it is done.
    bool submit (const std::shared_ptr<QueuedCommand>& command, int waitMs)
    {
        std::unique_lock<std::mutex> guard (lock);
        if (stopping)
        {
            command->done = true;
            return true;
        }
        (command->read ? reads : writes).push_back (command);
        changed.notify_all();
        if (waitMs < 0)
        {
            changed.wait (guard, [&] { return command->done; });
            return true;
        }
        if (! behind && changed.wait_for (guard, std::chrono::milliseconds (waitMs), [&] { return command->done; }))
            return true;
        behind = true;
        command->answerPosted = true;
        return false;
    }

    void dropQueued()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            dropQueuedLocked();
        }
        changed.notify_all();
    }

private:
    void dropQueuedLocked()
    {
        for (auto* queue : { &reads, &writes })
        {
            for (auto& command : *queue)
            {
                command->done = true;
                command->answerPosted = false;
            }
            queue->clear();
        }
        behind = false;
    }

    void run()
    {
        for (;;)
        {
            std::shared_ptr<QueuedCommand> next;
            {
                std::unique_lock<std::mutex> guard (lock);
                changed.wait (guard, [this] { return stopping || ! reads.empty() || ! writes.empty(); });
                if (stopping)
                    return;
                auto& queue = reads.empty() ? writes : reads;
                next = queue.front();
                queue.pop_front();
            }
            uint32_t length = (uint32_t) next->output.size();
            const bool answered = owner.runCommand (
                next->category, next->opcode, next->input.empty() ? nullptr : next->input.data(),
                (uint32_t) next->input.size(), next->read ? next->output.data() : nullptr,
                next->read ? &length : nullptr, true);
            bool post, idle;
            {
                const std::lock_guard<std::mutex> guard (lock);
                next->result = answered;
                next->outputLength = answered ? length : 0;
                next->done = true;
                post = next->answerPosted && next->onAnswer != nullptr && ! stopping && ! owner.abandoning;
                idle = reads.empty() && writes.empty();
                if (idle)
                    behind = false;
            }
            changed.notify_all();
            if (idle)
                owner.alerts->releaseHeld();
            if (post)
                juce::MessageManager::callAsync ([next] {
                    next->output.resize (next->result ? next->outputLength : 0);
                    next->onAnswer (next->result, next->output);
                });
        }
    }

    DiceInterface& owner;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<QueuedCommand>> reads, writes;
    bool stopping = false;
    // A command of the message thread outlasted its wait: later ones are queued without waiting
    // until the queue is empty again.
    bool behind = false;
    std::thread thread;
};

DiceInterface::DiceInterface()
{
    bus = std::make_shared<PelkoBus> (kelva::dice::defaultBusConfig(), *this);
    commands = std::make_unique<CommandThread> (*this);
}

DiceInterface::~DiceInterface()
{
    abandonCommands();
    reopenWanted = false;
    if (startupAttach.joinable())
        startupAttach.join();
    reopener.reset();
    commands.reset();
    releaseDevice();
    bus.reset();
}

void DiceInterface::abandonCommands()
{
    abandoning = true;
    if (bus != nullptr)
        bus->abandonCommands();
    if (commands != nullptr)
        commands->dropQueued();
}

void DiceInterface::attachDeviceWaiting (int waitMs)
{
    if (startupAttach.joinable())
        return;
    auto attached = std::make_shared<std::promise<void>>();
    auto done = attached->get_future();
    startupAttach = std::thread ([this, attached] {
        attachDevice();
        attached->set_value();
    });
    done.wait_for (std::chrono::milliseconds (waitMs));
}

void DiceInterface::requestReopen()
{
    reopenWanted = true;
    const std::lock_guard<std::mutex> lock (reopenLock);
    if (reopener == nullptr)
        reopener = std::make_unique<Reopener> (*this);
    if (! reopener->isThreadRunning())
        reopener->startThread();
}

void DiceInterface::letGoOfSilentDevice()
{
    juce::Logger::writeToLog ("The device answered none of " + juce::String (lostAfterTimeouts)
                              + " commands in a row: it is let go until it answers again");
    releaseDevice();
    sendActionMessage ("Disconnected:");
    requestReopen();
}

bool DiceInterface::sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength,
                                 uint8_t* output, uint32_t* outputLength)
{
    const bool read = output != nullptr && outputLength != nullptr;
    if (commands == nullptr || uploading || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
        return runCommand (category, opcode, input, inputLength, output, outputLength, false);
    if (! hasDevice())
        return false;

    auto command = std::make_shared<QueuedCommand>();
    command->category = category;
    command->opcode = opcode;
    if (input != nullptr && inputLength > 0)
        command->input.assign (input, input + inputLength);
    command->read = read;
    if (read)
        command->output.assign (output, output + *outputLength);
    if (! commands->submit (command, read ? -1 : messageThreadWaitMs))
        return true; // on its way: the device is behind, the window goes on
    if (command->result && read)
    {
        std::copy (command->output.begin(), command->output.begin() + command->outputLength, output);
        *outputLength = command->outputLength;
    }
    return command->result;
}

void DiceInterface::readCommand (int32_t category, int32_t opcode, uint32_t capacity, Answer onAnswer)
{
    if (commands == nullptr || uploading || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        std::vector<uint8_t> output (capacity);
        uint32_t length = capacity;
        const bool answered = runCommand (category, opcode, nullptr, 0, output.data(), &length, false);
        output.resize (answered ? length : 0);
        onAnswer (answered, output);
        return;
    }
    if (! hasDevice())
    {
        onAnswer (false, {});
        return;
    }
    auto command = std::make_shared<QueuedCommand>();
    command->category = category;
    command->opcode = opcode;
    command->read = true;
    command->output.assign (capacity, 0);
    command->onAnswer = std::move (onAnswer);
    if (! commands->submit (command, messageThreadWaitMs))
        return;
    if (abandoning)
        return;
    command->output.resize (command->result ? command->outputLength : 0);
    command->onAnswer (command->result, command->output);
}

bool DiceInterface::runCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength,
                                uint8_t* output, uint32_t* outputLength, bool postFailure)
{
    // Nothing may come between the frames of a firmware upload.
    if (uploading)
    {
        DBG ("Command 0x" << juce::String::toHexString (category) << " held back: a firmware upload runs");
        return false;
    }
    std::string failure;
    {
        const std::lock_guard<std::recursive_mutex> lock (commandLock);
        if (device == nullptr)
            return false;
        try
        {
            device->dcp_cmd ((uint16_t) category, (uint16_t) opcode, input, inputLength, output, outputLength);
            timeoutsInARow = 0;
            return true;
        }
        catch (const kelva::dice::DCPError& error)
        {
            failure = error.what();
            const bool timedOut = dynamic_cast<const kelva::dice::DeviceDCPError*> (&error) == nullptr
                                  && error.status() == dcpTimeoutStatus;
            timeoutsInARow = timedOut ? timeoutsInARow + 1 : 0;
        }
        catch (const std::exception& error)
        {
            failure = error.what();
            timeoutsInARow = 0;
        }
    }
    // A quit gave it up: nothing to tell.
    if (abandoning)
        return false;
    if (! isAttachedDevicePresent())
        showDcpError (failure, FailureCause::unplugged, postFailure);
    else if (timeoutsInARow >= lostAfterTimeouts)
    {
        timeoutsInARow = 0;
        letGoOfSilentDevice();
        showDcpError (failure, FailureCause::stoppedAnswering, postFailure);
    }
    else
        showDcpError (failure, FailureCause::device, postFailure);
    return false;
}

bool DiceInterface::isAttachedDevicePresent()
{
    std::u16string instanceId;
    {
        const std::lock_guard<std::recursive_mutex> lock (commandLock);
        if (device == nullptr)
            return false;
        instanceId = deviceInstanceId;
    }
    const std::lock_guard<std::mutex> attach (attachLock);
    try
    {
        const auto count = bus->enumerate();
        for (uint32_t i = 0; i < count; ++i)
            if (bus->getDeviceEntry (i).instanceId == instanceId)
                return true;
        return false;
    }
    catch (const std::exception&)
    {
        return true; // the bus cannot tell: the failure is reported as it is
    }
}

void DiceInterface::showDcpError (const std::string& what, FailureCause cause, bool post)
{
    juce::String title, message;
    // A command that failed because the cable was pulled is no firmware or driver problem.
    if (cause == FailureCause::unplugged)
    {
        title = translateText ("Device Disconnected");
        message = translateText ("The Ravix was disconnected while the application was talking to it. Connect it "
                                 "again to go on.");
    }
    else if (cause == FailureCause::stoppedAnswering)
    {
        title = translateText ("Device Disconnected");
        message = translateText ("The Ravix stopped answering and was let go. It is connected again as soon as it "
                                 "answers.");
    }
    else
    {
        title = translateText ("DCP Error");
        message = translateText ("A DCP Error has occured. Please update your firmware to the most recent version. If "
                                 "firmware is up to date try repairing the driver with our driver repair wizard under "
                                 "Help and Support. If the problem is still not resolved reach out to our support team "
                                 "on discord.");
    }
    message << "\n" << translateText ("Error Message: ") << textForPeople (what);
    // On the message thread the failed command is one of a sender's loop, or of a flush: the box
    // and its modal loop come once they have returned, so that nothing the loop runs (a device
    // arriving, another flush, a quit) finds them half done.
    // The command thread's failures wait for the end of its queue: one box for what the commands
    // asked for at once found, telling the last of it.
    alerts->showFailure (title, message, post || juce::MessageManager::getInstance()->isThisTheMessageThread(), post);
}

juce::String DiceInterface::textForPeople (const std::string& errorText)
{
    juce::Logger::writeToLog ("Device error: " + juce::String (errorText));
    // "dice::BusError: opening device" says "opening device"; a retry's text names two errors.
    auto text = juce::String (errorText);
    for (int at = text.indexOf ("dice::"); at >= 0; at = text.indexOf ("dice::"))
    {
        const int colon = text.indexOf (at, ": ");
        if (colon < 0)
            break;
        text = text.substring (0, at) + text.substring (colon + 2);
    }
    return text.trim();
}

void DiceInterface::attachDevice()
{
    // A device tried again is opened quietly: its first failure was shown.
    const bool retrying = reopenWanted;
    juce::String alert;
    bool announce = false;
    uint8_t systemInformation[kelva::dice::kSystemInfoSize] = {};
    {
        const std::lock_guard<std::mutex> attach (attachLock);
        uint32_t count = 0;
        try
        {
            count = bus->enumerate();
        }
        catch (const std::exception& error)
        {
            alert = translateText ("Bus error: ")
                    + translateText ("Error enumerating bus. If you continue to get this error try repairing your "
                                     "driver from the Help and Support window under the System tab in the application.")
                    + "\n" + textForPeople (error.what()) + "\n" + ".";
        }

        if (alert.isEmpty() && count == 0)
        {
            DBG ("Attached Message Received but nothing to attach to");
            reopenWanted = false;
            return;
        }

        if (alert.isEmpty())
        {
            const auto instanceId = bus->getDeviceEntry (0).instanceId;
            bool alreadyHeld;
            {
                const std::lock_guard<std::recursive_mutex> lock (commandLock);
                alreadyHeld = device != nullptr && instanceId == deviceInstanceId;
            }
            // The start-up attach and the arrival event may both find the same device.
            if (alreadyHeld)
                return;

            try
            {
                auto opened = std::make_shared<PelkoDevice> (*bus, 0, *this);
                const std::lock_guard<std::recursive_mutex> lock (commandLock);
                device = std::move (opened);
                deviceHeld = true;
                deviceInstanceId = instanceId;
            }
            catch (const std::exception& error)
            {
                alert = translateText ("Device error: ")
                        + translateText ("Error opening device. This can happen for a number of reasons. Check if an "
                                         "instance of the application, Beta or otherwise is already running in your "
                                         "task manager. If no other instances of the application are running try "
                                         "repairing your driver from the Help and Support window under the System tab "
                                         "in the application. If the problem persists seek assistance on our discord "
                                         "channel")
                        + "\n" + textForPeople (error.what()) + "\n" + ".";
            }
        }

        const std::lock_guard<std::recursive_mutex> lock (commandLock);
        if (device != nullptr)
        {
            device->getSystemInfo (systemInformation);
            announce = true;
        }
    }

    if (! announce)
    {
        if (abandoning)
            return;
        // A device that answered wrongly while it was opened may answer well a moment later, as
        // it would after being plugged in again.
        if (alert.isNotEmpty() && ! retrying)
            showAlert ("Ravix", alert);
        requestReopen();
        return;
    }
    reopenWanted = false;

    const uint32_t build = readWord (systemInformation, 8);
    const uint32_t version = readWord (systemInformation, 12);
    const uint32_t productId = readWord (systemInformation, 52);
    const auto versionText = juce::String ((version >> 20) & 0xF) + "." + juce::String ((version >> 12) & 0xFF) + "."
                             + juce::String (version & 0xFFF) + "." + juce::String (build);
    sendActionMessage ("Connected:" + versionText + ":" + juce::String (productId));
}

void DiceInterface::detachDevice()
{
    releaseDevice();
    sendActionMessage ("Disconnected:");
}

void DiceInterface::handleBusEvent (int32_t kind)
{
    if (kind == 0)
        attachDevice();
    else if (kind == 1)
        detachDevice();
}

void DiceInterface::releaseDevice()
{
    if (uploading)
    {
        // The firmware thread holds its own reference to the device; it ends at its next frame.
        // The message thread runs the upload's loop, so it only asks.
        uploadStopRequested = true;
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
        {
            std::unique_lock<std::mutex> lock (uploadLock);
            uploadEnded.wait (lock, [this] { return ! uploading; });
        }
    }
    // What was queued for this device is not for the next one: a connection pushes the model.
    if (commands != nullptr)
        commands->dropQueued();
    std::shared_ptr<PelkoDevice> released;
    {
        // A command in progress finishes with the device it started on.
        const std::lock_guard<std::recursive_mutex> lock (commandLock);
        released = std::move (device);
        deviceInstanceId.clear();
    }
    // The device counts as held until its handle and its mutex are let go: an open that follows
    // (the same device plugged in again) would otherwise find its mutex still taken. A device
    // that arrived meanwhile is held.
    released.reset();
    const std::lock_guard<std::recursive_mutex> lock (commandLock);
    if (device == nullptr)
        deviceHeld = false;
}

bool DiceInterface::hasDevice() const
{
    return deviceHeld;
}

uint32_t DiceInterface::takeNotificationBits()
{
    const std::lock_guard<std::mutex> lock (notificationLock);
    return std::exchange (pendingBits, 0u);
}

void DiceInterface::addNotificationBits (uint32_t bits)
{
    bool wasEmpty;
    {
        const std::lock_guard<std::mutex> lock (notificationLock);
        wasEmpty = pendingBits == 0;
        pendingBits |= bits;
    }
    if (wasEmpty && ! uploading)
        sendActionMessage ("user:");
}

bool DiceInterface::selectNvmSegment (const std::string& name)
{
    const std::lock_guard<std::recursive_mutex> lock (commandLock);
    if (device == nullptr || ! device->isNvmSupported())
        return false;
    const auto& segments = device->getNvmSegments();
    for (size_t i = 0; i < segments.size(); ++i)
    {
        const std::string segmentName (segments[i].name, strnlen (segments[i].name, sizeof (segments[i].name)));
        if (segmentName == name)
        {
            selectedNvmSegment = (int32_t) i;
            return true;
        }
    }
    return false;
}

bool DiceInterface::uploadFirmware (const juce::String& imagePath, const std::string& segmentName,
                                    uint32_t expectedSize, uint32_t expectedCrc)
{
    juce::MemoryBlock file;
    if (imagePath.isEmpty() || ! juce::File (imagePath).loadFileAsData (file))
        return false;
    return uploadFirmwareImage (std::vector<uint8_t> (static_cast<const uint8_t*> (file.getData()),
                                                      static_cast<const uint8_t*> (file.getData()) + file.getSize()),
                                segmentName, expectedSize, expectedCrc);
}

bool DiceInterface::uploadFirmwareImage (std::vector<uint8_t> image, const std::string& segmentName,
                                         uint32_t expectedSize, uint32_t expectedCrc)
{
    std::shared_ptr<PelkoDevice> held;
    {
        const std::lock_guard<std::recursive_mutex> lock (commandLock);
        held = device;
    }
    if (held == nullptr || uploading || ! selectNvmSegment (segmentName))
        return false;
    const auto segment = selectedNvmSegment;

    // An image that is not the one the caller checked, or cannot be the device's, never
    // reaches the memory: the segment stays as it was.
    const auto capacity = held->getNvmSegments()[(size_t) segment].size;
    if (image.empty() || image.size() > capacity || image.size() != expectedSize
        || kelva::dice::dcp_crc32 (image.data(), (uint32_t) image.size()) != expectedCrc)
    {
        DBG ("Firmware image refused: " << (int64_t) image.size() << " bytes for a segment of " << (int64_t) capacity);
        return false;
    }

    uploadStopRequested = false;
    lastUploadLostDevice = false;
    uploading = true;
    bool verified = false;
    {
        DiceNVMBackgroundThread thread (std::move (image), segment, held, *this);
        held->setFirmwareThread (&thread);
        if (uploadRunner)
            uploadRunner (thread);
        else
        {
            thread.startThread (juce::Thread::Priority::normal);
            thread.waitForThreadToExit (-1);
        }
        held->setFirmwareThread (nullptr);
        verified = thread.wasVerified();
        lastUploadLostDevice = thread.wasDeviceLost();
    }
    endUpload();
    return verified;
}

void DiceInterface::endUpload()
{
    {
        const std::lock_guard<std::mutex> lock (uploadLock);
        uploading = false;
    }
    uploadEnded.notify_all();
    bool pending;
    {
        const std::lock_guard<std::mutex> lock (notificationLock);
        pending = pendingBits != 0;
    }
    if (pending)
        sendActionMessage ("user:");
}

void DiceInterface::runNvmOperation (PelkoDevice& target, const std::function<void (kelva::dice::Device&)>& operation)
{
    const std::lock_guard<std::recursive_mutex> lock (commandLock);
    operation (target);
}

void DiceInterface::getSystemInformation (uint8_t* buffer)
{
    const std::lock_guard<std::recursive_mutex> lock (commandLock);
    if (device != nullptr)
        device->getSystemInfo (buffer);
    else
        std::fill (buffer, buffer + kelva::dice::kSystemInfoSize, uint8_t {});
}

void DiceInterface::setAlertHandler (AlertHandler handler)
{
    const std::lock_guard<std::mutex> lock (alerts->lock);
    alerts->handler = std::move (handler);
}

void DiceInterface::showAlert (const juce::String& title, const juce::String& message)
{
    alerts->show (title, message);
}

void DiceInterface::AlertChannel::showFailure (const juce::String& title, const juce::String& message, bool post,
                                               bool hold)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // One box at a time: a device that keeps failing must not stack modal loops. A box still
        // to open tells the latest failure, which says most (the device let go, unplugged).
        if (failureOpen)
        {
            DBG ("DCP Error while an alert is open: " << message);
            return;
        }
        if (post || failurePosted)
        {
            postedTitle = title;
            postedMessage = message;
            failurePosted = true;
            if (hold || std::exchange (postScheduled, true))
                return;
        }
        else
            failureOpen = true;
    }
    if (! post)
    {
        show (title, message);
        const std::lock_guard<std::mutex> guard (lock);
        failureOpen = false;
        return;
    }
    schedulePosted();
}

void DiceInterface::AlertChannel::releaseHeld()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (! failurePosted || std::exchange (postScheduled, true))
            return;
    }
    schedulePosted();
}

void DiceInterface::AlertChannel::schedulePosted()
{
    // Round the message loop twice: on Windows the framework takes every message queued by then
    // at once and runs the rest of them only after this one has returned, so a box opened at the
    // first turn would hold back what was posted just before it (the device's leaving, which the
    // box's loop has to see before the device comes back).
    juce::MessageManager::callAsync ([channel = weak_from_this()] {
        juce::MessageManager::callAsync ([channel] {
            if (const auto open = channel.lock())
                open->showPosted();
        });
    });
}

void DiceInterface::AlertChannel::showPosted()
{
    juce::String title, message;
    {
        const std::lock_guard<std::mutex> guard (lock);
        failurePosted = false;
        postScheduled = false;
        failureOpen = true;
        title = std::exchange (postedTitle, {});
        message = std::exchange (postedMessage, {});
    }
    show (title, message);
    const std::lock_guard<std::mutex> guard (lock);
    failureOpen = false;
}

void DiceInterface::AlertChannel::show (const juce::String& title, const juce::String& message)
{
    AlertHandler shown;
    {
        const std::lock_guard<std::mutex> guard (lock);
        shown = handler;
    }
    if (shown)
        shown (title, message);
    else
        juce::Logger::writeToLog ("Alert: " + title + ": " + message);
}
