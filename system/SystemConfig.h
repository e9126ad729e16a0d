#pragma once

#include "GlobalSettings.h"

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The SYSTEM tab: the page centred in a scrolling viewport. Listeners registered here hear the
// page's "ConnectStreamdeck".
class SystemConfig : public juce::Component,
                     public InteractiveDeviceImageConsumer
{
public:
    explicit SystemConfig (std::shared_ptr<juce::ValueTree> modelRoot);
    ~SystemConfig() override;

    void addActionListener (juce::ActionListener* listener);
    void resized() override;
    void visibilityChanged() override;

    GlobalSettings& getPage() { return page; }
    juce::Viewport& getViewport() { return viewport; }

private:
    GlobalSettings page;
    std::shared_ptr<juce::ValueTree> root;
    juce::Viewport viewport { "viewport" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemConfig)
};
