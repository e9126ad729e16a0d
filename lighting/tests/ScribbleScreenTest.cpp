/*
 * Renders strip screens through ScribbleScreenRenderer::render and checks the resulting 256 x 128
 * pictures. A test fills in a Screen, renders it, and measures the dark pixels with darkBounds and
 * darkCount; those checks need no stored picture. expectGoldenPicture then checks size and tones,
 * writes a preview for viewing by eye and, outside Windows, compares pixel by pixel with a stored
 * PNG. Layout limits that depend on a channel number are computed from the real font through
 * numberWidth, so they move with the font.
 */
#include "LightingTestSupport.h"

#include "lighting/ScribbleScreenRenderer.h"

#include "testing/TestOutputFolder.h"

// The screen pictures: exact goldens for the native build (font rasterising differs between the
// builds) and, in both builds, where the dark pixels lie. RAVIX_UPDATE_GOLDEN=1 rewrites the goldens.
namespace
{
// Initialised at namespace scope, so the environment is set up for before the test bodies run.
const auto& scribbleScreenEnvironment = programEnvironment<LookTestEnvironment>();

using Screen = ScribbleScreenRenderer::Screen;

// Opaque black with alpha included in the comparison, so a fully transparent pixel (0x00000000)
// does not count as dark.
constexpr juce::uint32 dark = 0xff000000u;

// The bounding box of the dark pixels; empty when there are none.
juce::Rectangle<int> darkBounds (const juce::Image& picture, juce::Rectangle<int> within = { 0, 0, 256, 128 })
{
    // Grows the box one pixel at a time: dark pixels at (5, 3) and (8, 4) give (5, 3, 4, 2). With
    // no dark pixel the default box at (0, 0) comes back, so a test expecting a minimum x or y
    // above 0 also fails on an empty picture.
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (picture.getPixelAt (x, y).getARGB() == dark)
            {
                // The first dark pixel replaces the default box instead of joining it, so the
                // origin plays no part in the result.
                box = any ? box.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
    return box;
}

int darkCount (const juce::Image& picture)
{
    return countPixels (picture, picture.getBounds(), [] (juce::Colour c) { return c.getARGB() == dark; });
}

// An icon reduced to dark pixels, as the icon panel hands it over.
juce::Image solidIcon (int width, int height, juce::Colour colour = juce::Colour (dark))
{
    // clear replaces pixels rather than blending over them, so a colour with alpha 0 gives a
    // transparent icon.
    juce::Image icon (juce::Image::ARGB, width, height, true);
    icon.clear (icon.getBounds(), colour);
    return icon;
}

int numberWidth (const juce::String& number)
{
    // Rounded up to whole pixels, because the tests use the result as the width of the number's
    // column, which starts at x = 22.
    return (int) std::ceil (fontWithHeight (appRegularFont, 50.0f).getStringWidthFloat (number));
}

// Has no assertions, so a preview that cannot be written does not fail a test.
void writePreview (const juce::Image& picture, const juce::String& name)
{
    const auto folder = juce::File (testOutputFolder().u8string()).getChildFile ("lighting");
    folder.createDirectory();
    juce::Image shown (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    {
        // As the lit screen shows it: the light pixels let a cyan backlight through.
        juce::Graphics g (shown);
        g.fillAll (juce::Colour (0xff00ffffu));
        g.drawImageAt (picture, 0, 0);
    }
    juce::MemoryOutputStream png;
    // Encoded in memory first and then swapped in whole, so an older preview is replaced rather
    // than appended to. Low quality resampling keeps the doubled pixels hard-edged.
    juce::PNGImageFormat().writeImageToStream (shown.rescaled (512, 256, juce::Graphics::lowResamplingQuality), png);
    folder.getChildFile ("preview-" + name + ".png").replaceWithData (png.getData(), png.getDataSize());
}

// An ASSERT in here leaves only this helper, not the calling test. The tests that use it call it
// last, so nothing after it depends on its result.
void expectGoldenPicture (const juce::Image& picture, const juce::String& name)
{
    EXPECT_EQ (picture.getWidth(), 256);
    EXPECT_EQ (picture.getHeight(), 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
        {
            const auto argb = picture.getPixelAt (x, y).getARGB();
            // A soft glyph edge such as 0x80000000 would fail here; the renderer has to decide
            // every pixel to be fully dark or fully clear.
            ASSERT_TRUE (argb == dark || argb == 0u) << "two tones only: " << std::hex << argb;
        }
    writePreview (picture, name);

#if ! JUCE_WINDOWS
    const auto file = juce::File (RAVIX_LIGHTING_GOLDEN_DIR).getChildFile ("screen_" + name + ".png");
    // Any value that is not empty switches rewriting on, even "0". The comparison below still runs
    // afterwards, so the new file is read back and checked against the picture.
    if (juce::SystemStats::getEnvironmentVariable ("RAVIX_UPDATE_GOLDEN", {}).isNotEmpty())
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (picture, png);
        ASSERT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    }
    const auto golden = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (golden.isValid()) << file.getFullPathName();
    // Counts the differences instead of stopping at the first, so a failure tells a stray pixel
    // from a shifted layout. Outside its own bounds a golden reads as transparent.
    int differing = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            differing += picture.getPixelAt (x, y).getARGB() != golden.getPixelAt (x, y).getARGB() ? 1 : 0;
    EXPECT_EQ (differing, 0) << name;
#endif
}
} // namespace

TEST (ScribbleScreenTest, NumberOnlySitsAtTheTopLeft)
{
    Screen screen;
    screen.channelNumber = "1";
    const auto picture = ScribbleScreenRenderer::render (screen);
    const auto box = darkBounds (picture);
    // 22 is the left margin. The one extra pixel on the right allows for rounding at the glyph's
    // edge.
    EXPECT_GE (box.getX(), 22);
    EXPECT_LE (box.getRight(), 22 + numberWidth ("1") + 1);
    EXPECT_LT (box.getBottom(), 48);
    // Asks for a real glyph rather than a few specks inside the permitted box.
    EXPECT_GT (darkCount (picture), 50);
    expectGoldenPicture (picture, "number_only");
}

TEST (ScribbleScreenTest, LargeTextIsCentredOnTheScreen)
{
    Screen screen;
    screen.showText = true;
    screen.text = "Voice Chat";
    screen.textHeight = 60.0f;
    const auto picture = ScribbleScreenRenderer::render (screen);
    const auto box = darkBounds (picture);
    // Margins of 22 pixels leave x = 22 to 234; both limits are loosened by one pixel.
    EXPECT_GE (box.getX(), 21);
    EXPECT_LE (box.getRight(), 235);
    EXPECT_NEAR (box.getCentreX(), 128, 3);
    // The box surrounds the drawn glyphs, not the line of text, so the vertical centre gets a much
    // wider tolerance than the horizontal one.
    EXPECT_NEAR (box.getCentreY(), 60, 12);
    expectGoldenPicture (picture, "voice_chat_large");
}

TEST (ScribbleScreenTest, UnderAnIconTheTextTakesTheBottomBandAtAFixedSize)
{
    Screen screen;
    screen.showText = true;
    screen.text = "Music";
    screen.textHeight = 60.0f; // the chosen size does not count under an icon
    screen.showIcon = true;
    screen.icon = solidIcon (120, 120);
    const auto picture = ScribbleScreenRenderer::render (screen);
    // Rows 99 to 127 are measured apart from the icon's rows above them, since both parts are the
    // same dark tone.
    const auto text = darkBounds (picture, { 0, 99, 256, 29 });
    // Also catches missing text: an empty box has y = 0.
    EXPECT_GE (text.getY(), 99);
    EXPECT_LE (text.getBottom(), 125);
    const auto icon = darkBounds (picture, { 0, 0, 256, 99 });
    // The 120 x 120 icon is limited by the height of 98, so it becomes 98 x 98, and x is 11 + (234
    // - 98) / 2 = 79.
    EXPECT_EQ (icon, juce::Rectangle<int> (79, 0, 98, 98)) << "fitted into (11, 0, 234, 98)";

    screen.textHeight = 32.0f;
    // With another text height the number of dark pixels has to stay the same.
    EXPECT_EQ (darkCount (ScribbleScreenRenderer::render (screen)), darkCount (picture));
    expectGoldenPicture (picture, "text_and_icon");
}

TEST (ScribbleScreenTest, WithANumberTheIconStaysCentredOnTheScreen)
{
    Screen screen;
    screen.channelNumber = "3";
    screen.showIcon = true;
    screen.icon = solidIcon (400, 100);
    const auto w = numberWidth ("3");
    const auto picture = ScribbleScreenRenderer::render (screen);
    // Starts at row 60, below the number, so only the icon is measured. The region cuts off the
    // icon's upper part, which is why only horizontal values are checked.
    const auto icon = darkBounds (picture, { 22 + w, 60, 256 - 22 - w, 68 });
    // Four times as wide as high, fitted into 2 x (106 - w) by 128.
    const auto expectedWidth = 2 * (106 - w);
    // 106 is the distance from the left margin to the centre, 128 - 22. With w = 28 the icon is 2
    // * 78 = 156 wide and starts at 128 - 78 = 50, just where the number's column ends.
    EXPECT_NEAR (icon.getX(), 22 + w, 1);
    EXPECT_NEAR (icon.getWidth(), expectedWidth, 1);
    EXPECT_NEAR (icon.getCentreX(), 128, 1);
    expectGoldenPicture (picture, "number_and_icon");
}

TEST (ScribbleScreenTest, InvertedWithNothingShownIsAllDark)
{
    Screen screen;
    screen.inverted = true;
    const auto picture = ScribbleScreenRenderer::render (screen);
    // 256 * 128 = 32768, the whole picture.
    EXPECT_EQ (darkCount (picture), 32768);
    expectGoldenPicture (picture, "inverted_empty");
}

TEST (ScribbleScreenTest, DarkPixelsFollowTheThresholds)
{
    // A Colour keeps its brightness at alpha 0, so the transparent cases differ from their opaque
    // partners in alpha alone.
    const auto grey = [] (float brightness, float alpha) {
        return juce::Colour::fromFloatRGBA (brightness, brightness, brightness, alpha);
    };
    // icon chooses which of the two pixel rules is asked; dark is the answer expected from it.
    struct PixelCase
    {
        juce::Colour pixel;
        bool icon, dark;
    };
    // The pairs close in on the limits: an icon pixel turns light between 0.29 and 0.31, a text
    // pixel between 0.4 and 0.52. Transparent pixels are light under both rules.
    for (const auto& c :
         { PixelCase { grey (0.29f, 1.0f), true, true }, PixelCase { grey (0.29f, 0.0f), true, false },
           PixelCase { grey (0.31f, 1.0f), true, false }, PixelCase { grey (0.4f, 1.0f), false, true },
           PixelCase { grey (0.4f, 0.0f), false, false }, PixelCase { grey (0.52f, 1.0f), false, false } })
    {
        const auto dark = c.icon ? ScribbleScreenRenderer::isDarkIconPixel (c.pixel)
                                 : ScribbleScreenRenderer::isDarkTextPixel (c.pixel);
        EXPECT_EQ (dark, c.dark) << hex (c.pixel) << (c.icon ? " icon" : " text");
    }

    // The same through a whole picture: an icon of brightness 0.29 is dark, exactly where drawn.
    Screen screen;
    screen.showIcon = true;
    screen.icon = solidIcon (128, 128, grey (0.29f, 1.0f));
    const auto picture = ScribbleScreenRenderer::render (screen);
    // A 128 x 128 icon fills the height and is centred at x = (256 - 128) / 2 = 64. A count equal
    // to the area of this box shows that it has no holes.
    EXPECT_EQ (darkBounds (picture), juce::Rectangle<int> (64, 0, 128, 128));
    EXPECT_EQ (darkCount (picture), 128 * 128);

    screen.icon = solidIcon (128, 128, grey (0.29f, 0.0f));
    EXPECT_EQ (darkCount (ScribbleScreenRenderer::render (screen)), 0);
}

TEST (ScribbleScreenTest, OnlyElevenCharactersReachTheScreen)
{
    Screen screen;
    screen.showText = true;
    screen.textHeight = 32.0f;
    screen.text = "Fifteen Letter";
    screen.text += "s";
    // Guards the input itself: with 11 characters or fewer the comparison below would hold without
    // any cutting.
    ASSERT_EQ (screen.text.length(), 15);
    const auto picture = ScribbleScreenRenderer::render (screen);
    // Leaves "Fifteen Let", which has to render with the same bounds and dark count as the full 15
    // characters.
    screen.text = screen.text.substring (0, 11);
    const auto cut = ScribbleScreenRenderer::render (screen);
    EXPECT_EQ (darkBounds (picture), darkBounds (cut));
    EXPECT_EQ (darkCount (picture), darkCount (cut));
    expectGoldenPicture (picture, "fifteen_letters");
}
