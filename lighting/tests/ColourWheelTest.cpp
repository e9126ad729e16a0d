#include "LightingTestSupport.h"

#include "lighting/ColourWheelIcon.h"

namespace
{
const auto& colourWheelEnvironment = programEnvironment<LookTestEnvironment>();

bool sameHueAndSaturation (juce::Colour c, float hue, float saturation)
{
    // Hue 1 and hue 0 are the same red.
    const auto hueDistance = std::abs (c.getHue() - hue);
    return juce::jmin (hueDistance, 1.0f - hueDistance) < 0.01f && std::abs (c.getSaturation() - saturation) < 0.02f;
}

class ColourWheelTest : public PickerTest
{
protected:
    ColourWheel& wheel() { return picker->getWheelView().getWheel(); }
};
} // namespace

TEST_F (ColourWheelTest, PressOnTheRimAndAtTheCentre)
{
    makePicker();
    ASSERT_EQ (wheel().radius, 50.0f);
    ASSERT_TRUE (wheel().isShowing());

    struct Case
    {
        const char* where;
        juce::Point<int> at;
        float hue, saturation;
    };
    const Case cases[] {
        { "three o'clock", { 99, 50 }, 0.0f, 1.0f }, { "twelve o'clock", { 50, 0 }, 0.25f, 1.0f },
        { "nine o'clock", { 0, 50 }, 0.5f, 1.0f },   { "six o'clock", { 50, 99 }, 0.75f, 1.0f },
        { "centre", { 50, 50 }, 0.0f, 0.0f },
    };
    // The last pixel inside the 100-pixel wheel, 49 from the centre, is the rim.
    for (const auto& c : cases)
    {
        mouse->press (wheel(), c.at);
        const auto chosen = picker->getColour();
        mouse->release (wheel(), c.at);
        EXPECT_TRUE (sameHueAndSaturation (chosen, c.hue, c.saturation)) << c.where << ": " << hex (chosen);
        EXPECT_EQ (chosen.getBrightness(), 1.0f) << c.where;
        EXPECT_EQ (chosen.getAlpha(), 255) << c.where;
    }
    EXPECT_EQ (picker->getColour(), juce::Colours::white);
}

TEST_F (ColourWheelTest, DragOutsideStaysOnTheRimAndTheReleaseIsAnnouncedOnce)
{
    makePicker();
    // What the system sends a window that has just appeared (under Windows, a move of the real
    // pointer, with no button held) passes now, not while the drag below waits for messages.
    settle (30);
    const auto& cursor = wheel().getPreviewCursor();

    mouse->moveTo (wheel(), { 70, 50 });
    mouse->press (wheel(), { 70, 50 });
    EXPECT_TRUE (sameHueAndSaturation (picker->getColour(), 0.0f, 0.4f)) << hex (picker->getColour());
    EXPECT_EQ (picker->getHexField().getText(), ColourSelectionManager::hexFieldText (picker->getColour()));

    // Up and to the left, far outside the circle: 135 degrees, saturation held at 1.
    mouse->moveTo (wheel(), { -150, -150 }, true);
    EXPECT_TRUE (sameHueAndSaturation (picker->getColour(), 0.375f, 1.0f)) << hex (picker->getColour());
    const auto rim = wheel().getPointFromPolar (50.0f, 135.0f);
    EXPECT_EQ (cursor.getPosition(),
               juce::Point<int> ((int) (rim.x - 0.5f * cursor.centreX), (int) (rim.y - 0.5f * cursor.centreY)));
    EXPECT_TRUE (recent.isEmpty()) << "nothing reaches the recent colours while the button is held";
    EXPECT_EQ (pageMessageCount(), 0);

    const auto chosen = picker->getColour();
    mouse->release (wheel(), { -150, -150 });
    EXPECT_EQ (pageMessageCount(), 1);
    ASSERT_EQ (recent.size(), 1);
    EXPECT_EQ (recent.getMostRecentColour(), chosen);
}

TEST_F (ColourWheelTest, HoverOnlyMovesThePreviewCursor)
{
    makePicker();
    picker->setColour (juce::Colours::blue, false);

    mouse->moveTo (wheel(), { 50, 50 });
    mouse->moveTo (wheel(), { 50, 1 });
    const auto& cursor = wheel().getPreviewCursor();
    EXPECT_TRUE (cursor.isVisible());
    EXPECT_TRUE (sameHueAndSaturation (cursor.getFillColour(), 0.25f, 0.98f)) << hex (cursor.getFillColour());

    EXPECT_EQ (picker->getColour(), juce::Colours::blue);
    EXPECT_TRUE (recent.isEmpty());
    EXPECT_EQ (pageMessageCount(), 0);

    mouse->moveTo (*picker, { 5, 225 });
    EXPECT_FALSE (cursor.isVisible());
}

