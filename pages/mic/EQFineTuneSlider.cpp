/*
 * Joins two sliders into one band control and converts between hertz, as callers use it, and the
 * unit on the frequency slider. The constructor fixes ranges, look and the frequency box;
 * resized() splits the height and gives the gain slider its value box. One listener is attached to
 * both sliders, so its callback has to tell them apart by comparing with the two slider getters.
 */
#include "EQFineTuneSlider.h"

#include "EQSlider.h"

#include "ui/lookandfeel/UiScale.h"

EQFineTuneSlider::EQFineTuneSlider (const juce::String& gainProperty, bool inKilohertz, int group, double gainMinimum,
                                    double gainMaximum, double gainStep, double frequencyMinimum,
                                    double frequencyMaximum, double frequencyStep)
    : gainPropertyName (gainProperty), kilohertz (inKilohertz)
{
    gainSlider.setRange (gainMinimum, gainMaximum, gainStep);
    gainSlider.setScrollWheelEnabled (false);
    gainSlider.setDoubleClickReturnValue (true, 0.0);
    gainSlider.setSliderSnapsToMousePosition (false);

    // The limits and step are taken in the unit shown: a band from 1 to 8 kilohertz is given 1 and
    // 8, not 1000 and 8000.
    frequencySlider.setRange (frequencyMinimum, frequencyMaximum, frequencyStep);
    frequencySlider.setTextValueSuffix (kilohertz ? "KHz" : "Hz");
    frequencySlider.setScrollWheelEnabled (false);

    if (auto* look = EQSlider::lookForGroup (group, true))
    {
        gainSlider.setLookAndFeel (look);
        frequencySlider.setLookAndFeel (look);
    }
    // After the look, which would make it again; the gain slider's box comes with the layout.
    frequencySlider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 80, 36);
    addAndMakeVisible (frequencySlider);
    addAndMakeVisible (gainSlider);
}

void EQFineTuneSlider::setFrequency (double hertz)
{
    // 2500 becomes 2.5 on a kilohertz band. The slider then clamps and snaps the value, so
    // getFrequency() can return a slightly different number.
    frequencySlider.setValue (kilohertz ? hertz / 1000.0 : hertz, juce::dontSendNotification);
}

double EQFineTuneSlider::getFrequency() const
{
    return kilohertz ? frequencySlider.getValue() * 1000.0 : frequencySlider.getValue();
}

juce::String EQFineTuneSlider::getFrequencyPropertyName() const
{
    // Replaces "_GAIN" wherever it occurs; a name without it comes back unchanged and would then
    // equal the gain property.
    return gainPropertyName.replace ("_GAIN", "_F");
}

void EQFineTuneSlider::addListener (juce::Slider::Listener* listener)
{
    gainSlider.addListener (listener);
    frequencySlider.addListener (listener);
}

void EQFineTuneSlider::resized()
{
    const auto frequencyHeight = scaledLength (49.0f);
    frequencySlider.setBounds (0, 0, getWidth(), frequencyHeight);
    gainSlider.setBounds (0, frequencyHeight, getWidth(), getHeight() - frequencyHeight);
    gainSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, getWidth(), scaledLength (33.0f));
}
