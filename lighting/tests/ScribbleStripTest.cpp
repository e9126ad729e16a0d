/*
 * Draws a ScribbleStrip without a window and checks its colour, sheen, picture loading and refusal
 * of paths. The tests drive the strip through the model alone: makeStrip builds it on the shared
 * value tree, setStripProperty changes its element, and the result is read from a rendered image
 * or the strip's getters. makeStrip has to come first, because construction is what puts the
 * element into the tree. Pictures go through the real application data folder, so files left
 * behind would carry over into later tests.
 */
#include "LightingTestSupport.h"

#include "lighting/ColourText.h"
#include "lighting/ScribbleStrip.h"

#include "core/AppFolders.h"
#include "ui/deviceview/DefaultElementColours.h"
#include "ui/deviceview/FaderStrip.h"

// The device picture's scribble strip drawn headless: colour, sheen, picture and what it refuses.
namespace
{
const auto& scribbleStripEnvironment = programEnvironment<LookTestEnvironment>();

const juce::Colour stripRed (0xffff0000u), stripGreen (0xff00ff00u), stripBlue (0xff0000ffu);

// A 256 x 128 strip picture: blue side bands of 22 columns around a centre of the given colour.
juce::Image stripPicture (juce::Colour centre)
{
    // The centre covers x = 22 to 233, since 22 + 212 = 234, which leaves 22 blue columns on the
    // right as well. Blue in a rendered strip would therefore mean that the sides were not
    // cropped.
    juce::Image image (juce::Image::ARGB, 256, 128, true);
    image.clear (image.getBounds(), stripBlue);
    image.clear ({ 22, 0, 212, 128 }, centre);
    return image;
}

// The ASSERTs leave only this helper; the calling test carries on after a failed write.
void writePng (const juce::File& file, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
}

// Holds the model and one strip at a time. A second makeStrip in the same test replaces the strip
// but keeps the model, so properties set earlier are still in the tree when the new strip is
// built.
class ScribbleStripTest : public WidgetTest
{
protected:
    void TearDown() override
    {
        // The strip goes first, while the model it points to and the test environment still exist.
        strip.reset();
        // Construction loads scribble1.png when it is there, so a leftover file would give the
        // next test's strip a picture.
        for (const auto* name : { "scribble1.png", "broken.png" })
            getAppDataFolder().getChildFile (name).deleteFile();
        WidgetTest::TearDown();
    }

    ScribbleStrip& makeStrip (int width, int height)
    {
        // The new strip is built before the assignment destroys the old one, so for a moment two
        // strips share the same element.
        strip = std::make_unique<ScribbleStrip> ("scribble1", &model);
        strip->setBounds (0, 0, width, height);
        return *strip;
    }

    void setStripProperty (const char* word, const juce::var& value)
    {
        // Property names repeat the element's name: "colour0" becomes "scribble1colour0".
        model.getChildWithName ("scribble1").setProperty (juce::String ("scribble1") + word, value, nullptr);
    }

    juce::Colour centreOf (juce::Colour under) const
    {
        // The sheen at the middle is white at alpha 0x19, about a tenth: pure red comes out with
        // green and blue near 25.
        return under.overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 0x19));
    }

    // Declared before strip, so that it is destroyed after it.
    juce::ValueTree model { "RavixModel" };
    std::unique_ptr<ScribbleStrip> strip;
};
} // namespace

TEST_F (ScribbleStripTest, ConstructionWritesTheElementsStartingState)
{
    makeStrip (40, 20);
    auto element = model.getChildWithName ("scribble1");
    // Text in lower case; the comparison is on the string, not on the colour it stands for.
    EXPECT_EQ (element["scribble1colour0"].toString(), "ff00ffff");
    EXPECT_EQ (element["scribble1bitmap"].toString(), "");
    EXPECT_FALSE ((bool) element["scribble1selected"]);
    EXPECT_EQ (strip->getComponentID(), "scribble1");
}

TEST_F (ScribbleStripTest, TheColourFillsTheInnerAreaUnderTheSheen)
{
    makeStrip (40, 20);
    setStripProperty ("colour0", "FFFF0000");
    const auto image = render (*strip);
    // In a 40 x 20 strip the margin leaves x = 2 to 37 and y = 2 to 17, so (1, 1) and (38, 18) are
    // the nearest diagonal pixels outside.
    EXPECT_EQ (pixelAt (image, 1, 1), 0u) << "a margin of two pixels";
    EXPECT_EQ (pixelAt (image, 38, 18), 0u);
    EXPECT_TRUE (closeTo (pixel (image, 20, 10), centreOf (stripRed))) << hex (pixel (image, 20, 10));
    // Towards the edge point (40, 20) the sheen grows brighter.
    EXPECT_GT (pixel (image, 37, 17).getGreen(), pixel (image, 20, 10).getGreen() + 10);
    // (2, 2) and (37, 17) mirror each other through the centre, so a sheen that spreads evenly
    // gives them nearly the same value.
    EXPECT_TRUE (closeTo (pixel (image, 2, 2), pixel (image, 37, 17), 3)) << "the corners lie alike";

    // Two margins of two pixels need four, so a 3 x 3 strip has no inner area and has to stay
    // fully transparent.
    makeStrip (3, 3);
    setStripProperty ("colour0", "FFFF0000");
    const auto tiny = render (*strip);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (pixelAt (tiny, x, y), 0u);
}

