#include "UpdaterComponent.h"

#include "device/control/DiceInterface.h"
#include "core/TranslationManager.h"

namespace
{
const char* const updateSegment = "Update";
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

bool UpdaterComponent::uploadFirmware (const juce::String& imagePath, uint32_t expectedSize, uint32_t expectedCrc)
{
    if (diceInterface == nullptr || updateInProgress)
        return false;

    const juce::ScopedValueSetter<bool> inProgress (updateInProgress, true);
    if (devicePolling)
        devicePolling (false);

    bool loaded = false;
    if (! diceInterface->selectNvmSegment (updateSegment))
    {
        showAlert (translateText ("Firmware Update"),
                   translateText ("Update segment does not exist or device does not support this method of upload. "
                                  "Cannot upload new image."));
    }
    else
    {
        loaded = diceInterface->uploadFirmware (imagePath, updateSegment, expectedSize, expectedCrc);
        if (! loaded)
            showAlert (translateText ("Firmware update"),
                       translateText ("An error occurred. Could not load firmware image to the device."));
    }

    if (devicePolling)
        devicePolling (true);
    return loaded;
}
