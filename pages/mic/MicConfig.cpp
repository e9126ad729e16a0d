/*
 * Hosts the mic page as a tab and keeps one maker function for the whole program, which the gain
 * set-up button fetches when pressed. Construction builds the page, subscribes it to the profile
 * manager and then triggers the first change message.
 */
#include "MicConfig.h"

#include "device/control/InteractiveDeviceImageInterface.h"
#include "library/MicProfileManager.h"
#include "ui/lookandfeel/UiScale.h"

namespace
{
MicConfig::GainSetupPanelMaker& gainSetupPanelMaker()
{
    // Created on first use and empty until a maker is registered, so callers must test it before
    // calling.
    static MicConfig::GainSetupPanelMaker maker;
    return maker;
}
} // namespace

void MicConfig::setGainSetupPanelMaker (GainSetupPanelMaker maker)
{
    gainSetupPanelMaker() = std::move (maker);
}

const MicConfig::GainSetupPanelMaker& MicConfig::getGainSetupPanelMaker()
{
    return gainSetupPanelMaker();
}

MicConfig::MicConfig (std::shared_ptr<juce::ValueTree> modelRoot, MicProfileManager& profileManager)
    : root (std::move (modelRoot)), manager (profileManager)
{
    setName ("MIC");
    page = std::make_unique<AudioSettings> (root, manager);
    // Subscribe before markCurrentProfileClean() below, or the page could miss that message.
    manager.addChangeListener (page.get());
    addAndMakeVisible (*page);

    // Its change message, delivered later, makes the page take the current profile over and so
    // send the whole mic setup to the device.
    manager.markCurrentProfileClean();
}

MicConfig::~MicConfig()
{
    page.reset();
}

void MicConfig::resized()
{
    // At scale 1 a height of 600 gives 300 - 143 = 157; a height of 300 would give 7, so the
    // minimum of 24 applies.
    const int top = juce::jmax (getHeight() / 2 - scaledLength (287.0f) / 2, scaledLength (24.0f));
    page->setBounds (0, top, getWidth(), juce::jmax (0, getHeight() - top));
}

void MicConfig::visibilityChanged()
{
    if (isVisible() && deviceImage != nullptr)
    {
        deviceImage->clearSelection();
        deviceImage->showSelectionMask ({});
    }
}