TEST_F (ScribbleStripTest, RainbowModesShowTheDefaultColour)
{
    makeStrip (40, 20);
    // The model starts without children, so this lookup only finds the tree once the strip has
    // been built.
    auto animation = model.getChildWithName ("animationTree");
    const auto defaultColour = ColourText::read (DefaultElementColours::lookup ("scribble1"));

    animation.setProperty ("animationMode", 3, nullptr);
    setStripProperty ("colour0", "FFFF0000");
    EXPECT_EQ (strip->getStripColour(), stripRed);

    // In mode 0 the element's own green is stored but not shown.
    animation.setProperty ("animationMode", 0, nullptr);
    setStripProperty ("colour0", "FF00FF00");
    EXPECT_EQ (strip->getStripColour(), defaultColour);
    EXPECT_TRUE (closeTo (pixel (render (*strip), 20, 10), centreOf (defaultColour)));

    // The mode is given as text here and has to be understood all the same. No colour is set in
    // between, so the earlier green must have been kept.
    animation.setProperty ("animationMode", "5", nullptr);
    EXPECT_EQ (strip->getStripColour(), stripGreen);
}

TEST_F (ScribbleStripTest, ThePictureIsLoadedFromTheApplicationDataFolderAndCropped)
{
    const auto file = getAppDataFolder().getChildFile ("scribble1.png");
    writePng (file, stripPicture (stripGreen));
    makeStrip (40, 20);
    setStripProperty ("colour0", "FFFF0000");
    // Construction loads the strip's own file already; start from none.
    file.deleteFile();
    makeStrip (40, 20);
    EXPECT_FALSE (strip->getStripPicture().isValid());

    writePng (file, stripPicture (stripGreen));
    setStripProperty ("bitmap", "scribble1.png");
    ASSERT_TRUE (strip->getStripPicture().isValid());
    const auto image = render (*strip);
    // The first, middle and last inner columns all have to be green, which shows that the blue
    // side bands are gone. The tolerance of 30 covers the sheen's change from middle to edge
    // around the 0.15 used here.
    for (const auto x : { 2, 20, 37 })
        EXPECT_TRUE (
            closeTo (pixel (image, x, 10), stripGreen.overlaidWith (juce::Colours::white.withAlpha (0.15f)), 30))
            << x << " " << hex (pixel (image, x, 10));

    // The same name again is no change, so nothing is loaded.
    writePng (file, stripPicture (stripRed));
    setStripProperty ("bitmap", "scribble1.png");
    EXPECT_EQ (strip->getStripPicture().getPixelAt (128, 64), stripGreen);

    // A file that does not decode leaves the picture.
    getAppDataFolder().getChildFile ("broken.png").replaceWithText ("not a picture");
    setStripProperty ("bitmap", "broken.png");
    EXPECT_EQ (strip->getStripPicture().getPixelAt (128, 64), stripGreen);
}

TEST_F (ScribbleStripTest, NamesThatAreNotBareFileNamesAreRefused)
{
    makeStrip (40, 20);
    // A readable picture where each path points, so only the refusal keeps it away.
    const auto outside = getAppDataFolder().getParentDirectory().getChildFile ("x.png");
    writePng (outside, stripPicture (stripRed));
    // Covers steps to the parent with either separator, a root path, a drive, a network share and
    // a home path. The names differ, so each one is a real property change that the strip has to
    // judge.
    for (const auto* name : { "..\\x.png", "../x.png", "/abs/x.png", "C:\\x.png", "\\\\host\\share\\x.png", "~/x.png" })
    {
        setStripProperty ("bitmap", name);
        EXPECT_FALSE (strip->getStripPicture().isValid()) << name;
    }
    // The full path names the file written above, so here the picture certainly exists and would
    // decode.
    setStripProperty ("bitmap", outside.getFullPathName());
    EXPECT_FALSE (strip->getStripPicture().isValid());
    // Deleted here because TearDown clears only the two names inside the data folder.
    outside.deleteFile();
}

TEST_F (ScribbleStripTest, TheFaderStripsGetRealStripsThroughTheRegisteredMaker)
{
    // The maker is registered before the FaderStrip is constructed, so that it is in place when
    // the fader needs its strip.
    FaderStrip::registerScribbleStripMaker (&ScribbleStrip::makeForFaderStrip);
    FaderStrip fader ("FaderStrip0", nullptr, &model, "scribble1", "FaderMeter0", "mute1");
    auto* made = dynamic_cast<ScribbleStrip*> (&fader.getScribbleStrip());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getBounds(), juce::Rectangle<int> (2, 0, 64, 39));
    EXPECT_EQ (model.getChildWithName ("scribble1")["scribble1colour0"].toString(), "ff00ffff");
    // The maker is shared by all FaderStrips, not held by this one, so it is cleared again for the
    // tests that follow.
    FaderStrip::registerScribbleStripMaker ({});
}
