/*
 * Drives a colour picker through its hexadecimal field, its swatches, its view toggle and direct
 * setColour calls. A pick by the user has three effects that the tests compare: the picker's own
 * colour, one message to the page and a new front entry in the recent colours. A colour set by the
 * owner reaches the page only on request and stays out of the recent colours. The swatches and the
 * toggle's icon follow the recent colours, and tests let the message loop run before reading them.
 */
#include "HexEntryCases.h"
#include "LightingTestSupport.h"

namespace
{
const auto& colourPickerEnvironment = programEnvironment<LookTestEnvironment>();

using ColourPickerTest = PickerTest;

juce::Point<int> previewCentre (ColourSelectionManager& picker)
{
    return picker.getPreviewArea().getCentre();
}
} // namespace

TEST_F (ColourPickerTest, HexadecimalEntryIsAPick)
{
    makePicker();
    // A copy of the shared list, extended by entries that depend on the field's own filter. Of
    // x1y2z only 1 and 2 get through, and filling from the left makes them 120000.
    auto cases = hexEntryCases();
    // The field refuses what is no hexadecimal digit and anything beyond six digits.
    cases.push_back ({ "x1y2z", 0xFF120000u });
    cases.push_back ({ "12345678", 0xFF123456u });
    int messages = 0;
    for (const auto& c : cases)
    {
        enterHex (c.entry);
        EXPECT_EQ (picker->getColour().getARGB(), c.colour) << c.entry;
        // The count runs on across the loop, so an entry that announces twice or not at all fails
        // here.
        EXPECT_EQ (pageMessageCount(), ++messages) << c.entry;
        EXPECT_EQ (recent.getMostRecentColour().getARGB(), c.colour) << c.entry;
    }
}

TEST_F (ColourPickerTest, SetColourShowsTheColourAndTellsOnlyWhenAsked)
{
    makePicker();
    auto& field = picker->getHexField();
    EXPECT_EQ (field.getTextToShowWhenEmpty(), "NONE");

    picker->setColour (juce::Colour (0xffff8000u), false);
    EXPECT_EQ (field.getText(), "ff8000");
    auto image = render (*picker);
    EXPECT_PIXEL (image, previewCentre (*picker).x, previewCentre (*picker).y, juce::Colour (0xffff8000u));

    // A faint colour shows all its digits; Return then stores that colour, opaque.
    picker->setColour (juce::Colour (0x0fff0000u), false);
    EXPECT_EQ (field.getText(), "ff0000");

    // Alpha zero alone decides that this is no colour; the red digits still in the value must not
    // show.
    picker->setColour (juce::Colour (0x00ff0000u), false);
    EXPECT_EQ (field.getText(), "");
    picker->setColour (juce::Colours::transparentBlack, false);
    EXPECT_EQ (field.getText(), "");
    // The earlier image is a snapshot, so the preview has to be rendered again. No colour appears
    // as white with a red diagonal: one pixel near the corner proves the white, a search of the
    // area finds the red.
    image = render (*picker);
    const auto preview = picker->getPreviewArea();
    EXPECT_PIXEL (image, preview.getX() + 3, preview.getY() + 3, juce::Colours::white);
    EXPECT_TRUE (areaContains (image, preview, juce::Colour (0xffff0000u), 40)) << "the red diagonal";

    EXPECT_EQ (pageMessageCount(), 0);
    EXPECT_TRUE (recent.isEmpty());

    picker->setColour (juce::Colours::green, true);
    EXPECT_EQ (pageMessageCount(), 1);
    EXPECT_TRUE (recent.isEmpty()) << "the owner's own colour is no pick";
}

