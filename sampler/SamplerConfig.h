#pragma once

#include "SamplerSettings.h"

#include <memory>

// The SAMPLER tab: the container the component editor builds once per run around the page.
class SamplerConfig : public juce::Component,
                      public InteractiveDeviceImageConsumer
{
public:
    // Without a model the page works on a detached root of its own.
    explicit SamplerConfig (std::shared_ptr<juce::ValueTree> modelRoot);
    ~SamplerConfig() override;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void resized() override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}

    SamplerSettings& getSamplerSettings() noexcept { return *settings; }

private:
    std::shared_ptr<juce::ValueTree> root;
    std::unique_ptr<SamplerSettings> settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerConfig)
};
