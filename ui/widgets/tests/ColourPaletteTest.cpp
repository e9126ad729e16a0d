/*
 * Checks a list of recently used colours that keeps the newest first and has a fixed capacity. The
 * tests add numbered colours, then compare positions, the colour last dropped and the number of
 * change messages. Messages arrive through the message loop, so a test has to call settle before
 * it reads its counter. A palette built from a list takes its capacity from the length of that
 * list, which the tests use to reach the small and zero-sized cases.
 */
#include "ui/widgets/ColourPalette.h"
#include "testing/Eventually.h"
#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"
#include "testing/ChangeCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace
{
juce::Colour colourNumber (int i)
{
    // Gives each small number its own opaque colour; number 0 is 0xff000001. Distinct values let a
    // check on one position reveal a wrong order.
    return juce::Colour (0xff000000u | (uint32_t) (i + 1));
}

juce::Array<juce::Colour> coloursUpTo (int n)
{
    juce::Array<juce::Colour> list;
    for (int i = 0; i < n; ++i)
        list.add (colourNumber (i));
    return list;
}

class ColourPaletteTest : public ::testing::Test
{};
} // namespace

// Set up at namespace scope, so it is in place before main runs the tests; change messages need
// the framework running.
const auto& colourPaletteEnvironment = programEnvironment<JuceTestEnvironment>();

TEST_F (ColourPaletteTest, AddingMovesToFrontAndDropsOldestWhenFull)
{
    ColourPalette palette;
    EXPECT_EQ (palette.getCapacity(), 10);
    EXPECT_TRUE (palette.isEmpty());

    for (int i = 0; i < 10; ++i)
        palette.addColour (colourNumber (i));

    EXPECT_TRUE (palette.isFull());
    EXPECT_EQ (palette.getMostRecentColour(), colourNumber (9));
    // As long as nothing has been dropped, the last removed colour reads as 0xffffffff.
    EXPECT_EQ (palette.getLastRemovedColour(), 0xffffffffu);

    palette.addColour (colourNumber (42));
    EXPECT_EQ (palette.size(), 10);
    EXPECT_EQ (palette.getColour (0), colourNumber (42));
    // The order was 9 down to 0. Putting 42 in front pushes 0 out, which leaves 1 at the end.
    EXPECT_EQ (palette.getColour (9), colourNumber (1));
    EXPECT_EQ (palette.getLastRemovedColour(), colourNumber (0).getARGB());

    // An entry in the middle moves to the front and stands there once.
    palette.addColour (colourNumber (5));
    EXPECT_EQ (palette.getColour (0), colourNumber (5));
    // The two iterators come from separate calls, so getAllColours has to return a reference to
    // one array and not a copy.
    EXPECT_EQ (std::count (palette.getAllColours().begin(), palette.getAllColours().end(), colourNumber (5)), 1);
    EXPECT_EQ (palette.size(), 10);
}

TEST_F (ColourPaletteTest, FullPaletteReAddingItsLastColourDropsNothing)
{
    ColourPalette palette;
    for (int i = 0; i < 10; ++i)
        palette.addColour (colourNumber (i));

    // An equal entry makes room for itself: ten colours become nine and then ten again, so nothing
    // counts as dropped.
    palette.addColour (colourNumber (0)); // the oldest, at the end
    EXPECT_EQ (palette.size(), 10);
    EXPECT_EQ (palette.getColour (0), colourNumber (0));
    EXPECT_EQ (palette.getColour (9), colourNumber (1));
    EXPECT_EQ (palette.getLastRemovedColour(), 0xffffffffu);
}

TEST_F (ColourPaletteTest, ChangeMessagesOnlyFromAddAndCoalesced)
{
    ColourPalette palette;
    ChangeCounter counter;
    palette.addChangeListener (&counter);

    palette.addColour (colourNumber (1));
    settle (20);
    EXPECT_EQ (counter.calls, 1);

    palette.addColour (colourNumber (1)); // already first: same order, still announced
    settle (20);
    EXPECT_EQ (counter.calls, 2);
    EXPECT_EQ (palette.size(), 1);

    // No message loop runs between these two adds, so they share one message and the count rises
    // from 2 to 3.
    palette.addColour (colourNumber (2));
    palette.addColour (colourNumber (3));
    settle (20);
    EXPECT_EQ (counter.calls, 3);

    // Removing is silent. Of the colours 1, 2 and 3, this takes out 2 and the next line takes 3,
    // the newest.
    palette.removeColour (colourNumber (2));
    palette.takeMostRecentColour();
    settle (20);
    EXPECT_EQ (counter.calls, 3);
    EXPECT_EQ (palette.size(), 1);

    palette.removeChangeListener (&counter);
}