TEST_F (ColourPickerTest, SwatchViewPicksAndKeepsTenRecentColoursNewestFirst)
{
    makePicker();
    mouse->clickCentre (picker->getViewToggle());
    auto& swatches = picker->getSwatchView();
    ASSERT_TRUE (swatches.isVisible());
    EXPECT_EQ (swatches.getNumRecentSwatches(), 0);

    // This swatch is the fully transparent "no colour". Choosing it is still a pick, so it is
    // announced and takes a place among the recent colours.
    mouse->clickCentre (swatches.getPredefinedSwatch (9));
    EXPECT_EQ (picker->getColour().getARGB(), 0x00000000u);
    EXPECT_EQ (pageMessageCount(), 1);
    ASSERT_EQ (recent.size(), 1);
    EXPECT_EQ (recent.getMostRecentColour().getARGB(), 0x00000000u);

    // With the transparent pick these make twelve for ten places, so the transparent one and
    // numberedColour (0) drop out. Newest first, place i then holds numberedColour (10 - i): 10 at
    // the front, 1 at the end.
    for (int i = 0; i < 11; ++i)
        enterHex (ColourSelectionManager::hexFieldText (numberedColour (i)));
    settle (30);

    ASSERT_EQ (swatches.getNumRecentSwatches(), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (swatches.getRecentSwatch (i).colour, numberedColour (10 - i)) << i;
        EXPECT_EQ (swatches.getRecentSwatch (i).getName(), "recentColourButton" + juce::String (i));
        // The picks came after the view was opened, so a non-empty area shows that the new
        // swatches were laid out too.
        EXPECT_FALSE (swatches.getRecentSwatch (i).getBounds().isEmpty()) << i;
    }
    EXPECT_EQ (swatches.getRecentSwatch (0).getTooltip(), numberedColour (10).toDisplayString (false));

    mouse->clickCentre (swatches.getRecentSwatch (3));
    // Place 3 held 10 - 3 = 7, and picking it brings that colour back to the front.
    EXPECT_EQ (picker->getColour(), numberedColour (7));
    EXPECT_EQ (recent.getMostRecentColour(), numberedColour (7));
}

TEST_F (ColourPickerTest, DisabledPickerDrawsAtHalfAlphaAndItsPreviewAtHalfAgain)
{
    makePicker();
    picker->setColour (juce::Colours::red, false);
    const auto centre = previewCentre (*picker);
    EXPECT_PIXEL (render (*picker), centre.x, centre.y, juce::Colours::red);

    picker->setEnabled (false);
    EXPECT_NEAR (picker->getAlpha(), 0.5f, 0.01f);
    // Red at half alpha over the picker's background, the whole at half alpha again.
    const auto expected = juce::Colour (0xff353937u).interpolatedWith (juce::Colours::red, 0.5f).withAlpha (0.5f);
    // The expected colour comes to about red 154, green 28 and blue 27: the means of 0x35, 0x39,
    // 0x37 and pure red, at half alpha.
    const auto disabled = render (*picker);
    EXPECT_TRUE (closeTo (pixel (disabled, centre.x, centre.y), expected, 3))
        << hex (pixel (disabled, centre.x, centre.y));

    picker->setEnabled (true);
    EXPECT_PIXEL (render (*picker), centre.x, centre.y, juce::Colours::red);
}

