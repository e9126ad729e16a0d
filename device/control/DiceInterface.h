#pragma once

#include "VendorCommandTarget.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class DiceNVMBackgroundThread;
class PelkoBus;
class PelkoDevice;
namespace kelva::dice
{
class Device;
}

// The application's single owner of the device: attaches it on arrival, releases it on
// removal, runs every vendor command under one lock, collects the device's notification
// bits and announces all of it by action messages ("Connected:", "Disconnected:", "user:").
class DiceInterface : public juce::ActionBroadcaster,
                      public VendorCommandTarget
{
public:
    // How an alert reaches the user: title and text; returns when it was closed. Called on any
    // thread. The shell installs a message box, tests record them; without one they are logged.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& message)>;

    // Runs the firmware thread of an upload: starts it and returns once it has ended (message
    // thread). The shell shows it in the framework's progress window, whose modal loop keeps the
    // message loop turning, so the thread's alerts are shown meanwhile. Without one the caller
    // waits for the thread (headless runs, whose alert handlers do not need the message loop).
    using UploadRunner = std::function<void (DiceNVMBackgroundThread& firmwareThread)>;

    // Loads the driver interface and starts watching the bus; its errors pass to the caller.
    DiceInterface();
    ~DiceInterface() override;

    // A failure is shown in a box: called on the message thread, the box opens from the message
    // loop once the caller has returned; on another thread, the caller waits until it was closed.
    // On the message thread the command goes out on the interface's command thread, in the order
    // asked; the caller waits for a write only while the device keeps up (messageThreadWaitMs)
    // and otherwise gets true for a write that is on its way. A read goes ahead of the writes
    // still queued and is waited for.
    bool sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                      uint32_t* outputLength) override;

    // How long the message thread waits for a command before it leaves it to the command thread
    // and goes on with the window; until the queue is empty again it no longer waits.
    static constexpr int messageThreadWaitMs = 150;

    // A read for the message thread that must not hold it: the answer is handed over at once
    // when it came within messageThreadWaitMs, else from the message loop once it came. Without
    // a device it is "not answered" at once; nothing is handed over when the device was let go
    // or the commands were abandoned meanwhile.
    void readCommand (int32_t category, int32_t opcode, uint32_t capacity, Answer onAnswer) override;

    // At a quit: the queued commands are dropped (the next connection pushes the model anyway)
    // and a command or an open under way gives up its wait for the device's answer.
    void abandonCommands();

    void attachDevice();
    // The start-up attach: waits for it up to waitMs on the calling thread, and leaves a device
    // slower than that to announce itself when it is open.
    void attachDeviceWaiting (int waitMs);
    void detachDevice();
    bool hasDevice() const;

    uint32_t takeNotificationBits();
    void addNotificationBits (uint32_t bits);

    // Selects the first NVM segment of the attached device whose 16-byte name equals the given
    // one; false (selection unchanged) without a device, NVM support or a match.
    bool selectNvmSegment (const std::string& name);
    int32_t getSelectedNvmSegment() const noexcept { return selectedNvmSegment; }

    // Writes a firmware image file into the named segment through the upload runner (message
    // thread; returns when the upload's thread has ended) and returns whether the device's CRC of the programmed range
    // equals the image's. Nothing is erased unless the file holds exactly
    // expectedSize bytes with the expected CRC, is not empty and fits the segment. While the
    // upload runs no other command is sent and "user:" waits until it has ended.
    bool uploadFirmware (const juce::String& imagePath, const std::string& segmentName, uint32_t expectedSize,
                         uint32_t expectedCrc);
    // The same for an image already in memory: the device is programmed from exactly these bytes.
    bool uploadFirmwareImage (std::vector<uint8_t> image, const std::string& segmentName, uint32_t expectedSize,
                              uint32_t expectedCrc);
    bool isUploading() const noexcept { return uploading; }
    // Whether the last upload ended because the device was unplugged (its thread showed nothing:
    // the caller tells the user once).
    bool didLastUploadLoseTheDevice() const noexcept { return lastUploadLostDevice; }

    // Whether the attached device is still on the bus, asked after a command failed.
    bool isAttachedDevicePresent();
    // An error's text for a box: the library's internal error names go to the log only.
    static juce::String textForPeople (const std::string& errorText);
    void setUploadRunner (UploadRunner runner) { uploadRunner = std::move (runner); }
    bool isHoldingCommands() const override { return uploading; }
    bool isUploadStopRequested() const noexcept { return uploadStopRequested; }

    // One NVM operation of the firmware thread, under the command lock like any command.
    void runNvmOperation (PelkoDevice& target, const std::function<void (kelva::dice::Device&)>& operation);

    // The attached device's 112-byte system information, or zeros without one.
    void getSystemInformation (uint8_t* buffer);

    void setAlertHandler (AlertHandler handler);

    // Called by the bus on its thread: 0 a device arrived, 1 one was removed.
    void handleBusEvent (int32_t kind);

    // Shown on the message thread; the calling thread waits until it was closed.
    void showAlert (const juce::String& title, const juce::String& message);

    // Commands that time out in a row before the device counts as lost: it is let go as after an
    // unplug, so that no further command holds the message thread for the response time-out.
    static constexpr int lostAfterTimeouts = 3;
    // A device that could not be opened, or was let go for not answering, is tried again this
    // often, away from the message thread, until it opens or leaves the bus.
    static constexpr int reopenIntervalMs = 1000;

