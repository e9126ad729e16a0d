#pragma once

#include "ui/widgets/ValueBoxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A titled vertical equaliser slider (a macro or a band's gain), known by the property it
// edits; its look follows its group (0 bass, 1 mid, 2 treble).
class EQSlider : public juce::Component
{
public:
    EQSlider (const juce::String& title, const juce::String& propertyName, int group, double minimum, double maximum,
              double step);

    void setTitleTooltip (const juce::String& text) { titleLabel.setTooltip (text); }
    juce::String getTitleTooltip() { return titleLabel.getTooltip(); }
    const juce::String& getPropertyName() const noexcept { return propertyName; }
    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    // The look of a group's band sliders, or of its fine-tune sliders: bass 0, mid 1, treble 2;
    // another group takes the mid band look and no fine-tune look.
    static juce::LookAndFeel* lookForGroup (int group, bool fineTune);

    void resized() override;

private:
    juce::Label titleLabel { "sliderTitle" };
    // The value box comes with the first layout, which knows its size: every change of look,
    // colour or box size before that would make it again.
    ValueBoxSlider slider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::String propertyName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQSlider)
};
