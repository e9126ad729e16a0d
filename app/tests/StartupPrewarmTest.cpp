/*
 * Checks that what a StartupPrewarm makes outlives it in the shared caches, by a parse count that
 * must not rise and by images looked up again.
 */
#include "app/MainWindow.h"
#include "app/StartupPrewarm.h"
#include "core/EmbeddedResources.h"
#include "lighting/ColourWheelContentComponent.h"
#include "ui/lookandfeel/FileRowPainter.h"
#include "ui/lookandfeel/LookResources.h"

#include "testing/JuceTestEnvironment.h"
#include "testing/ProgramEnvironment.h"

#include <gtest/gtest.h>

namespace
{
const auto& startupPrewarmEnvironment = programEnvironment<JuceTestEnvironment>();
} // namespace

// What the start-up thread made is what the window's components then ask for: none of them
// parses or draws it again.
TEST (StartupPrewarm, TheWindowFindsWhatWasMadeAhead)
{
    {
        const StartupPrewarm prewarm;
    }

    // A baseline taken before the row painter is built, so a parse by its constructor or by the
    // lookups below fails the comparison.
    const int parsed = LookResources::svgTextsParsed();
    const FileRowPainter rows;
    for (const auto* name : StartupPrewarm::drawingNames())
    {
        int size = 0;
        EXPECT_NE (EmbeddedResources::find (name, size), nullptr) << name;
        EXPECT_NE (LookResources::drawable (name), nullptr) << name;
    }
    EXPECT_EQ (LookResources::svgTextsParsed(), parsed);

    // A hash code not in the cache gives a null image, whose width of 0 fails the check.
    const auto wheel = juce::ImageCache::getFromHashCode (ColourWheelContentComponent::wheelImageHashCode);
    EXPECT_EQ (wheel.getWidth(), ColourWheel::pictureSide (ColourWheelContentComponent::wheelRadius()));

    const auto icon = LookResources::image (MainWindow::iconResource);
    ASSERT_TRUE (icon.isValid());
    // The same pixel data object means one shared image, not two equal decodes.
    EXPECT_EQ (LookResources::image (MainWindow::iconResource).getPixelData(), icon.getPixelData());
}
