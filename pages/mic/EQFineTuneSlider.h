#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One equaliser band in fine-tune mode: its gain on a vertical slider and its frequency on a
// horizontal slider above it, in hertz or kilohertz. The frequency's value box names the band.
class EQFineTuneSlider : public juce::Component
{
public:
    EQFineTuneSlider (const juce::String& gainPropertyName, bool kilohertz, int group, double gainMinimum,
                      double gainMaximum, double gainStep, double frequencyMinimum, double frequencyMaximum,
                      double frequencyStep);

    // Hertz in and out, whatever unit the slider shows; setting does not notify.
    void setFrequency (double hertz);
    double getFrequency() const;
    juce::String getFrequencyPropertyName() const;
    const juce::String& getGainPropertyName() const noexcept { return gainPropertyName; }
    bool isKilohertz() const noexcept { return kilohertz; }

    void addListener (juce::Slider::Listener* listener);
    juce::Slider& getGainSlider() noexcept { return gainSlider; }
    juce::Slider& getFrequencySlider() noexcept { return frequencySlider; }

    void resized() override;

private:
    // Made without value boxes: every change of look or box size before the final one makes them again.
    ValueBoxSlider gainSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    ValueBoxSlider frequencySlider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::String gainPropertyName;
    bool kilohertz;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQFineTuneSlider)
};
