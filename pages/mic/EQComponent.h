#pragma once

#include "EQFineTuneSlider.h"
#include "EQResetButton.h"
#include "EQSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The mic equaliser section: three macro sliders in simple mode; in advanced mode one slider per
// band of the connected model, or with fine tune a gain and a frequency slider per band, with
// RESET. It knows no bands of its own: the mic page fills it and writes every slider move. It
// writes only the fine-tune choice into the UI tree and, on RESET, the default frequencies.
class EQComponent : public juce::Component,
                    public juce::ChangeBroadcaster,
                    public juce::Button::Listener
{
public:
    EQComponent (std::shared_ptr<juce::ValueTree> modelRoot, juce::ValueTree uiTree, const juce::String& componentId,
                 bool hasToggle, const juce::String& title, juce::ChangeListener* changeListener);
    ~EQComponent() override;

    void addMacroSlider (const juce::String& title, const juce::String& property, int group, double minimum,
                         double maximum, double step);
    void addBandSlider (const juce::String& title, const juce::String& property, int group, double minimum,
                        double maximum, double step);
    void addFineTuneBand (const juce::String& title, const juce::String& gainProperty, bool kilohertz, int group,
                          double gainMinimum, double gainMaximum, double gainStep, double frequencyMinimum,
                          double frequencyMaximum, double frequencyStep);
    void clearSliders();

    void setControlValue (const juce::String& property, bool alsoOthers, double value);
    void setControlValuesFromTree (const juce::ValueTree& tree);
    void setControlTooltip (const juce::String& property, const juce::String& text);
    void setTitleTooltip (const juce::String& text) { titleLabel.setTooltip (text); }
    void addSliderListener (juce::Slider::Listener* listener);

    void setAdvanced (bool advanced);
    bool isAdvanced() const noexcept { return advanced; }
    void setFineTuneEnabled (bool enabled);
    bool isFineTuneEnabled() const noexcept { return fineTune; }
    int getPreferredWidth() const;

    const juce::OwnedArray<EQSlider>& getMacroSliders() const noexcept { return macroSliders; }
    const juce::OwnedArray<EQSlider>& getBandSliders() const noexcept { return bandSliders; }
    const juce::OwnedArray<EQFineTuneSlider>& getFineTuneBands() const noexcept { return fineTuneBands; }
    juce::DrawableButton& getAdvancedToggle() noexcept { return advancedToggle; }
    juce::ToggleButton& getFineTuneToggle() noexcept { return fineTuneToggle; }
    EQResetButton& getResetButton() noexcept { return resetButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void reset();
    void showAdded (juce::Component& control, bool shown, int& width);
    template <typename Column>
    void layOutColumns (const juce::OwnedArray<Column>& columns, int& x);
    void keepTitleClearOfReset();

    juce::ValueTree uiTree;
    juce::ValueTree dspTree;
    juce::Label titleLabel { "titleLabel" };
    juce::Slider::Listener* sliderListener = nullptr;
    juce::OwnedArray<EQSlider> macroSliders;
    juce::OwnedArray<EQSlider> bandSliders;
    juce::OwnedArray<EQFineTuneSlider> fineTuneBands;
    bool hasToggle;
    bool advanced = false;
    juce::DrawableButton advancedToggle { "advancedToggle", juce::DrawableButton::ImageFitted };
    bool fineTune = false;
    juce::ToggleButton fineTuneToggle;
    EQResetButton resetButton { "resetButton" };
    int simpleWidth = 0;
    int advancedWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQComponent)
};
