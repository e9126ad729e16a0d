#pragma once

#include "VendorCommandTarget.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class PelkoBus;
class PelkoDevice;

// The application's single owner of the device: attaches it on arrival, releases it on
// removal, runs every vendor command under one lock, collects the device's notification
// bits and announces all of it by action messages ("Connected:", "Disconnected:", "user:").
class DiceInterface : public juce::ActionBroadcaster,
                      public VendorCommandTarget
{
public:
    // How an alert reaches the user: title and text; returns when it was closed. Tests
    // replace it; the default shows a modal message box on the message thread.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& message)>;

    // Loads the driver interface and starts watching the bus; its errors pass to the caller.
    DiceInterface();
    ~DiceInterface() override;

    bool sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                      uint32_t* outputLength) override;

    void attachDevice();
    void detachDevice();
    bool hasDevice() const;

    uint32_t takeNotificationBits();
    void addNotificationBits (uint32_t bits);

    // The attached device's 112-byte system information, or zeros without one.
    void getSystemInformation (uint8_t* buffer);

    void setAlertHandler (AlertHandler handler);

    // Called by the bus on its thread: 0 a device arrived, 1 one was removed.
    void handleBusEvent (int32_t kind);

private:
    void releaseDevice();
    void showAlert (const juce::String& title, const juce::String& message);
    void showDcpError (const std::string& what);

    uint32_t pendingBits = 0;
    std::mutex notificationLock;
    std::shared_ptr<PelkoBus> bus;
    std::shared_ptr<PelkoDevice> device;
    std::u16string deviceInstanceId;
    mutable std::recursive_mutex commandLock;
    // Spans enumerate, open and replace, so that the start-up attach and an arrival never race.
    std::mutex attachLock;
    std::mutex alertHandlerLock;
    AlertHandler alertHandler;
    std::atomic<bool> dcpAlertOpen { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceInterface)
};
