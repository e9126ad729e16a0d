#pragma once

#include "AudioSettings.h"

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MicProfileManager;

// The MIC tab: holds the mic page centred on its nominal height and clears the device
// picture's selection while it is shown.
class MicConfig : public juce::Component,
                  public InteractiveDeviceImageConsumer
{
public:
    // Makes the content of the gain set-up dialog for the "Mic Setup" panel. The application
    // registers it at start-up, so that the page need not link the window's library.
    using GainSetupPanelMaker = std::function<std::unique_ptr<juce::Component> (
        juce::Component& micSetupPanel, std::shared_ptr<juce::ValueTree> modelRoot)>;
    static void setGainSetupPanelMaker (GainSetupPanelMaker maker);
    static const GainSetupPanelMaker& getGainSetupPanelMaker();

    MicConfig (std::shared_ptr<juce::ValueTree> modelRoot, MicProfileManager& manager);
    ~MicConfig() override;

    AudioSettings& getPage() noexcept { return *page; }

    void resized() override;
    void visibilityChanged() override;

private:
    std::shared_ptr<juce::ValueTree> root;
    MicProfileManager& manager;
    std::unique_ptr<AudioSettings> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MicConfig)
};
