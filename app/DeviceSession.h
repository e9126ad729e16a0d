#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ControlValueChangeListener;
class DiceInterface;
class PlaybackEngine;

// The main content's side of the device: the device interface and the control bridge over
// the model, the state block the device's notifications deliver, the connection state and the
// system information the device reports.
class DeviceSession
{
public:
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& text)>;
    using DeviceInterfaceFactory = std::function<std::shared_ptr<DiceInterface>()>;
    using EngineAccess = std::function<std::shared_ptr<PlaybackEngine>()>;

    // Builds the bridge over the model; the device interface comes with open().
    DeviceSession (juce::ValueTree modelRoot, EngineAccess engineAccess);
    ~DeviceSession();

    // Makes the device interface (the factory when given) and returns the text of the error
    // when the driver interface cannot be loaded; the session then stays without a device.
    juce::String createInterface (const DeviceInterfaceFactory& factory);
    // Attaches the device and sends its messages to the listener.
    void open (juce::ActionListener& listener, const AlertHandler& alertHandler);
    void close (juce::ActionListener& listener);

    // A "user:" notification: momentary buttons, or a new state block with buttons, encoders
    // and faders.
    void handleNotification();
    void markConnected (int productId);
    // Returns whether the device had been connected (a later connection is then a reconnection).
    bool markDisconnected();
    bool isConnected() const noexcept { return connected; }
    bool isReconnecting() const noexcept { return reconnectPending; }
    void reconnectDone() noexcept { reconnectPending = false; }

    bool sendCommand (int32_t category, int32_t opcode, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                      uint32_t* outputLength);
    void setPollingEnabled (bool on);
    void setSendingSwitch (bool on);
    void setProfileLoading (bool loading);
    // The profile load's hold: sending stays off whatever the switch says until it is released.
    void setSendingHeld (bool held);
    bool isSendingSwitchOn() const noexcept { return sendingSwitch; }

    // Device information (zeros and empty without a connected device).
    juce::String getSerialNumber();
    // The same for the message thread, which a slow device must not hold: the serial number (empty
    // without an answer) is handed over when it came, at once from a device that keeps up.
    void readSerialNumber (std::function<void (const juce::String&)> onSerial);
    void getFpgaVersion (uint32_t& version);
    void getDiceVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build);
    void getFirmwareVersion (uint32_t& major, uint32_t& minor, uint32_t& patch, uint32_t& build);

    std::shared_ptr<DiceInterface> getDiceInterface() const { return diceInterface; }
    std::shared_ptr<ControlValueChangeListener> getControlBridge() const { return controlBridge; }

private:
    void readSystemVersions (std::array<uint32_t, 6>& words);
    void applyStateBlock (const std::array<uint8_t, 12>& block);

    std::shared_ptr<DiceInterface> diceInterface;
    std::shared_ptr<ControlValueChangeListener> controlBridge;
    EngineAccess engineAccess;
    std::array<uint8_t, 12> lastStateBlock {};
    bool haveStateBlock = false;
    bool ignoreFaderPositions = false;
    bool connected = false;
    bool reconnectPending = false;
    bool sendingSwitch = true;
    bool sendingHeld = false;
    // Answers that come from the message loop after the session has gone are dropped.
    std::shared_ptr<bool> aliveToken = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSession)
};
