/*
 * Passes the tab's size, visibility and device image on to the routing page it holds.
 */
#include "RoutingConfig.h"

#include "ui/lookandfeel/UiScale.h"

RoutingConfig::RoutingConfig (juce::ValueTree modelRoot, juce::ApplicationCommandManager* commandManager)
    : root (modelRoot), page (modelRoot, commandManager)
{
    setName ("RoutingConfig");
    addAndMakeVisible (page);
}

void RoutingConfig::refreshRouting()
{
    page.getMixerTree().removeListener (&page);
    page.updateRoutingFromModel();
    page.getMixerTree().addListener (&page);
}

void RoutingConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    page.setInteractiveDeviceImage (image);
}

void RoutingConfig::visibilityChanged()
{
    // The page's own visible flag does not change when the tab appears, so JUCE would not call
    // this on the page.
    if (isVisible())
        page.visibilityChanged();
}

void RoutingConfig::resized()
{
    const int pageHeight = scaledLength (RoutingTable::isMiniConnected() ? 285.0f : 327.0f);
    // The page stays at least 24 scaled units from the top; a 727 high tab and a 327 page give 363
    // - 163 = 200.
    const int top = juce::jmax (getHeight() / 2 - pageHeight / 2, scaledLength (24.0f));
    page.setBounds (32, top, getWidth() - 64, getHeight() < top ? 0 : getHeight() - top);
}
