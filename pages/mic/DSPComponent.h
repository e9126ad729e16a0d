#pragma once

#include "ui/widgets/SettingsSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A titled section of settings sliders, each known by the name of the model property it edits.
// It never touches the model: its owner listens to every slider and pushes values back by name.
// An optional chevron toggle switches between a simple and an advanced list of sliders and tells
// the owner with a synchronous change message.
class DSPComponent : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::Button::Listener
{
public:
    static constexpr int leftMargin = 16;
    static constexpr int columnWidth = 96;
    static constexpr int toggleWidth = 32;

    DSPComponent (const juce::String& sectionName, const juce::String& title, bool hasToggle);
    ~DSPComponent() override;

    void addSlider (const juce::String& title, const juce::String& parameterName, double maximum, double step,
                    bool advanced, int kind, const juce::String& suffix, double minimum = 0.0);
    void setSliderVisible (const juce::String& parameterName, bool visible);
    void setControlTooltip (const juce::String& parameterName, const juce::String& tooltip);
    void setTitleTooltip (const juce::String& tooltip);
    int getPreferredWidth() const;
    void addSliderListener (juce::Slider::Listener* listener);
    void setControlValue (const juce::String& parameterName, bool bothLists, double value);
    void setControlValuesFromTree (juce::ValueTree tree);
    void setAdvanced (bool advanced);
    bool isAdvanced() const noexcept { return advanced; }

    // The first slider of the name in the simple list, else in the advanced list; null when none.
    SettingsSlider* findSlider (const juce::String& parameterName) const;
    const juce::OwnedArray<SettingsSlider>& getSimpleSliders() const noexcept { return simpleSliders; }
    const juce::OwnedArray<SettingsSlider>& getAdvancedSliders() const noexcept { return advancedSliders; }
    juce::DrawableButton& getAdvancedToggle() noexcept { return advancedToggle; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static SettingsSlider* firstNamed (const juce::OwnedArray<SettingsSlider>& list, const juce::String& name);
    static int visibleWidth (const juce::OwnedArray<SettingsSlider>& list);
    void layOutColumns (const juce::OwnedArray<SettingsSlider>& list);
    void fitToPreferredWidth();

    juce::Label titleLabel;
    juce::Slider::Listener* controlListener = nullptr;
    juce::OwnedArray<SettingsSlider> simpleSliders;
    juce::OwnedArray<SettingsSlider> advancedSliders;
    bool hasToggle;
    bool advanced = false;
    juce::DrawableButton advancedToggle { "advancedToggle", juce::DrawableButton::ImageFitted };
    int simpleWidth = 0;
    int advancedWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DSPComponent)
};
