/*
 * Wraps one effects page, passing on the device picture and visibility changes, and places the
 * page again whenever the tab is resized.
 */
#include "EffectsConfig.h"

#include "ui/lookandfeel/UiScale.h"

EffectsConfig::EffectsConfig (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{
    setName ("EFFECTS");
    page = std::make_unique<EffectsSettings> (root);
    addAndMakeVisible (*page);
}

EffectsConfig::~EffectsConfig()
{
    page.reset();
}

void EffectsConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    page->setInteractiveDeviceImage (image);
}

void EffectsConfig::resized()
{
    const int margin = scaledLength (64.0f);
    const int top = juce::jmax (getHeight() / 2 - scaledLength (287.0f) / 2, scaledLength (24.0f));
    page->setBounds (margin / 2, top, getWidth() - margin, juce::jmax (0, getHeight() - top));
}

void EffectsConfig::visibilityChanged()
{
    // Showing a parent does not call visibilityChanged() on its children, so the page is told by
    // hand.
    if (isVisible() && page->isVisible())
        page->visibilityChanged();
}
