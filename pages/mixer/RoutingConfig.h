#pragma once

#include "MixerSettings.h"

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The ROUTING tab: holds the routing page and centres it in the tab.
class RoutingConfig : public juce::Component,
                      public InteractiveDeviceImageConsumer
{
public:
    RoutingConfig (juce::ValueTree modelRoot, juce::ApplicationCommandManager* commandManager);

    // The default routing written again, as a profile load needs it before it merges the
    // stored routes over it.
    void refreshRouting();

    // The target of the routing commands.
    MixerSettings& getMixerSettings() noexcept { return page; }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::ValueTree root;
    MixerSettings page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingConfig)
};
