/*
 * Paints the lighting pages' background panels into images and counts panel-coloured pixels to
 * check size and position at a given interface scale. It also checks that a panel is not painted
 * before its first layout, that RepaintsOnEnablement repaints when the enabled state changes, and
 * that a new LightingConfig already holds its pages. The painting tests go through paintAt, which
 * sizes the component before rendering it.
 */
#include "lighting/CoughBleepStyleViewportComponent.h"
#include "lighting/EffectStyleViewportComponent.h"
#include "lighting/GlobalColourConfigViewportComponent.h"
#include "lighting/LightingConfig.h"
#include "lighting/RepaintsOnEnablement.h"
#include "lighting/SamplerStyleViewportComponent.h"

#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

namespace
{
const auto& lightingFramesEnvironment = programEnvironment<LookTestEnvironment>();
const juce::Colour panel (0xff2d3230);

// Has the one-colour signature that countPixels takes as its test, and compares through closeTo
// instead of demanding an equal value.
bool isPanel (juce::Colour c)
{
    return closeTo (c, panel);
}

// The panel pixels of the component painted into an image of the given size.
juce::Image paintAt (juce::Component& c, int width, int height)
{
    // The size is set first, so the component has been laid out when it is rendered.
    c.setSize (width, height);
    return render (c);
}
} // namespace

TEST (LightingFramesTest, PanelsStandAtTheirDesignRectanglesWhateverTheSize)
{
    {
        ScopedUiScale scale (1.5f);
        CoughBleepStyleViewportComponent cough;
        EXPECT_EQ (cough.getName(), "viewportComponent");
        const auto image = paintAt (cough, 1500, 500);
        // The design panel is 908 x 287: at 1.5 the width is 1362 and the height 430.5, counted as
        // 431 rows. The last panel pixel is therefore (1361, 430), and the column after it stays
        // transparent.
        EXPECT_EQ (countPixels (image, image.getBounds(), isPanel), 1362 * 431);
        EXPECT_PIXEL (image, 1361, 430, panel);
        EXPECT_EQ (pixelAt (image, 1362, 430), 0u);
    }

    ScopedUiScale scale (1.0f);
    EffectStyleViewportComponent effects;
    auto image = paintAt (effects, 2800, 300);
    // Three panels of 908 with gaps of 24 start at 0, 932 and 1864 and end at 2772, inside the
    // 2800 wide image. The gaps therefore begin at 908 and 1840.
    EXPECT_EQ (countPixels (image, image.getBounds(), isPanel), 3 * 908 * 287);
    for (const int gapStart : { 908, 1840 })
    {
        EXPECT_EQ (countPixels (image, { gapStart, 0, 24, 287 }, isPanel), 0) << gapStart;
        EXPECT_PIXEL (image, gapStart - 1, 0, panel);
        EXPECT_PIXEL (image, gapStart + 24, 0, panel);
    }

    SamplerStyleViewportComponent sampler;
    image = paintAt (sampler, 100, 100);
    // The panel is larger than this component and is cut off at its edges, not shrunk, so each of
    // the 100 x 100 pixels has the panel colour.
    EXPECT_EQ (countPixels (image, image.getBounds(), isPanel), 100 * 100) << "the panel ignores the size";
}

TEST (LightingFramesTest, GlobalPanelWaitsForItsFirstLayout)
{
    ScopedUiScale scale (1.0f);
    GlobalColourConfigViewportComponent global;
    juce::Image image (juce::Image::ARGB, 500, 300, true);
    {
        juce::Graphics g (image);
        // Painted directly, because paintAt would set a size and so cause the layout that must not
        // have happened yet.
        global.paintEntireComponent (g, false);
    }
    EXPECT_EQ (countPixels (image, image.getBounds(), isPanel), 0);
    EXPECT_TRUE (global.panelArea.isEmpty());

    image = paintAt (global, 500, 300);
    EXPECT_EQ (global.panelArea, juce::Rectangle<int> (0, 0, 460, 287));
    EXPECT_EQ (countPixels (image, image.getBounds(), isPanel), 460 * 287);
}

TEST (LightingFramesTest, EnablementChangeRepaintsAtOnce)
{
    // Sees every repaint of the component it caches.
    struct RepaintCounter : juce::CachedComponentImage
    {
        explicit RepaintCounter (int& count) : repaints (count) {}
        void paint (juce::Graphics&) override {}
        // Returning true lets the repaint carry on as usual; the count is already above zero here,
        // so the comparison always gives true.
        bool invalidateAll() override { return ++repaints > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++repaints > 0; }
        void releaseResources() override {}
        // A reference, because the component owns and deletes the counter object while the count
        // has to outlive it.
        int& repaints;
    };

    const auto repaintsOnToggle = [] (juce::Component& component) {
        int repaints = 0;
        component.setBounds (0, 0, 10, 10);
        component.setVisible (true);
        component.setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0; // taking the cache repaints once
        component.setEnabled (false);
        component.setEnabled (true);
        // Deletes the counter while the local count it refers to still exists.
        component.setCachedComponentImage (nullptr);
        return repaints;
    };

    RepaintsOnEnablement<juce::Component> following;
    juce::Component plain;
    // Disabling and enabling again are two changes, hence two repaints.
    EXPECT_EQ (repaintsOnToggle (following), 2);
    EXPECT_EQ (repaintsOnToggle (plain), 0) << "the framework alone repaints nothing";
}

// The component editor builds the LIGHTING tab before the first profile load: the tab holds its
// five pages and their segment buttons from the start, the fader page shown.
TEST (LightingFramesTest, LightingTabHoldsItsPagesFromTheStart)
{
    juce::ValueTree tree ("ValueTreeRoot");
    ColourPalette recent, predefined;

    // Five pages and three segment buttons make the 8 children counted below.
    LightingConfig config (std::make_shared<juce::ValueTree> (tree), recent, predefined);
    config.setSize (1200, 800);
    EXPECT_EQ (config.getName(), "LIGHTING");
    EXPECT_TRUE (config.getChannelStyle().isVisible());
    // No product known yet: the three buttons every model offers.
    EXPECT_EQ (config.getNumChildComponents(), 8);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE (config.getPage (i).isVisible()) << i;
}
