#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button drawn only as nested square frames: a frame that is always there, a
// highlight frame around it while hovered and a thick inner frame while pressed.
// The change broadcaster is for the owner's use; the button sends nothing.
class RectangularButton : public juce::Button,
                          public juce::ChangeBroadcaster
{
public:
    struct Frames
    {
        juce::Rectangle<int> highlight, frame, down, content;
    };

    explicit RectangularButton (const juce::String& nameOfComponent);
    RectangularButton (const juce::String& nameOfComponent, int width, int height);

    // The frame rectangles of a button of this size for the given thicknesses.
    static Frames computeFrames (int width, int height, int frameThickness, int downThickness);
    static juce::Rectangle<int> inset (juce::Rectangle<int> r, int d);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    juce::Colour frameColour { juce::Colours::white };
    juce::Colour highlightColour { 0xff59b1b6 };
    juce::Colour downColour { juce::Colours::white };
    float highlightThickness, downThickness, frameThickness;
    Frames frames;
    bool unusedFlag = true;

private:
    void takeThicknessesFromScale();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RectangularButton)
};
