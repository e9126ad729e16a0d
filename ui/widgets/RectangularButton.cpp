/*
 * Derives four nested rectangles from the button's size and the scaled line thicknesses, then
 * strokes those the current state calls for. resized refreshes both, so painting only reads stored
 * values. The innermost rectangle, content, is not drawn here and is left for subclasses to fill.
 */
#include "RectangularButton.h"

#include "ui/lookandfeel/UiScale.h"

RectangularButton::RectangularButton (const juce::String& nameOfComponent) : juce::Button (nameOfComponent)
{
    takeThicknessesFromScale();
}

RectangularButton::RectangularButton (const juce::String& nameOfComponent, int width, int height)
    : RectangularButton (nameOfComponent)
{
    setSize (width, height);
    // setSize calls resized only when the size changes, so this also covers a size of 0 by 0.
    frames = computeFrames (width, height, (int) frameThickness, (int) downThickness);
}

// Runs at every resize to follow the scale, which replaces any thickness assigned from outside.
void RectangularButton::takeThicknessesFromScale()
{
    highlightThickness = (float) scaledLength (1.0f);
    downThickness = (float) scaledLength (2.0f);
    frameThickness = (float) scaledLength (1.0f);
}

juce::Rectangle<int> RectangularButton::inset (juce::Rectangle<int> r, int d)
{
    // Takes d off each side and stops at zero: a width of 3 with d = 2 gives 0, not -1.
    return { r.getX() + d, r.getY() + d, juce::jmax (r.getWidth() - 2 * d, 0), juce::jmax (r.getHeight() - 2 * d, 0) };
}

RectangularButton::Frames RectangularButton::computeFrames (int width, int height, int frameThickness,
                                                            int downThickness)
{
    // For 20 by 20 with thicknesses 1 and 2, frame is 18 wide at 1, down is 16 wide at 2 and
    // content is 12 wide at 4.
    Frames f;
    f.highlight = { 0, 0, width, height };
    f.frame = inset (f.highlight, frameThickness);
    f.down = inset (f.frame, frameThickness);
    f.content = inset (f.down, downThickness);
    return f;
}

void RectangularButton::resized()
{
    takeThicknessesFromScale();
    frames = computeFrames (getWidth(), getHeight(), (int) frameThickness, (int) downThickness);
}

void RectangularButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (frameColour);
    g.drawRect (frames.frame, (int) frameThickness);

    if (highlighted)
    {
        g.setColour (highlightColour);
        g.drawRect (frames.highlight, (int) highlightThickness);
    }

    if (down)
    {
        g.setColour (downColour);
        g.drawRect (frames.down, (int) downThickness);
    }
}
