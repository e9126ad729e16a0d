#pragma once

#include "CellGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ColourPalette;

// Four cells (two by two) that, while running, fade out one after the other and
// come back in the next colour of a rotating queue fed from the recent colours
// beyond the first row and the predefined palette.
class AnimatedMultiColouredIcon : public juce::Component,
                                  public juce::Timer
{
public:
    enum State
    {
        fadingOut = 0,
        swapColour = 1,
        fadingIn = 2,
        nextCell = 3,
        restart = 4
    };
    static constexpr int tickMilliseconds = 33;

    AnimatedMultiColouredIcon (const juce::String& nameOfComponent, int x, int y, int width, int height);
    ~AnimatedMultiColouredIcon() override;

    void setColours (const ColourPalette& recentColours, const ColourPalette& palette);
    void appendColours (const ColourPalette& palette);
    void appendRecentColours (const ColourPalette& recentColours);
    void appendColour (juce::Colour colour) { colourQueue.add (colour); }
    void removeColour (juce::Colour colour) { colourQueue.removeAllInstancesOf (colour); }

    void startAnimation();
    void requestStop() { stopRequested = true; }
    void stopIfResting();
    void resetAnimation();
    void updateScale();

    // One animation step, as the timer runs it.
    void step();

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override { step(); }

    CellGrid grid;
    juce::Array<juce::Colour> cellColours;
    juce::Array<juce::Colour> colourQueue;
    float fadeOutFactor = 0.9f;
    float fadeInFactor = 1.5f;
    int cellIndex = 0;
    int state = fadingOut;
    bool stopRequested = true;

private:
    juce::Colour takeNextQueuedColour();
    void stopAndReset();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedMultiColouredIcon)
};
