#include "SettingsSlider.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/UiScale.h"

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

    return std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
}

SettingsSlider::SettingsSlider (const juce::String&, const juce::String& title, double minimum, double maximum,
                                double interval, int kindToCreate, const juce::String& valueSuffix)
    : titleLabel ("sliderTitle", title), slider (createSlider (kindToCreate)), kind (kindToCreate)
{
    slider->setSliderStyle (juce::Slider::LinearVertical);
    addAndMakeVisible (*slider);

    if (auto* look = SettingsFaderLookAndFeel::getInstance(); look != nullptr && &slider->getLookAndFeel() != look)
        slider->setLookAndFeel (look);

    addAndMakeVisible (titleLabel);
    slider->setRange (minimum, maximum, interval);
    slider->setTextValueSuffix (valueSuffix);
    slider->setTextBoxIsEditable (false);
    slider->setScrollWheelEnabled (false);

    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff353937));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
    titleLabel.setJustificationType (juce::Justification::centred);
}

SettingsSlider::~SettingsSlider()
{
    slider->setLookAndFeel (nullptr);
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
