#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A caption above one vertical slider whose type is chosen by a kind number.
// Kind 0 (and any kind nobody registered) is a plain slider; the processing
// pages register their value sliders for kinds 1 to 9, so that this shared
// widget does not depend on the pages that use it.
class SettingsSlider : public juce::Component
{
public:
    enum Kind
    {
        plain = 0,
        ratio = 1,
        attack = 2,
        release = 3,
        reverbDecay = 4,
        gateAttackRelease = 5,
        gateThreshold = 6,
        eqFrequency = 7,
        eqBandwidth = 8,
        waveForm = 9
    };

    using SliderMaker = std::function<std::unique_ptr<juce::Slider>()>;
    static void registerSliderKind (int kind, SliderMaker maker);
    static void unregisterSliderKind (int kind);

    // The name is not kept.
    SettingsSlider (const juce::String& name, const juce::String& title, double minimum, double maximum,
                    double interval, int kind, const juce::String& valueSuffix);

    // Ignores null and listeners already registered.
    void addListener (juce::Slider::Listener* listener);
    void setParameterName (const juce::String& name) { parameterName = name; }
    void setTitleTooltip (const juce::String& text) { titleLabel.setTooltip (text); }

    juce::Slider& getSlider() noexcept { return *slider; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::String& getParameterName() const noexcept { return parameterName; }
    int getKind() const noexcept { return kind; }

    void resized() override;

private:
    static std::unique_ptr<juce::Slider> createSlider (int kind);

    juce::Label titleLabel;
    std::unique_ptr<juce::Slider> slider;
    juce::String parameterName;
    int kind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsSlider)
};
