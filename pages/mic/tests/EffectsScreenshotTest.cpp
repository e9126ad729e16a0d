#include "EffectsTestSupport.h"

#include "pages/mic/ValueEntrySliders.h"

#include "testing/ProgramEnvironment.h"
#include "testing/Screenshot.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// The EFFECTS tab with the reverb and robot blocks advanced and hardtune on Music, at two scales,
// for a person to look at.
namespace
{
const auto& effectsScreenshotEnvironment = programEnvironment<LookTestEnvironment>();
} // namespace

TEST (EffectsScreenshots, AdvancedBlocksAtTwoScales)
{
    ValueEntrySliders::registerKinds();
    for (const float scale : { 1.0f, 1.5f })
    {
        const ScopedUiScale scaled (scale);
        EffectsTab tab;
        tab.bank ("hardtuneEffect", 1).setProperty ("HARDTUNE_SOURCE", "MUSIC", nullptr);
        tab.root->getChildWithName ("effects1").setProperty ("effects1Name", "Big Verb", nullptr);
        for (const char* group : { "reverbEncoder", "robotEffect" })
            tab.page().getBlock (group).getAdvancedToggle().setToggleState (true, juce::sendNotification);

        auto& page = tab.page();
        tab.config->setSize (page.getContentWidth() + scaledLength (272.0f) + scaledLength (64.0f),
                             scaledLength (340.0f));
        const auto image = tab.config->createComponentSnapshot (tab.config->getLocalBounds(), true, 1.0f);

        // The panel behind the list and the first block are drawn in the panel colour.
        const auto block = page.getBlock ("reverbEncoder").getScreenBounds() - tab.config->getScreenPosition();
        EXPECT_EQ (image.getPixelAt (block.getX() + 4, block.getY() + 4), juce::Colour (0xff2d3230)) << scale;
        EXPECT_EQ (page.getBlock ("reverbEncoder").getWidth(), scaledLength (1320.0f));
        EXPECT_TRUE (dynamic_cast<HardtuneEffectComponent&> (page.getBlock ("hardtuneEffect"))
                         .getSourceList()
                         .getItem (1)
                         ->getToggleState());
        writeScreenshot (image, "effects", "effects_advanced_x" + juce::String (scale, 1).replaceCharacter ('.', '_'));
    }
    ValueEntrySliders::unregisterKinds();
}
