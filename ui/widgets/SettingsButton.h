#pragma once

#include "DragDropToggleButton.h"

// One segment of a joined row of toggle buttons: shape 0 is rounded at its left
// end, shape 2 at its right end, any other shape is a plain middle piece.
class SettingsButton : public DragDropToggleButton
{
public:
    enum Shape
    {
        leftEnd = 0,
        middle = 1,
        rightEnd = 2
    };

    SettingsButton (const juce::String& nameOfComponent, int shape, juce::Justification justification,
                    float nominalFontSize);

    // The two filled pieces of a rounded end: the rounded rectangle and the square
    // part that hides its inner corners. Empty for a middle piece.
    struct ShapePieces
    {
        juce::Rectangle<float> rounded, square;
    };
    static ShapePieces shapePieces (int shape, int width, int height);
    static constexpr float cornerSize = 4.0f;

    void resized() override {}
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    const int shape;
    const juce::Justification justification;
    const int nominalFontSize;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsButton)
};
