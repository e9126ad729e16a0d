#include "UpdaterComponent.h"

#include <DiceInterface.h>

UpdaterComponent::UpdaterComponent (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (std::move (modelRoot))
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
{
}
