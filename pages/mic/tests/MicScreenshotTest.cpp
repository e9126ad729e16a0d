/*
 * Renders the whole MIC tab into images and checks one pixel in each before writing it out. Scale,
 * model and mode are nested loops: a tab is built once for each scale and model, then switched
 * through the three modes by writing flags into its profile tree. The slider kinds are registered
 * before the first tab exists and taken back after the last one is gone.
 */
#include "MicTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// The MIC tab of both models in its three equaliser modes at two scales, for a person to look at.
namespace
{
const auto& micScreenshotEnvironment = programEnvironment<LookTestEnvironment>();
} // namespace

TEST (MicScreenshots, BothModelsInEveryMode)
{
    ValueEntrySliders::registerKinds();
    for (const float scale : { 1.0f, 1.5f })
    {
        // The scale is set before the tab is built and sized, and lasts until this pass of the
        // loop ends.
        const ScopedUiScale scaled (scale);
        for (const auto& [productId, model] :
             { std::pair { kelva::dice::kProductIdFull, "full" }, std::pair { kelva::dice::kProductIdMini, "mini" } })
        {
            MicTab tab (productId);
            tab.config->setSize (scaledLength (1900.0f), scaledLength (340.0f));
            const std::pair<const char*, std::pair<bool, bool>> modes[] { { "simple", { false, false } },
                                                                          { "advanced", { true, false } },
                                                                          { "finetune", { true, true } } };
            for (const auto& [mode, flags] : modes)
            {
                // The pair holds the advanced flag first and the fine tune flag second. One tab
                // serves all modes, so each pass writes all four properties and leaves nothing
                // over from the mode before.
                tab.profileUI().setProperty (Ids::eqFineTuneEnabled, flags.second, nullptr);
                tab.profileUI().setProperty (Ids::eqAdvanced, flags.first, nullptr);
                tab.profileUI().setProperty (Ids::compAdvanced, flags.first, nullptr);
                tab.profileUI().setProperty (Ids::gateAdvanced, flags.first, nullptr);
                const auto image = tab.config->createComponentSnapshot (tab.config->getLocalBounds(), true, 1.0f);
                // The equaliser's panel colour shows where the strip is drawn.
                const auto& equaliser = tab.page().getEqualiser();
                // Subtracting the tab's screen position gives coordinates inside the tab. The
                // snapshot covers its local bounds at factor 1, so these are also pixel
                // coordinates.
                const auto inside = equaliser.getScreenBounds().getCentre() - tab.config->getScreenPosition();
                EXPECT_EQ (image.getPixelAt (inside.x, equaliser.getScreenY() - tab.config->getScreenY() + 2),
                           juce::Colour (0xff2d3230))
                    << model << " " << mode << " " << scale;
                writeMicScreenshot (image, juce::String ("mic_") + model + "_" + mode + "_x"
                                               + juce::String (scale, 1).replaceCharacter ('.', '_'));
            }
        }
    }
    ValueEntrySliders::unregisterKinds();
}
