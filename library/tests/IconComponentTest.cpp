/*
 * Tests the icon panel: how it loads and shrinks icons, reduces them to one colour, and reports
 * changes to its owner. Most checks write a small picture into the icons folder, drive the panel
 * by call or synthetic mouse, then look at three things: the pixels of the preview, the bits in
 * changeFlags and the number of change messages. The flags stay set after a message is delivered,
 * so a test clears them itself before the next step.
 */
#include "IconTestSupport.h"

#include "library/IconComponent.h"

namespace
{
const auto& iconComponentEnvironment = programEnvironment<LookTestEnvironment>();

class IconComponentTest : public IconFolderTest
{
protected:
    void SetUp() override
    {
        IconFolderTest::SetUp();
        panel.setBounds (0, 0, 200, 229);
        panel.addChangeListener (&owner);
    }

    // The listener has to go here: owner is declared after panel and so destroyed first, which
    // would leave the panel with a dangling pointer.
    void TearDown() override
    {
        panel.removeChangeListener (&owner);
        IconFolderTest::TearDown();
    }

    // Returns the total since the fixture was made, not the number since the last call, so a
    // second message shows as 2.
    int messages()
    {
        settle (30);
        return owner.calls;
    }

    // Counts exact opaque black, the one colour toOneColour leaves; a pixel blended with the
    // background does not count. That is why the tests ask for more than 1000 rather than for an
    // exact number.
    int darkPreviewPixels()
    {
        const auto image = panel.getPreview().getImage();
        return countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getARGB() == 0xff000000u; });
    }

    IconComponent panel { "icon", "ICON" };
    ChangeCounter owner;
};

struct ScaleCase
{
    int width, height, expectedWidth, expectedHeight;
};
} // namespace

TEST_F (IconComponentTest, LargeIconsShrinkIntoTheStripAndSmallOnesKeepTheirSize)
{
    // A limit of 256 by 128 fits all three cases. 300 by 100 is scaled by 256/300, and 100 * 0.853
    // gives 85; 512 by 512 is bound by the height and becomes 128 by 128; 100 by 50 fits already
    // and is not enlarged.
    for (const auto& c :
         { ScaleCase { 512, 512, 128, 128 }, ScaleCase { 300, 100, 256, 85 }, ScaleCase { 100, 50, 100, 50 } })
    {
        const auto name = juce::String (c.width) + "x" + juce::String (c.height) + ".png";
        writeIcon (name, c.width, c.height);
        const auto icon = IconComponent::loadIcon (name);
        EXPECT_EQ (icon.getWidth(), c.expectedWidth) << name;
        EXPECT_EQ (icon.getHeight(), c.expectedHeight) << name;
    }
}

TEST_F (IconComponentTest, OnlyOpaqueDarkPixelsRemain)
{
    struct PixelCase
    {
        juce::uint32 argb;
        float threshold;
        bool dark;
    };
    // The first pixel is black, so only its alpha can rule it out. The comparison with the
    // threshold is strict: black at 0.0 is dropped, and 0xfa, about 0.98, is still darker than
    // 0.99.
    for (const auto& c :
         { PixelCase { 0xc8000000u, 0.8f, false }, // alpha 200 (0.784)
           PixelCase { 0xc8ffffffu, 0.8f, false }, PixelCase { 0xff808080u, 0.8f, true }, // brightness about 0.502
           PixelCase { 0xffffffffu, 0.8f, false }, PixelCase { 0xff000000u, 0.0f, false }, // nothing is darker than 0
           PixelCase { 0xfffafafau, 0.99f, true }, PixelCase { 0xffffffffu, 0.99f, false } })
    {
        juce::Image pixel (juce::Image::ARGB, 1, 1, true);
        pixel.setPixelAt (0, 0, juce::Colour (c.argb));
        const auto result = IconComponent::toOneColour (pixel, c.threshold).getPixelAt (0, 0);
        // A dropped pixel must be fully zero, not just faint.
        EXPECT_EQ (result.getARGB(), c.dark ? 0xff000000u : 0x00000000u) << std::hex << c.argb << " at " << c.threshold;
    }
}

TEST_F (IconComponentTest, NamesOutsideTheIconsFolderLoadNothing)
{
    writeIcon ("inside.png", 20, 20);
    // A sibling of the icons folder, so that "../" plus its name leads to a real, readable
    // picture. A refusal then comes from the name and not from a missing file.
    const auto outside = folder.getSiblingFile ("outside-" + juce::Uuid().toString() + ".png");
    writeIcon ("probe.png", 20, 20).copyFileTo (outside);

    // Shows that a plain name does load, without which the refusals below would prove little.
    EXPECT_TRUE (IconComponent::loadIcon ("inside.png").isValid());
    for (const auto& name : { juce::String ("../") + outside.getFileName(), juce::String ("sub/inside.png"),
                              outside.getFullPathName(), juce::String ("\\\\server\\share\\inside.png"),
                              juce::String ("..\\") + outside.getFileName(), juce::String ("~/inside.png") })
    {
        EXPECT_FALSE (IconComponent::loadIcon (name).isValid()) << name;
        panel.setIcon (name);
        EXPECT_FALSE (panel.getIconImage().isValid()) << name;
        EXPECT_EQ (darkPreviewPixels(), 0) << name << ": the add symbol is shown";
    }
    outside.deleteFile();
}

