#pragma once

#include "EffectsSettings.h"

#include "device/control/InteractiveDeviceImageConsumer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The EFFECTS tab of the full-size model: holds the effects page centred on its nominal height,
// with a margin on both sides, and hands it the device picture.
class EffectsConfig : public juce::Component,
                      public InteractiveDeviceImageConsumer
{
public:
    explicit EffectsConfig (std::shared_ptr<juce::ValueTree> modelRoot);
    ~EffectsConfig() override;

    EffectsSettings& getPage() noexcept { return *page; }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void resized() override;
    void visibilityChanged() override;

private:
    std::shared_ptr<juce::ValueTree> root;
    std::unique_ptr<EffectsSettings> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsConfig)
};
