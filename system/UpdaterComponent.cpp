#include "UpdaterComponent.h"

#include "DCPPollTask.h"
#include "FirmwareImageHeader.h"
#include "UpdateDownloadTask.h"

#include "core/AppFolders.h"
#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "device/control/DiceInterface.h"
#include "device/transport/BusConfig.h"
#include "device/transport/Device.h"

namespace
{
const char* const updateSegment = "Update";
constexpr int updateStateCommand = 0x810;
constexpr int versionCommand = 0x80F;

enum UpdateStep
{
    startUpdate = 0,
    verifyImage = 1,
    abandonSteps = 2,
    installImage = 3,
    finishUpdate = 4
};

uint32_t wordAt (const uint8_t* bytes)
{
    return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
}
} // namespace

UpdaterComponent::UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{
    setVisible (false);
}

void UpdaterComponent::setDiceInterface (std::shared_ptr<DiceInterface> device)
{
    diceInterface = std::move (device);
    systemInformation.fill (0);
    if (diceInterface != nullptr)
        diceInterface->getSystemInformation (systemInformation.data());
}

void UpdaterComponent::startManualFirmwareUpdate (bool)
{}

void UpdaterComponent::showAlert (const juce::String& title, const juce::String& text)
{
    if (alertHandler)
        alertHandler (title, text);
    else
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, text, translateText ("OK"));
}

bool UpdaterComponent::ask (const juce::String& title, const juce::String& text, const juce::String& okText,
                            const juce::String& cancelText)
{
    if (questionHandler)
        return questionHandler (title, text, okText, cancelText);
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, text, okText, cancelText);
}

bool UpdaterComponent::readDeviceFirmwareVersion()
{
    deviceVersion = {};
    if (diceInterface == nullptr || ! diceInterface->hasDevice())
        return false;
    uint8_t reply[24] {};
    uint32_t replyLength = sizeof (reply);
    if (! diceInterface->sendCommand (versionCommand, 0, nullptr, 0, reply, &replyLength) || replyLength < 8)
        return false;
    deviceVersion.setVersion (wordAt (reply), wordAt (reply + 4));
    deviceVersion.manufacturerId = wordAt (systemInformation.data() + 48);
    deviceVersion.productId = wordAt (systemInformation.data() + 52);
    return deviceVersion.holdsVersion();
}

bool UpdaterComponent::readFirmwareImageInfo (const juce::File& image)
{
    imageVersion = {};
    imageBytes.clear();
    juce::MemoryBlock bytes;
    if (image.getFullPathName().isEmpty() || image.isDirectory() || ! image.loadFileAsData (bytes))
        return false;
    const auto version = FirmwareImageHeader::versionForModel (
        bytes, UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0));
    if (! version)
        return false;
    imageVersion = *version;
    imageVersion.setPath (image.getFullPathName());
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    imageBytes.assign (data, data + bytes.getSize());
    return true;
}

bool UpdaterComponent::downloadFirmware()
{
    const bool mini = UserSettings::get().getIntValue (SettingKeys::connectedProdID, 0) == kelva::dice::kProductIdMini;
    const juce::String name = mini ? "Ravix_MINI_firmware.bin" : "Ravix_firmware.bin";
    const auto base = UserSettings::get()
                          .getValue (SettingKeys::firmwareAssetsBase, defaultFirmwareAssetsBase)
                          .trimCharactersAtEnd ("/");
    const auto folder = AppFolders::getTemporaryLocation();
    folder.createDirectory();
    const auto target = folder.getChildFile (name);
    target.deleteFile();

    UpdateDownloadTask download (juce::URL (base + "/" + name), target);
    if (! download.runModally())
        return false;
    if (download.getStatus() != 200)
    {
        showAlert (translateText ("Update Download Failed"),
                   translateText ("Could not download update. Received Status Code: ")
                       + juce::String (download.getStatus()));
        return false;
    }
    // An unusable image is told by uploadFirmware, which finds no version.
    readFirmwareImageInfo (target);
    return true;
}

