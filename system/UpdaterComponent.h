#pragma once

#include "FirmwareVersionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DiceInterface;

// The hidden update component of the main content: the test mode that the command line asks
// for, the device it updates and the loading of a firmware image into that device.
class UpdaterComponent : public juce::Component
{
public:
    // How an alert reaches the user (title, text); the main content shows it.
    using AlertHandler = std::function<void (const juce::String& title, const juce::String& text)>;
    // How a question reaches the user (title, text, OK text, Cancel text); true for OK.
    using QuestionHandler = std::function<bool (const juce::String& title, const juce::String& text,
                                                const juce::String& okText, const juce::String& cancelText)>;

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
    void setQuestionHandler (QuestionHandler handler) { questionHandler = std::move (handler); }

    // Refreshes the version of the firmware in the device; true when the device told one.
    bool readDeviceFirmwareVersion();
    // Reads an image file and keeps its bytes when it is an image for the connected model
    // ("connectedProdID"); true when it is. A refused image leaves no version behind.
    bool readFirmwareImageInfo (const juce::File& image);
    // Downloads the image for the connected model into "RAVIX" in the temporary folder and
    // reads it; false when the download was cancelled or failed (told to the user).
    bool downloadFirmware();
    // Where firmware images come from, until the maker names its server.
    static constexpr const char* defaultFirmwareAssetsBase = "https://downloads.ravix.invalid/firmware";

    const FirmwareVersionInfo& getDeviceVersion() const noexcept { return deviceVersion; }
    const FirmwareVersionInfo& getImageVersion() const noexcept { return imageVersion; }

    // Tests the image last read against the device, asks where the test leaves a doubt, loads
    // it and steps the device through verification and installation (vendor command 0x810).
    // The caller stops the device poll around it. True when every step completed.
    bool uploadFirmware();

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
    bool ask (const juce::String& title, const juce::String& text, const juce::String& okText,
              const juce::String& cancelText);
    // Selects "Update" and loads the image into it with the two alerts of a failed load.
    bool loadImage (std::vector<uint8_t> image, uint32_t expectedSize, uint32_t expectedCrc);
    // One step of the device's update states; true only when the command completed with a
    // 4-byte status of 0.
    bool sendUpdateStep (int opcode);
    // Runs the device's own progress window; true when the device finished its work.
    bool followDeviceProgress (const juce::String& title);
    bool abandonUpdate();

    std::shared_ptr<juce::ValueTree> root;
    std::shared_ptr<DiceInterface> diceInterface;
    std::array<uint8_t, 112> systemInformation {};
    bool testMode = false;
    bool updateInProgress = false;
    std::function<void (bool)> devicePolling;
    AlertHandler alertHandler;
    QuestionHandler questionHandler;
    FirmwareVersionInfo deviceVersion, imageVersion;
    // The bytes of the image last read, exactly as they passed its checks.
    std::vector<uint8_t> imageBytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};
