/*
 * Renders the CONFIGURE tab in four pictures, a full-size model and a mini with locked faders,
 * each at scales 1.0 and 1.5. Every round builds a new model and a new page.
 */
#include "MixerTestSupport.h"

#include "pages/mixer/CoughSwearConfig.h"

#include "core/SettingKeys.h"
#include "device/control/tests/FixtureModel.h"
#include "device/transport/BusConfig.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// The CONFIGURE tab for a person to look at, in test-output/mixer/.
namespace
{
const auto& configureScreenshotEnvironment = programEnvironment<LookTestEnvironment>();
} // namespace

TEST (ConfigureScreenshots, FullSizeAndLockedMiniAtTwoScales)
{
    const struct
    {
        const char* name;
        int productId;
        bool locked;
    } models[] { { "configure-full", kelva::dice::kProductIdFull, false },
                 { "configure-mini-locked", kelva::dice::kProductIdMini, true } };
    for (const auto& model : models)
    {
        for (const float scale : { 1.0f, 1.5f })
        {
            ScopedUiScale scoped (scale);
            // Both settings must be in place before the page is built, because the fader lists
            // take the lock and the product into account at construction.
            UserSettings::get().setValue (SettingKeys::connectedProdID, model.productId);
            UserSettings::get().setValue (SettingKeys::MiniLockFadersToLabels, model.locked);
            auto root = makeFixtureModel();
            root.getChildWithName ("mute2").setProperty ("mute2Function", "Mute to Stream", nullptr);
            CoughSwearConfig config (root);
            config.getFaderSettings().getChannelsList().selectItem (1, juce::sendNotification);
            // The window grows with the scale, so 1240 by 420 becomes 1860 by 630 at 1.5.
            config.setSize (juce::roundToInt (1240 * scale), juce::roundToInt (420 * scale));

            // The scale with one decimal keeps the names apart, as in "configure-full-1.5".
            writeMixerScreenshot (render (config, juce::Colour (0xff252927)),
                                  juce::String (model.name) + "-" + juce::String (scale, 1));
        }
    }
    // The settings outlive this test, so both are removed again for whatever runs next.
    UserSettings::get().removeValue (SettingKeys::connectedProdID);
    UserSettings::get().removeValue (SettingKeys::MiniLockFadersToLabels);
}