bool UpdaterComponent::loadImage (std::vector<uint8_t> image, uint32_t expectedSize, uint32_t expectedCrc)
{
    if (! diceInterface->selectNvmSegment (updateSegment))
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Update segment does not exist or device does not support this method of upload. "
                                  "Cannot upload new image."));
        return false;
    }
    if (diceInterface->uploadFirmwareImage (std::move (image), updateSegment, expectedSize, expectedCrc))
        return true;
    showAlert (translateText ("Firmware update"),
               translateText ("An error occurred. Could not load firmware image to the device."));
    return false;
}

bool UpdaterComponent::uploadFirmware (const juce::String& imagePath, uint32_t expectedSize, uint32_t expectedCrc)
{
    if (diceInterface == nullptr || updateInProgress)
        return false;

    const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
    if (devicePolling)
        devicePolling (false);

    juce::MemoryBlock file;
    std::vector<uint8_t> image;
    if (juce::File (imagePath).loadFileAsData (file))
        image.assign (static_cast<const uint8_t*> (file.getData()),
                      static_cast<const uint8_t*> (file.getData()) + file.getSize());
    const bool loaded = loadImage (std::move (image), expectedSize, expectedCrc);

    if (devicePolling)
        devicePolling (true);
    return loaded;
}

bool UpdaterComponent::sendUpdateStep (int opcode)
{
    if (diceInterface == nullptr)
        return false;
    // Starts non-zero: a command that never completed must not read as "go on".
    uint8_t status[4] { 0xFF, 0xFF, 0xFF, 0xFF };
    uint32_t statusLength = sizeof (status);
    return diceInterface->sendCommand (updateStateCommand, opcode, nullptr, 0, status, &statusLength)
           && statusLength == sizeof (status) && wordAt (status) == 0;
}

bool UpdaterComponent::followDeviceProgress (const juce::String& title)
{
    DCPPollTask poll (title + "\n\n", diceInterface);
    return poll.runModally() && ! poll.hasFailed();
}

bool UpdaterComponent::abandonUpdate()
{
    sendUpdateStep (abandonSteps);
    return false;
}

bool UpdaterComponent::uploadFirmware()
{
    if (diceInterface == nullptr || ! diceInterface->selectNvmSegment (updateSegment))
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Update segment does not exist or device does not support this method of upload. "
                                  "Cannot upload new image.")
                       + "\n\n");
        return false;
    }
    if (! deviceVersion.holdsVersion())
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Error obtaining current application info from the device.") + "\n"
                       + translateText ("Cannot safely upload new image.") + "\n\n");
        return false;
    }

    const auto title = translateText ("File Upload");
    if (! imageVersion.holdsVersion() || imageBytes.empty())
    {
        showAlert (title, translateText ("Invalid firmware file : ") + imageVersion.path + "\n "
                              + translateText ("Cannot upload new image.") + "\n\n");
        return false;
    }
    if (imageVersion.manufacturerId != deviceVersion.manufacturerId)
    {
        showAlert (title, translateText ("Manufacturer information for the new firmware does not match the device.")
                              + "\n\n" + translateText ("Compatibility with this firmware cannot be guaranteed.")
                              + "\n\n" + translateText ("Update will not continue."));
        return false;
    }
    if (imageVersion.productId != deviceVersion.productId
        && ! ask (title,
                  translateText ("Product ID information for the new firmware does not match the device.") + "\n\n"
                      + translateText ("Compatibility with this firmware cannot be guaranteed.") + "\n\n"
                      + translateText ("Continue?"),
                  {}, {}))
        return false;
    if (! imageVersion.isNewerThan (deviceVersion)
        && ! ask (title,
                  translateText ("Downgrading firmware to version ") + imageVersion.versionText
                      + translateText (" from version ") + deviceVersion.versionText + ".\n\n"
                      + translateText ("Continue?"),
                  translateText ("OK"), translateText ("Cancel")))
        return false;

    if (! sendUpdateStep (startUpdate))
        return abandonUpdate();
    const auto size = (uint32_t) imageBytes.size();
    const auto crc = kelva::dice::dcp_crc32 (imageBytes.data(), size);
    if (! loadImage (imageBytes, size, crc))
        return abandonUpdate();
    if (! sendUpdateStep (verifyImage) || ! followDeviceProgress (translateText ("Device is Verifying Update"))
        || ! sendUpdateStep (installImage) || ! followDeviceProgress (translateText ("Installing Update On Device")))
        return abandonUpdate();
    sendUpdateStep (finishUpdate);
    return true;
}
