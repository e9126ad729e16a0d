#include "LookTestSupport.h"

#include "core/DefaultFiles.h"
#include "core/tests/ListedResources.h"
#include "ui/lookandfeel/LookResources.h"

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
