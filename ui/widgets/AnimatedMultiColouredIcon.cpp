/*
 * Draws a two by two grid of coloured cells and changes one cell at a time. setColours() fills a
 * queue and gives the cells their first colours; step() then fades a cell out, gives it the next
 * queued colour and moves on. The queue rotates, so the colours repeat without end. A requested
 * stop waits until step() reaches a state where the cell is not fading.
 */
#include "AnimatedMultiColouredIcon.h"

#include "ColourPalette.h"
#include "ui/lookandfeel/UiScale.h"

AnimatedMultiColouredIcon::AnimatedMultiColouredIcon (const juce::String& nameOfComponent, int x, int y, int width,
                                                      int height)
    : juce::Component (nameOfComponent)
{
    grid.area = { 0, 0, width, height };
    grid.columns = grid.rows = 2;
    grid.cellCount = 4;
    updateScale();
    setInterceptsMouseClicks (false, false);
    setBounds (x, y, width, height);
    // resized() runs when the size changes, so an icon of size 0 x 0 gets its cells here.
    grid.computeCells();
}

AnimatedMultiColouredIcon::~AnimatedMultiColouredIcon()
{
    stopTimer();
}

juce::Colour AnimatedMultiColouredIcon::takeNextQueuedColour()
{
    // The front colour goes to the back: A, B, C gives A and leaves B, C, A. Callers check for an
    // empty queue first.
    const auto colour = colourQueue.getFirst();
    colourQueue.remove (0);
    colourQueue.add (colour);
    return colour;
}

void AnimatedMultiColouredIcon::setColours (const ColourPalette& recentColours, const ColourPalette& palette)
{
    cellColours.clearQuick();
    appendRecentColours (recentColours);
    appendColours (palette);

    // An empty queue has nothing to give; the cells stay transparent.
    if (colourQueue.isEmpty())
        return;

    for (int i = 0; i < grid.cellCount; ++i)
        cellColours.add (takeNextQueuedColour());
}

void AnimatedMultiColouredIcon::appendColours (const ColourPalette& palette)
{
    colourQueue.addArray (palette.getAllColours());
}

void AnimatedMultiColouredIcon::appendRecentColours (const ColourPalette& recentColours)
{
    // Exactly firstRowSize recent colours still add nothing.
    if (recentColours.size() > ColourPalette::firstRowSize)
        colourQueue.addArray (recentColours.getColours (recentColours.size() - 1));
}

void AnimatedMultiColouredIcon::startAnimation()
{
    if (! isEnabled())
        return;

    startTimer (tickMilliseconds);
    // Starting again cancels a stop that is still pending.
    stopRequested = false;
}

void AnimatedMultiColouredIcon::stopAndReset()
{
    stopTimer();
    cellIndex = 0;
    state = fadingOut;
}

void AnimatedMultiColouredIcon::stopIfResting()
{
    // step() leaves nextCell and restart as fadingOut, so after it swapColour is the one state
    // that passes, just when the cell has its new colour.
    if (stopRequested && state != fadingOut && state != fadingIn)
        stopAndReset();
}

void AnimatedMultiColouredIcon::resetAnimation()
{
    // Unlike stopAndReset(), this leaves the timer running.
    cellIndex = 0;
    state = fadingOut;
}

void AnimatedMultiColouredIcon::updateScale()
{
    // Existing cells keep their old gaps until computeCells() runs again.
    grid.gapX = grid.gapY = scaledLength (2.0f);
    grid.marginX = grid.marginY = 0;
}

void AnimatedMultiColouredIcon::step()
{
    const auto hasColour = juce::isPositiveAndBelow (cellIndex, cellColours.size());
    const auto alpha = hasColour ? (int) cellColours.getReference (cellIndex).getAlpha() : 0;

    // The next state is chosen first and acted on below in the same call. An opaque cell fades
    // until its alpha is under 51, is swapped, passes fadingIn and advances. After the fourth cell
    // the index is 4, and one step goes to restart.
    if (cellIndex >= grid.cellCount)
        state = restart;
    else if (state == swapColour)
        state = fadingIn;
    else if (state == fadingOut && alpha < 51)
        state = swapColour;
    else if (state == fadingIn && alpha == 255)
        state = nextCell;
    else
        state = fadingOut;

    switch (state)
    {
        case fadingOut:
            if (hasColour)
                cellColours.getReference (cellIndex) = cellColours[cellIndex].withAlpha (
                    (juce::uint8) juce::jmin (255, juce::roundToInt ((float) alpha * fadeOutFactor)));
            break;

        case swapColour:
            // Without queued colours, or for a cell that has none, nothing changes.
            if (hasColour && ! colourQueue.isEmpty())
                cellColours.getReference (cellIndex) = takeNextQueuedColour();
            break;

        case fadingIn:
            if (hasColour)
                cellColours.getReference (cellIndex) = cellColours[cellIndex].withAlpha (
                    (juce::uint8) juce::jmin (255, (int) ((float) alpha * fadeInFactor)));
            // The limit keeps the product from wrapping around in the 8-bit alpha.
            break;

        case nextCell:
            ++cellIndex;
            state = fadingOut;
            break;

        case restart:
        default:
            cellIndex = 0;
            state = fadingOut;
            break;
    }

    repaint();
    stopIfResting();
}

void AnimatedMultiColouredIcon::paint (juce::Graphics& g)
{
    for (int i = 0; i < grid.cells.size(); ++i)
    {
        auto colour = i < cellColours.size() ? cellColours.getReference (i) : juce::Colours::transparentBlack;

        if (! isEnabled())
            colour = colour.withAlpha ((juce::uint8) 127);

        g.setColour (colour);
        g.fillRect (grid.cells.getReference (i));
    }
}

void AnimatedMultiColouredIcon::resized()
{
    grid.area = getLocalBounds();
    grid.computeCells();
}
