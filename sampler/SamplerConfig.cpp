/*
 * Wraps the sampler page in a tab: it hands the page the model root, or a fresh one when the given
 * root is null or invalid, and passes on the device image, the layout and visibility changes.
 */
#include "SamplerConfig.h"

#include "ui/lookandfeel/UiScale.h"

SamplerConfig::SamplerConfig (std::shared_ptr<juce::ValueTree> modelRoot)
    : root (modelRoot != nullptr && modelRoot->isValid() ? std::move (modelRoot)
                                                         : std::make_shared<juce::ValueTree> ("ValueTreeRoot"))
{
    setName ("SAMPLER");
    settings = std::make_unique<SamplerSettings> (root);
    addAndMakeVisible (*settings);
}

SamplerConfig::~SamplerConfig() = default;

void SamplerConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    deviceImage = image;
    settings->setInteractiveDeviceImage (image);
}

void SamplerConfig::resized()
{
    const int margin = scaledLength (64.0f);
    const int top = juce::jmax (getHeight() / 2 - scaledLength ((float) SamplerSettings::contentHeight) / 2,
                                scaledLength (24.0f));
    settings->setBounds (margin / 2, top, getWidth() - margin, juce::jmax (0, getHeight() - top));
}

// JUCE calls visibilityChanged on the component whose own flag changed, so the page inside has to
// be told by hand.
void SamplerConfig::visibilityChanged()
{
    if (isVisible() && settings->isVisible())
        settings->visibilityChanged();
}
