#include "FaderMeter.h"

#include "ui/lookandfeel/FaderLookAndFeel.h"

FaderMeter::FaderMeter() : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox)
{
    setLookAndFeel (FaderLookAndFeel::getInstance());
}

FaderMeter::~FaderMeter()
{
    setLookAndFeel (nullptr);
}
