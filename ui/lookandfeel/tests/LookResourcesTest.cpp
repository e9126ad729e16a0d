#include "LookTestSupport.h"

#include "core/DefaultFiles.h"
#include "ui/lookandfeel/LookResources.h"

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
        int dark = 0, clear = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);
                dark += colour.getAlpha() == 255 && colour.getBrightness() < 0.2f ? 1 : 0;
                clear += colour.getAlpha() == 0 ? 1 : 0;
            }
        EXPECT_GT (dark, 128) << name;
        EXPECT_GT (clear, 128) << name;
        EXPECT_EQ (LookResources::iconImage (name, 32).getWidth(), 32) << name;
    }
    for (const char* unknown : { "NoSuchIcon_svg", "ZH_tr" })
        EXPECT_FALSE (LookResources::iconImage (unknown, 128).isValid()) << unknown;
}
