/*
 * Declares the component that owns the mixer page and shares ownership of the model root with its
 * creator. The page lives exactly as long as this component.
 */
#pragma once

#include "ChannelSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The MIXER tab: holds the mixer page, centres it and passes the editor's messages on to it.
class ChannelConfig : public juce::Component,
                      public juce::ActionListener,
                      public juce::ActionBroadcaster,
                      public InteractiveDeviceImageConsumer
{
public:
    explicit ChannelConfig (std::shared_ptr<juce::ValueTree> modelRoot);
    ~ChannelConfig() override;

    // The page is made in the constructor, so the reference is valid for this component's whole
    // life; callers must not keep it longer.
    ChannelSettings& getChannelSettings() noexcept { return *page; }

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void actionListenerCallback (const juce::String& message) override;
    void visibilityChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    // May be null; the page then works on a root of its own.
    std::shared_ptr<juce::ValueTree> root;
    std::unique_ptr<ChannelSettings> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelConfig)
};
