#pragma once

#include "ChannelStyle.h"
#include "CoughSwearStyle.h"
#include "EffectsStyle.h"
#include "GlobalColourConfig.h"
#include "SamplerStyle.h"

#include "device/control/InteractiveDeviceImageConsumer.h"
#include "ui/widgets/ColourPalette.h"
#include "ui/widgets/SettingsButton.h"

#include <array>
#include <memory>

// The LIGHTING tab: a row of segment buttons over the five lighting pages, one shown at a time.
// A single element selected on the device picture shows its page and tells the library browser
// which tab fits it; the Mini offers three pages, and the rainbow animations disable the pages
// whose lights they override.
class LightingConfig : public juce::Component,
                       public juce::Button::Listener,
                       public juce::ValueTree::Listener,
                       public juce::ChangeListener,
                       public InteractiveDeviceImageConsumer
{
public:
    LightingConfig (std::shared_ptr<juce::ValueTree> modelRoot, ColourPalette& recentColours,
                    ColourPalette& predefinedColours);
    ~LightingConfig() override;

    void setInteractiveDeviceImage (InteractiveDeviceImageInterface* image) override;
    void updateStyleButtons();
    void showPage (juce::Component& page);

    void buttonClicked (juce::Button*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    // In row order of the full-size model: MIXER, EFFECTS, SAMPLER, COUGH/BLEEP, GLOBAL.
    SettingsButton& getStyleButton (int position) noexcept { return *buttons[(size_t) position]; }
    juce::Component& getPage (int position) noexcept { return *pages[(size_t) position]; }
    int getButtonCount() const noexcept { return buttonCount; }

    ChannelStyle& getChannelStyle() noexcept { return channelStyle; }
    EffectsStyle& getEffectsStyle() noexcept { return effectsStyle; }
    SamplerStyle& getSamplerStyle() noexcept { return samplerStyle; }
    CoughSwearStyle& getCoughSwearStyle() noexcept { return coughSwearStyle; }
    GlobalColourConfig& getGlobalColourConfig() noexcept { return globalColourConfig; }

private:
    enum Position
    {
        mixerPosition,
        effectsPosition,
        samplerPosition,
        coughSwearPosition,
        globalPosition,
        positionCount
    };

    void addStyleButton (int position);
    void followSelection (const juce::ValueTree& selectedContext);
    juce::Array<int> offeredPositions() const;

    std::shared_ptr<juce::ValueTree> root;
    SettingsButton mixerStyleButton, effectsStyleButton, samplerStyleButton, coughSwearStyleButton, globalStyleButton;
    ChannelStyle channelStyle;
    EffectsStyle effectsStyle;
    SamplerStyle samplerStyle;
    CoughSwearStyle coughSwearStyle;
    GlobalColourConfig globalColourConfig;
    int productId = 0;
    int buttonCount = 0;

    std::array<SettingsButton*, positionCount> buttons { &mixerStyleButton, &effectsStyleButton, &samplerStyleButton,
                                                         &coughSwearStyleButton, &globalStyleButton };
    std::array<juce::Component*, positionCount> pages { &channelStyle, &effectsStyle, &samplerStyle, &coughSwearStyle,
                                                        &globalColourConfig };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightingConfig)
};
