/*
 * Steps an animated icon by hand and checks its colour queue, its fade values, how it stops and
 * what it does without colours. The numbered colours are greys whose level shows their place in
 * the list, so a wrong order appears as a wrong number. Where a case lies deep in the sequence,
 * the test sets the icon's public fields instead of running up to it.
 */
#include "ui/widgets/AnimatedMultiColouredIcon.h"
#include "ui/widgets/ColourPalette.h"
#include "WidgetTestSupport.h"

namespace
{
juce::Colour numbered (int i)
{
    // Index 0 gives 0xff010101 and index 9 gives 0xff0a0a0a. The same byte goes to red, green and
    // blue, so an index must stay below 255 to keep them from spilling over.
    return juce::Colour (0xff000000u | (juce::uint32) (0x010101 * (i + 1)));
}

juce::Array<juce::Colour> numberedColours (int first, int count)
{
    juce::Array<juce::Colour> list;
    for (int i = first; i < first + count; ++i)
        list.add (numbered (i));
    return list;
}
} // namespace

class AnimatedIconTest : public WidgetTest
{};

TEST_F (AnimatedIconTest, QueueTakesRecentColoursBeyondTheFirstRowThenThePalette)
{
    AnimatedMultiColouredIcon icon ("icon", 0, 0, 20, 20);
    ASSERT_EQ (icon.grid.cells.size(), 4);
    // A cell of 9 pixels at 11 ends at 20, exactly on the icon's edge.
    EXPECT_EQ (icon.grid.cells[3], juce::Rectangle<int> (11, 11, 9, 9));

    ColourPalette recent { numberedColours (0, 10) };
    ColourPalette palette { numberedColours (100, 5) };
    icon.setColours (recent, palette);

    // The first five recent colours are passed over, so the cells show 5 to 8 and 9 is next. The
    // queue's 10 entries match the five remaining recent colours plus the five of the palette.
    EXPECT_EQ (icon.cellColours, numberedColours (5, 4));
    EXPECT_EQ (icon.colourQueue.getFirst(), numbered (9));
    EXPECT_EQ (icon.colourQueue.size(), 10);

    AnimatedMultiColouredIcon fewRecent ("icon", 0, 0, 20, 20);
    ColourPalette five { numberedColours (0, 5) };
    fewRecent.setColours (five, palette);
    // Five recent colours only fill the first row, so the cells start with the palette.
    EXPECT_EQ (fewRecent.cellColours, numberedColours (100, 4));

    fewRecent.removeColour (numbered (100));
    EXPECT_FALSE (fewRecent.colourQueue.contains (numbered (100)));
}

TEST_F (AnimatedIconTest, FadeSequenceTickByTick)
{
    AnimatedMultiColouredIcon icon ("icon", 0, 0, 20, 20);
    ColourPalette recent;
    ColourPalette palette { numberedColours (0, 6) };
    icon.setColours (recent, palette); // cells 0..3, queue starts with colour 4
    icon.stopRequested = false;

    // Each alpha is nine tenths of the one before, rounded to the nearest whole number with halves
    // going to the even one: 229.5 gives 230, but 58.5 gives 58.
    const int expectedFadeOut[] = { 230, 207, 186, 167, 150, 135, 122, 110, 99, 89, 80, 72, 65, 58, 52, 47 };
    for (const int alpha : expectedFadeOut)
    {
        icon.step();
        EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::fadingOut);
        EXPECT_EQ (icon.cellColours[0].getAlpha(), alpha);
    }

    icon.step(); // the next colour comes in at full strength
    EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::swapColour);
    EXPECT_EQ (icon.cellColours[0], numbered (4));

    icon.step(); // fading in of an opaque colour keeps it at 255
    EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::fadingIn);
    icon.step();
    EXPECT_EQ (icon.cellIndex, 1);
    EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::fadingOut);

    // After the last cell the animation starts again with the first.
    icon.cellIndex = 4;
    icon.step();
    EXPECT_EQ (icon.cellIndex, 0);
    EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::fadingOut);

    // A translucent colour fades in by 1.5 per tick, cut to whole steps.
    icon.cellColours.set (0, numbered (1).withAlpha ((juce::uint8) 47));
    // The queue's colour is translucent too, as an opaque one would come in at 255 and show no
    // fading in.
    icon.colourQueue = { numbered (7).withAlpha ((juce::uint8) 47) };
    icon.state = AnimatedMultiColouredIcon::fadingOut;
    icon.step(); // 47 < 51: swap
    icon.step();
    // The swap brought the new colour in at its own alpha of 47; 47 * 1.5 is 70.5, cut to 70.
    EXPECT_EQ (icon.cellColours[0].getAlpha(), 70);
}

TEST_F (AnimatedIconTest, StopRequestWaitsForTheNextColourSwap)
{
    juce::Component parent;
    AnimatedMultiColouredIcon icon ("icon", 0, 0, 20, 20);
    parent.addAndMakeVisible (icon);
    ColourPalette recent;
    ColourPalette palette { numberedColours (0, 6) };
    icon.setColours (recent, palette);

    icon.startAnimation();
    EXPECT_TRUE (icon.isTimerRunning());
    EXPECT_FALSE (icon.stopRequested);

    icon.step();
    icon.requestStop();
    icon.stopIfResting(); // in the middle of a fade: runs on
    EXPECT_TRUE (icon.isTimerRunning());

    // With the step above these make sixteen, the whole fade-out, which ends at 47. The icon must
    // still run here, as the swap comes one step later.
    for (int i = 0; i < 15; ++i)
        icon.step();
    EXPECT_EQ (icon.cellColours[0].getAlpha(), 47);
    EXPECT_TRUE (icon.isTimerRunning());

    icon.step(); // swap, then stop with index and state reset
    EXPECT_EQ (icon.cellColours[0], numbered (4));
    EXPECT_FALSE (icon.isTimerRunning());
    EXPECT_EQ (icon.cellIndex, 0);
    EXPECT_EQ (icon.state, AnimatedMultiColouredIcon::fadingOut);

    // A component counts as disabled when its parent is, so the icon must refuse to start.
    parent.setEnabled (false);
    icon.startAnimation();
    EXPECT_FALSE (icon.isTimerRunning());
    const auto image = render (icon);
    // The point lies in the last cell, which starts at 11. Its opaque colour is drawn at half
    // strength while disabled: 127.5, cut to 127.
    EXPECT_EQ (image.getPixelAt (15, 15).getAlpha(), 127);
}

TEST_F (AnimatedIconTest, EmptyQueueLeavesCellsTransparent)
{
    AnimatedMultiColouredIcon icon ("icon", 0, 0, 20, 20);
    ColourPalette none;
    icon.setColours (none, none);
    EXPECT_TRUE (icon.cellColours.isEmpty());

    // Stepping without cells or queued colours must neither fail nor add a cell.
    for (int i = 0; i < 5; ++i)
        icon.step();
    EXPECT_TRUE (icon.cellColours.isEmpty());
    EXPECT_EQ (render (icon).getPixelAt (5, 5).getAlpha(), 0);
}
