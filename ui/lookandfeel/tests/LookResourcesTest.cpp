#include "LookTestSupport.h"

#include "core/DefaultFiles.h"
#include "core/tests/ListedResources.h"
#include "ui/lookandfeel/LookResources.h"

#include <thread>

// The framework's own reader draws the embedded drawings, so it must find shapes in each.
TEST (LookResources, EveryEmbeddedDrawingHasShapes)
{
    for (const char* name : listedResources)
    {
        if (! juce::String (name).endsWithIgnoreCase ("_svg"))
            continue;
        const auto drawable = LookResources::drawable (name);
        ASSERT_NE (drawable, nullptr) << name;
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << name;
    }
}

// The icons the icons folder is seeded with: each built-in drawing, drawn into a transparent
// square of the asked size, leaves dark shapes on a clear ground.
TEST (LookResources, IconImagesDrawTheEmbeddedSvgIntoATransparentSquare)
{
    for (const char* name : DefaultFiles::iconResources())
    {
        const auto image = LookResources::iconImage (name, 128);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (128, 128)) << name;
        EXPECT_TRUE (image.hasAlphaChannel()) << name;
        const int dark = countPixels (image, image.getBounds(), [] (juce::Colour colour) {
            return colour.getAlpha() == 255 && colour.getBrightness() < 0.2f;
        });
        const int clear = countPixels (image, image.getBounds(),
                                       [] (juce::Colour colour) { return colour.getAlpha() == 0; });
        EXPECT_GT (dark, 128) << name;
        EXPECT_GT (clear, 128) << name;
        EXPECT_EQ (LookResources::iconImage (name, 32).getWidth(), 32) << name;
    }
    for (const char* unknown : { "NoSuchIcon_svg", "ZH_tr" })
        EXPECT_FALSE (LookResources::iconImage (unknown, 128).isValid()) << unknown;
}

// Each SVG is parsed once a run: asked again, a drawing is a copy of the first, of its own,
// and draws what a fresh reading of the same text draws.
TEST (LookResources, ADrawingAskedAgainIsACopyThatDrawsAsTheSvgReadAnew)
{
    const auto drawn = [] (const juce::Drawable& drawing) {
        return draw (48, 48, [&] (juce::Graphics& g) {
            drawing.drawWithin (g, { 0.0f, 0.0f, 48.0f, 48.0f }, juce::RectanglePlacement::centred, 1.0f);
        });
    };
    for (const char* name : listedResources)
    {
        if (! juce::String (name).endsWithIgnoreCase ("_svg"))
            continue;
        const auto first = LookResources::drawable (name);
        const int parsed = LookResources::svgTextsParsed();
        const auto again = LookResources::drawable (name);
        EXPECT_EQ (LookResources::svgTextsParsed(), parsed) << name;
        ASSERT_NE (again, nullptr) << name;
        EXPECT_NE (again.get(), first.get()) << name;

        int size = 0;
        const char* data = EmbeddedResources::find (name, size);
        const auto anew = juce::Drawable::createFromSVG (*juce::parseXML (juce::String::fromUTF8 (data, size)));
        EXPECT_EQ (differingPixels (drawn (*anew), drawn (*again)), 0) << name;
    }
    const int parsed = LookResources::svgTextsParsed();
    EXPECT_EQ (LookResources::drawableFromSvg ("no drawing"), nullptr);
    EXPECT_EQ (LookResources::drawableFromSvg ("no drawing"), nullptr);
    EXPECT_EQ (LookResources::svgTextsParsed(), parsed + 1);
}

// A drawing parsed ahead, on another thread, is not parsed again when it is asked for; threads
// that ask for one text at the same time parse it once between them and get copies of one
// parse each.
TEST (LookResources, ADrawingParsedAheadOnAnotherThreadIsParsedOnce)
{
    const auto svg = [] (int width) {
        return juce::String (R"(<svg xmlns="http://www.w3.org/2000/svg" width=")") + juce::String (width)
               + R"(" height="10"><rect x="1" y="1" width="8" height="8" fill="#000000"/></svg>)";
    };
    const auto ahead = svg (11);
    const int before = LookResources::svgTextsParsed();
    std::thread ([&] { LookResources::parseTextAhead (ahead.toRawUTF8()); }).join();
    EXPECT_EQ (LookResources::svgTextsParsed(), before + 1);
    EXPECT_NE (LookResources::drawableFromSvg (ahead.toRawUTF8()), nullptr);
    EXPECT_EQ (LookResources::svgTextsParsed(), before + 1);

    const auto shared = svg (12);
    std::vector<std::unique_ptr<juce::Drawable>> drawings (8);
    std::vector<std::thread> threads;
    for (auto& drawing : drawings)
        threads.emplace_back ([&] { drawing = LookResources::drawableFromSvg (shared.toRawUTF8()); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (LookResources::svgTextsParsed(), before + 2);
    for (const auto& drawing : drawings)
    {
        ASSERT_NE (drawing, nullptr);
        EXPECT_EQ (drawing->getDrawableBounds(), juce::Rectangle<float> (1.0f, 1.0f, 8.0f, 8.0f));
    }

    LookResources::parseAhead ("NoSuchDrawing_svg");
    EXPECT_EQ (LookResources::svgTextsParsed(), before + 2);
}
