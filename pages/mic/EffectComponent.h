#pragma once

#include "ui/widgets/SettingsSlider.h"
#include "ui/widgets/StaticItemListComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <utility>
#include <vector>

// One advanced parameter of an effect block: the title is already translated.
struct EffectSliderSpec
{
    juce::String title;
    juce::String parameterName;
    double minimum = 0.0;
    double maximum = 100.0;
    double step = 1.0;
    int kind = SettingsSlider::plain;
    juce::String suffix;
};

// One voice-effect group of the EFFECTS page: a style list, the AMOUNT slider of the groups with
// an encoder, the advanced sliders and a chevron that shows or hides them. A view only: the page
// pushes the bank's values in and listens to the sliders; the block tells the page of a toggled
// mode or a chosen style through its change message and the change flags.
class EffectComponent : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeBroadcaster,
                        public juce::ChangeListener
{
public:
    enum ChangeBits : uint32_t
    {
        advancedToggledBit = 1u << 0,
        styleChosenBit = 1u << 1,
        sourceChosenBit = 1u << 2
    };

    EffectComponent (const juce::String& identifier, const juce::String& title, bool hasToggle, bool hasAmount);
    ~EffectComponent() override;

    virtual void addSlider (const EffectSliderSpec& spec);
    virtual void setAdvancedMode (bool on);
    virtual void refreshFromTree (const juce::ValueTree& bankTree);
    virtual int getPreferredWidth() const;

    void setSliderValue (const juce::String& parameterName, double value);
    void setSliderInterval (const juce::String& parameterName, double step);
    // The data stays the caller's: built-in texts that live as long as the program.
    void addStyle (const juce::String& displayName, const char* data, int length);
    juce::String getStyleData (int index) const;
    void selectStyle (int index);
    void setSliderListener (juce::Slider::Listener* listener);
    void setSliderTooltip (const juce::String& parameterName, const juce::String& tooltip);
    void setStyleTooltip (const juce::String& tooltip);
    void setTitleTooltip (const juce::String& tooltip);

    bool isAdvancedMode() const noexcept { return advanced; }
    // The first slider of the name, basic sliders first; null when none has it.
    SettingsSlider* findSlider (const juce::String& parameterName) const;
    const juce::OwnedArray<SettingsSlider>& getBasicSliders() const noexcept { return basicSliders; }
    const juce::OwnedArray<SettingsSlider>& getAdvancedSliders() const noexcept { return advancedSliders; }
    StaticItemListComponent& getStyleList() noexcept { return styleList; }
    juce::DrawableButton& getAdvancedToggle() noexcept { return advancedToggle; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Accumulate until the listener clears the bits it has handled.
    uint32_t changeFlags = 0;
    int chosenStyle = 0;

protected:
    static constexpr int styleColumnWidth = 224;
    static constexpr int sliderPitch = 96;
    static constexpr int toggleColumnWidth = 32;

    static int parsedInteger (const juce::var& value) { return value.toString().getIntValue(); }
    void placeSliders();
    int basicCount() const noexcept { return basicSliders.size(); }
    int advancedCount() const noexcept { return advancedSliders.size(); }

    juce::Label titleLabel;
    StaticItemListComponent styleList;
    std::vector<std::pair<const char*, int>> styleData;
    juce::Slider::Listener* sliderListener = nullptr;
    juce::OwnedArray<SettingsSlider> basicSliders;
    juce::OwnedArray<SettingsSlider> advancedSliders;
    bool hasToggle;
    bool advanced = false;
    juce::DrawableButton advancedToggle { "advancedToggle", juce::DrawableButton::ImageFitted };
    // Advanced sliders take 96 units of the block's width each, 92 in the hardtune block.
    int advancedColumnWidth = 96;

private:
    void refreshPitchOrGender (const juce::ValueTree& bankTree);
    void refreshEchoSources (const juce::String& name, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectComponent)
};
