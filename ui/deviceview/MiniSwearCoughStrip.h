/*
 * Holds two glow buttons that live as long as the strip, so the references handed out end with it.
 */
#pragma once

#include "GlowButton.h"

#include <memory>

// The Mini's swear and mute-chat buttons, selectable together as one element.
class MiniSwearCoughStrip : public juce::Component
{
public:
    explicit MiniSwearCoughStrip (juce::ValueTree& modelRoot);
    ~MiniSwearCoughStrip() override;

    void updateImages();

    GlowButton& getSwearButton() { return *swearButton; }
    GlowButton& getMuteChatButton() { return *muteChatButton; }

    void paint (juce::Graphics&) override {}
    void resized() override {}

private:
    void createButton (std::unique_ptr<GlowButton>& slot, const juce::String& name, int x, int y, int w, int h);

    // Declared before the buttons, which are given its address, so it is destroyed after them.
    juce::ValueTree model;
    std::unique_ptr<GlowButton> swearButton, muteChatButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniSwearCoughStrip)
};
