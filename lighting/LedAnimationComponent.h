#pragma once

#include "RepaintsOnEnablement.h"
#include "WaterfallSettingsComponent.h"

#include "ui/widgets/StaticItemListComponent.h"
#include "ui/widgets/ValueBoxSlider.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

// Chooses the device's LED animation, its two gradient mods and the waterfall direction. Every
// choice goes at once into the model's "animationTree", from which the bridge sends the
// animation block; the panel enables only the controls the chosen mode uses.
class LedAnimationComponent : public RepaintsOnEnablement<juce::Component>,
                              public juce::ValueTree::Listener,
                              public juce::ChangeListener,
                              public juce::Slider::Listener
{
public:
    // One row of the mode list: the stored `animationMode` and the controls it uses.
    struct Mode
    {
        const char* itemName;
        const char* text;
        int storedMode;
        bool usesMod1, usesMod2, usesWaterfall;
    };
    static constexpr int modeCount = 6;
    static constexpr int rippleIndex = 5;
    static const std::array<Mode, modeCount>& modes();
    // The list position of a stored mode; -1 when no mode stores it.
    static int positionOfStoredMode (int storedMode);

    explicit LedAnimationComponent (juce::ValueTree& modelRoot);
    ~LedAnimationComponent() override;

    void updateControlsForMode (int storedMode);

    void paint (juce::Graphics&) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void sliderValueChanged (juce::Slider*) override;

    StaticItemListComponent& getModeList() noexcept { return modeList; }
    juce::Slider& getMod1Slider() noexcept { return mod1Slider; }
    juce::Slider& getMod2Slider() noexcept { return mod2Slider; }
    WaterfallSettingsComponent& getWaterfall() noexcept { return waterfall; }

private:
    void readProductId();
    void showModesForProduct();
    void write (const juce::Identifier& property, const juce::var& value);

    juce::ValueTree& model;
    juce::ValueTree animationTree;
    juce::Label title;
    // Made without a value box: the look set before their box style would make it again.
    ValueBoxSlider mod1Slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    ValueBoxSlider mod2Slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    WaterfallSettingsComponent waterfall;
    juce::Rectangle<int> paintedBounds;
    StaticItemListComponent modeList;
    juce::Label mod1Label;
    juce::Label mod2Label;
    int productId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedAnimationComponent)
};