private:
    class Reopener;
    class CommandThread;
    struct QueuedCommand;

    bool runCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                     uint32_t* outputLength, bool postFailure);

    void letGoOfSilentDevice();
    void requestReopen();
    void releaseDevice();
    void endUpload();
    enum class FailureCause
    {
        device,
        unplugged,
        stoppedAnswering
    };
    void showDcpError (const std::string& what, FailureCause cause, bool post);

    uint32_t pendingBits = 0;
    std::mutex notificationLock;
    std::shared_ptr<PelkoBus> bus;
    std::shared_ptr<PelkoDevice> device;
    // Whether device is set, for asking without waiting for the command under way.
    std::atomic<bool> deviceHeld { false };
    std::u16string deviceInstanceId;
    mutable std::recursive_mutex commandLock;
    // Spans enumerate, open and replace, so that the start-up attach and an arrival never race.
    std::mutex attachLock;
    // Shared with the boxes posted to the message loop, which may come after the interface is gone.
    struct AlertChannel : std::enable_shared_from_this<AlertChannel>
    {
        void show (const juce::String& title, const juce::String& message);
        // A command's failure: shown at once, or, when posted, with the latest failure's text;
        // held, it is posted only once released.
        void showFailure (const juce::String& title, const juce::String& message, bool post, bool hold);
        void releaseHeld();
        void schedulePosted();
        void showPosted();
        std::mutex lock;
        AlertHandler handler;
        bool failureOpen = false;
        bool failurePosted = false;
        bool postScheduled = false;
        juce::String postedTitle, postedMessage;
    };
    std::shared_ptr<AlertChannel> alerts = std::make_shared<AlertChannel>();
    int32_t selectedNvmSegment = -1;
    UploadRunner uploadRunner;
    std::atomic<bool> uploading { false };
    std::atomic<bool> uploadStopRequested { false };
    std::atomic<bool> lastUploadLostDevice { false };
    std::mutex uploadLock;
    std::condition_variable uploadEnded;
    std::atomic<int> timeoutsInARow { 0 };
    // Set while the device is to be opened again; its failures are then not shown again.
    std::atomic<bool> reopenWanted { false };
    std::mutex reopenLock;
    std::unique_ptr<Reopener> reopener;
    std::atomic<bool> abandoning { false };
    std::thread startupAttach;
    std::unique_ptr<CommandThread> commands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceInterface)
};