TEST_F (ColourWheelTest, SwatchesShowRecentColoursToppedUpWithPredefinedOnes)
{
    {
        makePicker();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (picker->getWheelView().getSwatch (i).colour, predefinedColourList()[i]) << i;
        TearDown();
    }

    for (int i = 3; i >= 0; --i)
        recent.addColour (numberedColour (i));
    makePicker();
    auto& view = picker->getWheelView();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view.getSwatch (i).colour, numberedColour (i)) << i;
    EXPECT_EQ (view.getSwatch (4).colour.getARGB(), 0xff00ffffu);

    // A click on a swatch is a pick: the page hears of it and the colour goes first.
    mouse->clickCentre (view.getSwatch (4));
    EXPECT_EQ (picker->getColour().getARGB(), 0xff00ffffu);
    EXPECT_EQ (pageMessageCount(), 1);
    EXPECT_EQ (recent.getMostRecentColour().getARGB(), 0xff00ffffu);
    EXPECT_EQ (view.getSwatch (0).colour.getARGB(), 0xff00ffffu);
    EXPECT_EQ (view.getSwatch (0).getTooltip(), "00FFFF");
}

TEST_F (ColourWheelTest, ANewScaleReachesTheRadiusAtTheNextLayout)
{
    makePicker();
    uiScale = 1.5f;
    picker->setBounds (0, 0, 300, 344);

    EXPECT_EQ (wheel().radius, 75.0f);
    EXPECT_EQ (wheel().getBounds(), juce::Rectangle<int> (75, 12, 150, 150));
    EXPECT_EQ (wheel().getShownImage().getWidth(), 150);
    EXPECT_TRUE (sameHueAndSaturation (wheel().colourAt ({ 150.0f, 75.0f }), 0.0f, 1.0f));
    EXPECT_TRUE (sameHueAndSaturation (wheel().colourAt ({ 112.5f, 75.0f }), 0.0f, 0.5f));
    // The picture shown is the wheel rescaled: red at its right rim, white in its middle.
    const auto& shown = wheel().getShownImage();
    EXPECT_TRUE (closeTo (shown.getPixelAt (145, 75), juce::Colours::red, 40)) << hex (shown.getPixelAt (145, 75));
    EXPECT_TRUE (closeTo (shown.getPixelAt (75, 75), juce::Colours::white, 40)) << hex (shown.getPixelAt (75, 75));

    mouse->press (wheel(), { 149, 75 });
    mouse->release (wheel(), { 149, 75 });
    EXPECT_TRUE (sameHueAndSaturation (picker->getColour(), 0.0f, 1.0f)) << hex (picker->getColour());
}

// Every picker's toggle shows the wheel at one size: the icons share one copy of the wheel
// picture, the same a rescale of it gives; an icon of another size gets a copy of its own.
TEST_F (ColourWheelTest, ToggleIconsOfOneSizeShareOneCopyOfTheWheelPicture)
{
    makePicker();
    const auto wheelPicture = juce::ImageCache::getFromHashCode (ColourWheelContentComponent::wheelImageHashCode);
    ASSERT_TRUE (wheelPicture.isValid());

    ColourWheelIcon first ("first"), second ("second"), larger ("larger");
    first.setSize (22, 22);
    second.setSize (22, 22);
    larger.setSize (40, 40);

    ASSERT_TRUE (first.picture.isValid());
    EXPECT_EQ (first.picture.getPixelData(), second.picture.getPixelData());
    EXPECT_EQ (larger.picture.getBounds(), juce::Rectangle<int> (40, 40));
    EXPECT_NE (larger.picture.getPixelData(), first.picture.getPixelData());

    EXPECT_EQ (differingPixels (second.picture, wheelPicture.rescaled (22, 22, juce::Graphics::highResamplingQuality)),
               0);
}

// A wheel shows the picture drawn ahead of it for its radius, the same as one it draws itself;
// a picture of another size under its key is no picture of it, and it draws its own.
TEST_F (ColourWheelTest, AWheelShowsThePictureDrawnAheadOnlyForItsOwnRadius)
{
    constexpr int aheadKey = 7301, otherSizeKey = 7302;
    ColourWheel::drawAhead (aheadKey, 50.0f);
    const auto ahead = juce::ImageCache::getFromHashCode (aheadKey);
    ASSERT_EQ (ahead.getBounds(), juce::Rectangle<int> (100, 100));
    ColourWheel wheel ("ahead", aheadKey, 50.0f);
    EXPECT_EQ (wheel.getShownImage().getPixelData(), ahead.getPixelData());
    EXPECT_EQ (differingPixels (ahead, ColourWheel::drawPicture (50.0f)), 0);

    juce::ImageCache::addImageToCache (ColourWheel::drawPicture (30.0f), otherSizeKey);
    ColourWheel other ("other", otherSizeKey, 50.0f);
    EXPECT_EQ (other.getShownImage().getBounds(), juce::Rectangle<int> (100, 100));
    EXPECT_EQ (differingPixels (other.getShownImage(), ahead), 0);
}