TEST_F (ColourPaletteTest, EmptyListGivesCapacityZeroThatStoresNothing)
{
    ColourPalette palette { juce::Array<juce::Colour>() };
    ChangeCounter counter;
    palette.addChangeListener (&counter);

    palette.addColour (colourNumber (1));
    settle (20);
    EXPECT_TRUE (palette.isEmpty());
    // With capacity 0 the palette is empty and full at the same time, so isFull alone does not
    // mean that there is a colour to read.
    EXPECT_TRUE (palette.isFull());
    EXPECT_EQ (counter.calls, 0);
    palette.removeChangeListener (&counter);
}

TEST_F (ColourPaletteTest, GetColoursServesTheSecondRowAndRefusesBadIndexes)
{
    ColourPalette seven { coloursUpTo (7) };
    // With seven colours, index 4 is accepted but gives an empty list, while 6 gives the two
    // colours after the first five. Index 7 is past the end and throws.
    EXPECT_TRUE (seven.getColours (4).isEmpty());
    EXPECT_EQ (seven.getColours (6), (juce::Array<juce::Colour> { colourNumber (5), colourNumber (6) }));
    EXPECT_THROW (seven.getColours (7), std::out_of_range);

    // Five colours leave no second row, so even indexes that exist in the palette throw here.
    ColourPalette five { coloursUpTo (5) };
    for (int index : { 0, 4, 5 })
        EXPECT_THROW (five.getColours (index), std::out_of_range) << index;

    try
    {
        five.checkIndex (0);
        // FAIL returns from the test rather than throwing, so the catch block below runs only for
        // the expected exception.
        FAIL();
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ (e.what(), "Index out of bounds");
    }

    EXPECT_EQ (ColourPalette { coloursUpTo (3) }.getFirstColours().size(), 3);
    EXPECT_EQ (ColourPalette { coloursUpTo (10) }.getFirstColours(), coloursUpTo (5));
}

TEST_F (ColourPaletteTest, DuplicatesFromTheListAndTransparentBlack)
{
    juce::Array<juce::Colour> list { colourNumber (1), colourNumber (2), colourNumber (1) };
    ColourPalette palette { list };
    EXPECT_EQ (palette.size(), 3);
    EXPECT_EQ (palette.getCapacity(), 3);

    // Taking out the first 1 of 1, 2, 1 leaves 2, 1, and the new 1 goes in front. Removing both
    // would give 1, 2, and removing the last would give 1, 1, 2.
    palette.addColour (colourNumber (1)); // removes the first equal entry only
    EXPECT_EQ (palette.getAllColours(),
               (juce::Array<juce::Colour> { colourNumber (1), colourNumber (2), colourNumber (1) }));

    ColourPalette recent;
    recent.addColour (juce::Colour (0x00000000));
    recent.addColour (colourNumber (3));
    // Transparent black is an entry like any other: adding it again moves it to the front instead
    // of storing it twice.
    recent.addColour (juce::Colour (0x00000000));
    EXPECT_EQ (recent.size(), 2);
    EXPECT_EQ (recent.getMostRecentColour().getARGB(), 0u);

    EXPECT_EQ (recent.takeMostRecentColour().getARGB(), 0u);
    EXPECT_EQ (recent.getLastRemovedColour(), 0u);
    recent.takeMostRecentColour();
    // An empty palette also answers with transparent black, so a caller who must tell this from a
    // stored entry has to ask isEmpty.
    EXPECT_EQ (recent.takeMostRecentColour().getARGB(), 0u); // empty
    EXPECT_EQ (recent.getMostRecentColour().getARGB(), 0u);
}
