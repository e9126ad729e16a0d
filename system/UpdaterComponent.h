#pragma once

#include "FirmwareVersionInfo.h"
#include "InstallerSignature.h"
#include "UpdateDialogs.h"
#include "UpdateManifest.h"
#include "UpdateTrustAnchors.h"

#include "core/TranslationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DiceInterface;

// The hidden update component of the main content: it checks the maker's signed update manifest,
// asks the user, updates the device's firmware and starts the application's installer. Nothing
// downloaded is used before its signature or digest was checked.
class UpdaterComponent : public juce::Component,
                         public juce::ActionListener,
                         public juce::Button::Listener
{
public:
    // How an alert reaches the user (title, text, the text of its one button); the main content
    // shows it.
    using AlertHandler =
        std::function<void (const juce::String& title, const juce::String& text, const juce::String& buttonText)>;
    // How a question reaches the user (title, text, OK text, Cancel text); true for OK.
    using QuestionHandler = std::function<bool (const juce::String& title, const juce::String& text,
                                                const juce::String& okText, const juce::String& cancelText)>;

    // Fetches the update manifest behind the "checking" window.
    class UpdateDownloadBackgroundThread;

    // What reading a downloaded manifest gave.
    enum class ManifestReading
    {
        verified,
        notVerified, // no signature, a wrong one, or none by a trusted key
        unreadable // signed, but no manifest
    };

    explicit UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot);
    ~UpdaterComponent() override;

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
    // The message boxes, questions, file choice and quit request (production ones by default).
    void setDialogs (std::unique_ptr<UpdateDialogs> replacement);
    // Whom updates must come from; the build's own by default.
    void setTrustAnchors (UpdateTrustAnchors anchors) { trustAnchors = std::move (anchors); }
    // Replaces the installer's code-signature check (tests of the Windows build, whose test
    // installers carry no signature).
    using SignatureCheck = std::function<InstallerSignature::Outcome (void* heldFile, const juce::File& installer)>;
    void setInstallerSignatureCheck (SignatureCheck check) { signatureCheck = std::move (check); }

    // Where update files come from: the setting "firmwareAssetsBase", without a trailing "/".
    static juce::String getFirmwareAssetsBase();
    // Checks the manifest's signature against the trusted keys before anything of it is read,
    // then reads it; only a verified manifest is kept for the update that follows.
    ManifestReading readManifest (const juce::MemoryBlock& manifestBytes, const juce::String& signatureText);

    // Refreshes the version of the firmware in the device; true when the device told one.
    bool readDeviceFirmwareVersion();
    // Reads an image file and keeps its bytes when it is an image for the connected model
    // ("connectedProdID"); true when it is. A refused image leaves no version behind.
    bool readFirmwareImageInfo (const juce::File& image);
    // Downloads the image for the connected model into "RAVIX" in the temporary folder and
    // reads it; false when the download was cancelled or failed (told to the user).
    bool downloadFirmware();
    // Where firmware images come from, until the maker names its server.
    static constexpr const char* defaultFirmwareAssetsBase = "https://downloads.ravix.invalid/FirmwareAssets/RAVIX/";

    const FirmwareVersionInfo& getDeviceVersion() const noexcept { return deviceVersion; }
    const FirmwareVersionInfo& getImageVersion() const noexcept { return imageVersion; }

    // Tests the image last read against the device, asks where the test leaves a doubt, loads
    // it and steps the device through verification and installation (vendor command 0x810).
    // The caller stops the device poll around it. True when every step completed.
    bool uploadFirmware();

    // The update check; manual is false for the automatic check at connection. With the
    // setting "developerMode" a manual check programs a local file instead.
    void startManualFirmwareUpdate (bool manual);
    // Starts the manifest download; false when there is no manifest address.
    bool checkForUpdates();
    // "UpdateInfo:<status>" from the manifest download.
    void actionListenerCallback (const juce::String& message) override;
    // Reads the downloaded manifest, asks and updates.
    void evaluateManifest();
    // The update questions: 1 for the first button, 0 for the second or a closed window.
    int askUser (const juce::String& title, const juce::String& message, const juce::String& textBlock,
                 const juce::String& firstButton, const juce::String& secondButton);
    int askUserWithAutoCheckToggle (const juce::String& title, const juce::String& message,
                                    const juce::String& textBlock, const juce::String& firstButton,
                                    const juce::String& secondButton);
    // Downloads the application archive, unpacks it and starts its installer, then asks the
    // application to quit; true when the installer was started.
    bool downloadAndRunAppUpdate();
    void buttonClicked (juce::Button* button) override;

    // The manifest download of the current check, while there is one.
    UpdateDownloadBackgroundThread* getCheckThread() const noexcept { return checkThread.get(); }

    // Loads a firmware image into the device's update segment, with the device poll stopped
    // meanwhile. The image must be the one its source announced (size and CRC-32), or nothing
    // is written. Failures are reported to the user; true when the image was loaded and verified.
    bool uploadFirmware (const juce::String& imagePath, uint32_t expectedSize, uint32_t expectedCrc);
    bool isUpdateInProgress() const noexcept { return updateInProgress; }
    // From a check's start until its manifest download's outcome has been handled.
    bool isCheckInProgress() const noexcept { return checkInProgress; }

private:
    void showAlert (const juce::String& title, const juce::String& text,
                    const juce::String& buttonText = translateText ("OK"));
    void showVerificationFailed();
    void setPolling (bool on);
    // Downloads one update file of that name below the base address into target, up to limit
    // bytes; false when cancelled or failed (told to the user).
    bool downloadUpdateFile (const juce::File& target, juce::int64 limit);
    // A downloaded file's bytes, only when it holds no more than limit.
    static bool loadDownloaded (const juce::File& file, juce::int64 limit, juce::MemoryBlock& bytes);
    // Checks the image's bytes against its digest in the verified manifest, then its header.
    bool readDownloadedImage (const juce::File& image, bool mini);
    bool readFirmwareImage (const juce::MemoryBlock& bytes, const juce::File& image);
    void runFirmwareUpdate();
    void runApplicationUpdate (const juce::String& ownVersion);
    void developerUpload();
    bool startInstaller (const juce::File& installer);
    bool ask (const juce::String& title, const juce::String& text, const juce::String& okText,
              const juce::String& cancelText);
    // Selects "Update" and loads the image into it with the two alerts of a failed load; a
    // failed load calls beforeFailureMessage before its alert.
    bool loadImage (std::vector<uint8_t> image, uint32_t expectedSize, uint32_t expectedCrc,
                    const std::function<void()>& beforeFailureMessage);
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
    bool checkInProgress = false;
    bool appUpdateAvailable = false;
    bool reportUpToDate = false;
    std::function<void (bool)> devicePolling;
    AlertHandler alertHandler;
    QuestionHandler questionHandler;
    std::unique_ptr<UpdateDialogs> dialogs;
    UpdateTrustAnchors trustAnchors = UpdateTrustAnchors::builtIn();
    SignatureCheck signatureCheck;
    std::unique_ptr<UpdateDownloadBackgroundThread> checkThread;
    juce::File manifestFile, signatureFile;
    std::optional<UpdateManifest> manifest;
    std::unique_ptr<juce::ToggleButton> autoCheckToggle;
    FirmwareVersionInfo deviceVersion, imageVersion;
    // The bytes of the image last read, exactly as they passed its checks.
    std::vector<uint8_t> imageBytes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdaterComponent)
};
