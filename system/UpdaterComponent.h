#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class DiceInterface;

// The hidden update component of the main content: the test mode that the command line asks
// for, the device it updates and the loading of a firmware image into that device.
class UpdaterComponent : public juce::Component
{
public:
    // How an alert reaches the user (title, text); the main content shows it.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& text)>;

    // Fetches the update manifest behind the "checking" window.
    class UpdateDownloadBackgroundThread;

    explicit UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot);

    void setTestMode (bool on) { testMode = on; }
    bool isTestMode() const { return testMode; }

    // Keeps the device interface and a copy of the device's system information.
    void setDiceInterface (std::shared_ptr<DiceInterface> device);
    const std::array<uint8_t, 112>& getSystemInformation() const noexcept { return systemInformation; }

    // Switches the device poll off for the length of an update and on again afterwards.
    void setDevicePollingSwitch (std::function<void (bool)> pollingSwitch)
    {
        devicePolling = std::move (pollingSwitch);
    }
    void setAlertHandler (AlertHandler handler) { alertHandler = std::move (handler); }

    // The update check; userRequested is false for the automatic check at connection.
    // Nothing is checked yet: there is no download server client.
    void startManualFirmwareUpdate (bool userRequested);

    // Loads a firmware image into the device's update segment, with the device poll stopped
    // meanwhile. The image must be the one its source announced (size and CRC-32), or nothing
    // is written. Failures are reported to the user; true when the image was loaded and verified.
    bool uploadFirmware (const juce::String& imagePath, uint32_t expectedSize, uint32_t expectedCrc);
    bool isUpdateInProgress() const noexcept { return updateInProgress; }

private:
    void showAlert (const juce::String& title, const juce::String& text);

    std::shared_ptr<juce::ValueTree> root;
    std::shared_ptr<DiceInterface> diceInterface;
    std::array<uint8_t, 112> systemInformation {};
    bool testMode = false;
    bool updateInProgress = false;
    std::function<void (bool)> devicePolling;
    AlertHandler alertHandler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};