TEST_F (IconComponentTest, ClearingTheIconShowsTheAddSymbolAndTellsTheOwnerOnce)
{
    writeIcon ("dark.png", 64, 64);
    panel.setIcon ("dark.png", 0.5f);
    EXPECT_TRUE (panel.isIconEnabled());
    EXPECT_FLOAT_EQ (panel.alphaThreshold, 0.5f);
    EXPECT_FLOAT_EQ ((float) panel.getAlphaSlider().getValue(), 0.5f);
    EXPECT_GT (darkPreviewPixels(), 1000);
    // Icon, threshold and slider all changed, yet the owner hears of it once.
    EXPECT_EQ (messages(), 1);
    panel.changeFlags = 0;

    panel.setIcon ("");
    EXPECT_FALSE (panel.isIconEnabled());
    // Read before messages() runs: the bit is set within setIcon, not on delivery.
    EXPECT_EQ (panel.changeFlags, (uint32_t) IconComponent::iconSetBit);
    EXPECT_EQ (messages(), 2);
    EXPECT_EQ (darkPreviewPixels(), 0);
    const auto preview = panel.getPreview().getImage();
    const auto centre = preview.getBounds().getCentre();
    EXPECT_TRUE (
        areaContains (preview, juce::Rectangle<int> (centre.x - 2, centre.y - 2, 5, 5), juce::Colour (0xffadc6c6u), 40))
        << "the plus sign crosses the centre";
    EXPECT_TRUE (panel.getIconImage().isValid()) << "the image stays for a later switch-on";
}

TEST_F (IconComponentTest, TheSliderRedrawsWhileMovingAndTellsTheOwnerOnRelease)
{
    // A grey the 0.8 threshold keeps and a 0.3 threshold drops.
    writeIcon ("grey.png", 64, 64, juce::Colour (0xff808080u));
    panel.setIcon ("grey.png");
    EXPECT_EQ (messages(), 1);
    panel.changeFlags = 0;
    const auto keptAtStart = darkPreviewPixels();
    EXPECT_GT (keptAtStart, 1000);

    SyntheticMouse mouse (panel);
    auto& slider = panel.getAlphaSlider();
    // Pressing near the right end and dragging to a fifth of the width takes the threshold below
    // 0.5, and so below the grey's brightness of 128/255, about 0.502.
    mouse.press (slider, { slider.getWidth() - 2, slider.getHeight() / 2 });
    mouse.moveTo (slider, { slider.getWidth() / 5, slider.getHeight() / 2 }, true);
    EXPECT_LT (panel.alphaThreshold, 0.5f);
    EXPECT_EQ (darkPreviewPixels(), 0) << "the preview follows the slider at once";
    // Delivered without running the message loop: under Wine the loop would see the real,
    // released mouse button and end the drag.
    panel.dispatchPendingMessages();
    // Read directly, because messages() would let the loop run in the middle of the drag. The
    // count is still the 1 from setIcon.
    EXPECT_EQ (owner.calls, 1);
    EXPECT_EQ (panel.changeFlags, 0u);

    // Released where the drag stopped, so the new message comes from the release and not from
    // another change of value.
    mouse.release (slider, { slider.getWidth() / 5, slider.getHeight() / 2 });
    EXPECT_EQ (messages(), 2);
    EXPECT_EQ (panel.changeFlags, (uint32_t) IconComponent::iconSetBit);
}

TEST_F (IconComponentTest, PressingThePreviewAndTheToggleSetTheirFlags)
{
    SyntheticMouse mouse (panel);
    // Hovering comes first, to see the frame colour change once for the hover and again for the
    // click.
    mouse.moveTo (panel.getPreview(), { 20, 20 });
    EXPECT_EQ (panel.getFrameColour().getARGB(), 0xff49514eu);
    mouse.clickCentre (panel.getPreview());
    EXPECT_EQ (panel.changeFlags, (uint32_t) IconComponent::previewPressedBit);
    EXPECT_EQ (panel.getFrameColour().getARGB(), 0xff3b413fu);
    EXPECT_EQ (messages(), 1);

    panel.changeFlags = 0;
    mouse.clickCentre (panel.getIconToggle());
    // Compared for equality, so switching the icon on must not set iconSetBit as well.
    EXPECT_EQ (panel.changeFlags, (uint32_t) IconComponent::toggleClickedBit);
    EXPECT_TRUE (panel.isIconEnabled());
    EXPECT_EQ (messages(), 2);
}

TEST_F (IconComponentTest, LayoutFollowsTheInterfaceScale)
{
    for (const auto scale : { 1.0f, 1.5f })
    {
        // Has to be in force before setBounds, since both the lengths here and the layout of the
        // children depend on it.
        ScopedUiScale scaled (scale);
        panel.setBounds (0, 0, scaledLength (200.0f), scaledLength (229.0f));
        // The expected places start from the panel's size after rounding. At scale 1 the preview
        // is 180 by 98 at (10, 45), the toggle starts at x 171 and the slider at y 191.
        const auto w = panel.getWidth(), h = panel.getHeight();
        EXPECT_EQ (panel.getPreview().getBounds(),
                   juce::Rectangle<int> (scaledLength (10.0f), scaledLength (45.0f), w - scaledLength (20.0f),
                                         h - scaledLength (131.0f)));
        EXPECT_EQ (panel.getIconToggle().getBounds(),
                   juce::Rectangle<int> (w - scaledLength (29.0f), scaledLength (7.0f), scaledLength (19.0f),
                                         scaledLength (19.0f)));
        EXPECT_EQ (panel.getAlphaSlider().getBounds().getY(), h - scaledLength (38.0f));
    }
}
