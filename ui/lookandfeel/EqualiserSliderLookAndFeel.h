/*
 * Connects JUCE's virtual slider callbacks to static painter functions, with the derived look
 * passed as a template argument so that its family is known at compile time. Each drawing override
 * hands over *this, which lets the painter call back into the same look for the track, the thumb
 * and the radius. The class adds no data members of its own, so a look's differences stay in its
 * family.
 */
#pragma once

#include "EqualiserSliderFamily.h"
#include "LookAndFeelSingleton.h"
#include "SettingsFaderLookAndFeel.h"
#include "SliderPainter.h"
#include "SliderLookGeometry.h"
#include "UiScale.h"

// The common frame of the six equaliser slider looks; each look names its family
// as `static constexpr EqualiserSliderFamily family`.
template <typename Look>
class EqualiserSliderLookAndFeel : public juce::LookAndFeel_V3,
                                   public juce::DeletedAtShutdown,
                                   public LookAndFeelSingleton<Look>
{
public:
    using SliderLabelComp = SettingsFaderLookAndFeel::SliderLabelComp;

    // Look::family may be named in member bodies because these are instantiated once Look is
    // complete; a use in the class body itself, such as a member's type, would come too early.
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override
    {
        EqualiserSliderPainter::drawLinearSlider (*this, Look::family, g, x, y, width, height, sliderPos, minSliderPos,
                                                  maxSliderPos, style, slider);
    }

    void drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                     juce::Slider& slider) override
    {
        EqualiserSliderPainter::drawBackground (*this, Look::family, g, x, y, width, height, sliderPos, minSliderPos,
                                                maxSliderPos, style, slider);
    }

    void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                juce::Slider& slider) override
    {
        EqualiserSliderPainter::drawThumb (*this, Look::family, g, x, y, width, height, sliderPos, minSliderPos,
                                           maxSliderPos, style, slider);
    }

    // Track and thumb both ask for this radius, and it is computed from uiScale on each call, so
    // the two keep the same size basis.
    int getSliderThumbRadius (juce::Slider&) override { return SliderLookGeometry::settingsThumbRadius (uiScale); }

    juce::Label* createSliderTextBox (juce::Slider& slider) override
    {
        return EqualiserSliderPainter::createSliderTextBox (Look::family, slider);
    }

    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override
    {
        return SliderPainter::settingsLayout (*this, slider);
    }
};
