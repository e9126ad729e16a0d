#pragma once

#include "ColourWheelIcon.h"

#include "ui/widgets/AnimatedMultiColouredIcon.h"
#include "ui/widgets/RectangularButton.h"

// The picker's button between its two views. Its icon shows where a click leads: the animated
// colour grid (cycling while hovered) while the wheel is shown, a small wheel while the
// swatches are shown. The picker decides the view; the toggle keeps only its state and icons.
class ColourWheelColourSelectionToggle : public RectangularButton
{
public:
    ColourWheelColourSelectionToggle (const juce::String& nameOfComponent, int width, int height);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    using RectangularButton::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Rectangle<int> innerArea;
    ColourWheelIcon wheelIcon;
    AnimatedMultiColouredIcon animatedIcon;
    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourWheelColourSelectionToggle)
};