TEST_F (ColourPickerTest, ToggleSwitchesViewsAndIcons)
{
    makePicker();
    auto& toggle = picker->getViewToggle();
    auto& grid = toggle.animatedIcon;
    EXPECT_EQ (toggle.getName(), "expandedSelectionButton");
    EXPECT_EQ (toggle.innerArea, juce::Rectangle<int> (4, 4, 22, 22));
    EXPECT_TRUE (picker->getWheelView().isVisible());
    EXPECT_FALSE (picker->getSwatchView().isVisible());
    EXPECT_TRUE (grid.isVisible());
    EXPECT_FALSE (toggle.wheelIcon.isVisible());
    EXPECT_FALSE (grid.isTimerRunning()) << "a new toggle's grid is still";

    mouse->moveTo (toggle, { 15, 15 });
    EXPECT_TRUE (grid.isTimerRunning()) << "hovering starts the cycle";
    mouse->moveTo (*picker, { 5, 225 });
    // Leaving only asks for the stop; the timer runs on until the fade is done, so its end has to
    // be awaited.
    EXPECT_TRUE (grid.stopRequested);
    EXPECT_TRUE (eventually ([&] { return ! grid.isTimerRunning(); })) << "the fade finishes, then it stops";

    mouse->clickCentre (toggle);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (toggle.wheelIcon.isVisible());
    EXPECT_TRUE (toggle.wheelIcon.picture.isValid());
    EXPECT_FALSE (grid.isVisible());
    EXPECT_TRUE (picker->getSwatchView().isVisible());
    EXPECT_FALSE (picker->getWheelView().isVisible());

    mouse->clickCentre (toggle);
    EXPECT_TRUE (grid.isVisible());
    EXPECT_FALSE (toggle.wheelIcon.isVisible());
    EXPECT_TRUE (picker->getWheelView().isVisible());
    EXPECT_FALSE (picker->getSwatchView().isVisible());

    // A press dragged off the button stays drawn pressed until the release and switches nothing.
    mouse->moveTo (toggle, { 15, 15 });
    mouse->press (toggle, { 15, 15 });
    mouse->moveTo (*picker, { 5, 225 }, true);
    EXPECT_TRUE (toggle.pressed);
    // The release lands outside the toggle, so it clears the pressed look without changing the
    // toggle state.
    mouse->release (*picker, { 5, 225 });
    EXPECT_FALSE (toggle.pressed);
    EXPECT_TRUE (picker->getWheelView().isVisible());
    EXPECT_FALSE (toggle.getToggleState());
}

TEST_F (ColourPickerTest, DisabledToggleGridDoesNotCycleOnHover)
{
    makePicker();
    picker->setEnabled (false);
    mouse->moveTo (picker->getViewToggle(), { 15, 15 });
    EXPECT_FALSE (picker->getViewToggle().animatedIcon.isTimerRunning());
}

TEST_F (ColourPickerTest, ToggleIconQueueTradesTheDroppedColourForTheNewest)
{
    // Added from 9 down to 0, so numberedColour (9) is the oldest and the next to drop out. The
    // palette must be full before the picker is built, because the icon's queue is expected to
    // start with these colours.
    for (int i = 9; i >= 0; --i)
        recent.addColour (numberedColour (i));
    ASSERT_TRUE (recent.isFull());
    makePicker();
    auto& queue = picker->getViewToggle().animatedIcon.colourQueue;
    const auto sizeBefore = queue.size();
    ASSERT_TRUE (queue.contains (numberedColour (9)));

    enterHex ("123456");
    settle (30);
    EXPECT_EQ (recent.getLastRemovedColour(), numberedColour (9).getARGB());
    EXPECT_FALSE (queue.contains (numberedColour (9)));
    EXPECT_EQ (queue.getLast().getARGB(), 0xff123456u);
    // One colour left and one was appended, so the size is unchanged.
    EXPECT_EQ (queue.size(), sizeBefore);

    // A pick that drops nothing removes nothing more.
    enterHex ("123456");
    settle (30);
    EXPECT_EQ (queue.size(), sizeBefore + 1);
    EXPECT_EQ (queue.getLast().getARGB(), 0xff123456u);
}

TEST_F (ColourPickerTest, ToggleIconQueueNeverRunsEmpty)
{
    // An empty predefined palette, with no recent colours either, leaves the icon nothing to start
    // from. The picker is built by hand here to be given this palette.
    ColourPalette none { juce::Array<juce::Colour>() };
    picker = std::make_unique<ColourSelectionManager> ("picker", "ACTIVE", &recent, &none);
    EXPECT_TRUE (picker->getViewToggle().animatedIcon.colourQueue.isEmpty());

    picker->setBounds (0, 0, 200, 229);
    mouse = std::make_unique<SyntheticMouse> (*picker);
    recent.addColour (juce::Colours::red);
    settle (30);
    EXPECT_EQ (picker->getViewToggle().animatedIcon.colourQueue, juce::Array<juce::Colour> { juce::Colours::red });
    // The mouse refers to the picker and the picker was given the address of the local palette.
    // Both belong to the fixture and would outlive that palette, so they go now, the mouse first.
    mouse.reset();
    picker.reset();
}
