#pragma once

#include "FaderMeter.h"
#include "GlowButton.h"

#include <functional>
#include <memory>

// A channel fader of the full-size picture: scribble strip, fader meter and mute button.
class FaderStrip : public juce::Component
{
public:
    // Makes the scribble strip of an element ("scribble1"); registered once by the shell, so that
    // the picture does not depend on the lighting pages that own the strips.
    using ScribbleStripMaker = std::function<std::unique_ptr<juce::Component> (
        juce::Component* owner, const juce::String& elementName, juce::ValueTree* model)>;
    static void registerScribbleStripMaker (ScribbleStripMaker maker);

    FaderStrip (const juce::String& stripName, juce::Component* owner, juce::ValueTree* model,
                const juce::String& scribbleName, const juce::String& meterName, const juce::String& muteName);
    ~FaderStrip() override;

    // The mute pictures of the skin "RavixColor" names.
    void updateImages();

    juce::Component& getScribbleStrip() { return *scribbleStrip; }
    FaderMeter& getMeter() { return meter; }
    GlowButton& getMuteButton() { return muteButton; }

private:
    static std::unique_ptr<juce::Component> createScribbleStrip (juce::Component* owner, const juce::String& name,
                                                                 juce::ValueTree* model);

    std::unique_ptr<juce::Component> scribbleStrip;
    FaderMeter meter;
    GlowButton muteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FaderStrip)
};
