#pragma once

#include "CoughSwearSettings.h"
#include "FaderSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The CONFIGURE tab: the fader settings and the cough button settings side by side in one
// scrolling viewport, centred in the tab.
class CoughSwearConfig : public juce::Component,
                         public InteractiveDeviceImageConsumer,
                         public juce::ActionListener
{
public:
    explicit CoughSwearConfig (juce::ValueTree modelRoot);
    ~CoughSwearConfig() override;

    void setupViewport();
    void setDeviceImage (InteractiveDeviceImageInterface* image);
    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override { setDeviceImage (image); }
    // The editor passes "Profile Loaded" on; the fader settings act on it.
    void actionListenerCallback (const juce::String& message) override;

    FaderSettings& getFaderSettings() noexcept { return faderSettings; }
    CoughSwearSettings& getCoughSettings() noexcept { return coughSettings; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    juce::ValueTree root;
    CoughSwearSettings coughSettings;
    FaderSettings faderSettings;
    juce::Component content;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoughSwearConfig)
};
