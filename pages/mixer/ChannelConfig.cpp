/*
 * Builds the mixer page on the model root and places it in the tab. Action messages that arrive
 * here are filtered and sent on to the page, which is registered as a listener from construction
 * until just before it is destroyed.
 */
#include "ChannelConfig.h"

#include "core/ModelTree.h"
#include "ui/lookandfeel/UiScale.h"

ChannelConfig::ChannelConfig (std::shared_ptr<juce::ValueTree> modelRoot) : root (std::move (modelRoot))
{
    setName ("ChannelConfig");
    // Without a model the page gets an empty root of its own, so it can still create its child
    // trees.
    page = std::make_unique<ChannelSettings> (root != nullptr ? *root : juce::ValueTree (ModelTree::rootType));
    addAndMakeVisible (*page);
    addActionListener (page.get());
}

ChannelConfig::~ChannelConfig()
{
    removeActionListener (page.get());
}

void ChannelConfig::setInteractiveDeviceImage (InteractiveDeviceImageInterface* image)
{
    InteractiveDeviceImageConsumer::setInteractiveDeviceImage (image);
    page->setInteractiveDeviceImage (image);
}

void ChannelConfig::actionListenerCallback (const juce::String& message)
{
    if (message == "Profile Loaded")
        sendActionMessage (message);
}

void ChannelConfig::visibilityChanged()
{
    // JUCE reports a visibility change to the component whose own flag changed, so the page has to
    // be told by hand.
    if (isVisible() && page->isVisible())
        page->visibilityChanged();
}

void ChannelConfig::resized()
{
    const float s = uiScale;
    const int margin = scaledLength (64.0f, s);
    // With scaled lengths of 287 and 24, a height of 800 gives 400 - 143 = 257; a height of 300
    // would give 7 and is raised to 24.
    const int top = juce::jmax (getHeight() / 2 - scaledLength (287.0f, s) / 2, scaledLength (24.0f, s));
    page->setBounds (margin / 2, top, getWidth() - margin, getHeight() < top ? 0 : getHeight() - top);
}
