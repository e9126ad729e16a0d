#include "SettingsSlider.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/widgets/ValueBoxSlider.h"

#include <map>

namespace
{
std::map<int, SettingsSlider::SliderMaker>& sliderMakers()
{
    static std::map<int, SettingsSlider::SliderMaker> makers;
    return makers;
}
} // namespace

void SettingsSlider::registerSliderKind (int kind, SliderMaker maker)
{
    sliderMakers()[kind] = std::move (maker);
}

void SettingsSlider::unregisterSliderKind (int kind)
{
    sliderMakers().erase (kind);
}

std::unique_ptr<juce::Slider> SettingsSlider::createSlider (int kind)
{
    if (const auto found = sliderMakers().find (kind); found != sliderMakers().end() && found->second)
        if (auto made = found->second())
            return made;

    // Made without a value box: the constructor gives it one below it once its look is set.
    return std::make_unique<ValueBoxSlider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
}

SettingsSlider::SettingsSlider (const juce::String&, const juce::String& title, double minimum, double maximum,
                                double interval, int kindToCreate, const juce::String& valueSuffix)
    : titleLabel ("sliderTitle", title), slider (createSlider (kindToCreate)), kind (kindToCreate)
{
    // The framework makes the value box again on every change of style or look: the slider is set
    // up without one and gets its box back at the end, read-only until the first layout.
    const auto boxPosition = slider->getTextBoxPosition() == juce::Slider::NoTextBox ? juce::Slider::TextBoxBelow
                                                                                     : slider->getTextBoxPosition();
    const int boxWidth = slider->getTextBoxWidth(), boxHeight = slider->getTextBoxHeight();
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, boxWidth, boxHeight);

    slider->setSliderStyle (juce::Slider::LinearVertical);
    addAndMakeVisible (*slider);

    if (auto* look = SettingsFaderLookAndFeel::getInstance(); look != nullptr && &slider->getLookAndFeel() != look)
        slider->setLookAndFeel (look);

    addAndMakeVisible (titleLabel);
    slider->setRange (minimum, maximum, interval);
    slider->setTextValueSuffix (valueSuffix);
    slider->setScrollWheelEnabled (false);
    slider->setTextBoxStyle (boxPosition, true, boxWidth, boxHeight);

    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff353937));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setJustificationType (juce::Justification::centred);
}

void SettingsSlider::addListener (juce::Slider::Listener* listener)
{
    // The slider's own listener list already ignores null and repeated listeners.
    slider->addListener (listener);
}

void SettingsSlider::resized()
{
    titleLabel.setFont (fontWithHeight (appRegularFont, scaledPointSize (14.0f), 0.05f));

    const auto titleHeight = scaledLength (33.0f);
    titleLabel.setBounds (0, 0, getWidth(), titleHeight);
    slider->setBounds (0, titleHeight, getWidth(), getHeight() - titleHeight);
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, kind == waveForm, getWidth(), titleHeight);
}
