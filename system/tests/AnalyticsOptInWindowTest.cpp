/*
 * Checks the analytics opt-in window: the switch starts from the stored participation setting and
 * writes each click back at once, while Done and closing decide the dialog's result. Layout and
 * colours are checked at two values of uiScale. That scale and the stored setting are global
 * state, so the fixture resets both before each test.
 */
#include "system/AnalyticsOptInWindow.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "testing/TestOutputFolder.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/tests/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
const auto& optInEnvironment = programEnvironment<LookTestEnvironment>();

// Tells a missing setting from a stored one: no answer yet is a state of its own, which the window
// must not turn into "0" by merely being shown.
std::optional<juce::String> storedParticipation()
{
    auto& settings = UserSettings::get();
    if (! settings.containsKey (SettingKeys::AnalyticsParticipate))
        return std::nullopt;
    return settings.getValue (SettingKeys::AnalyticsParticipate);
}

class AnalyticsOptInWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        UserSettings::get().removeValue (SettingKeys::AnalyticsParticipate);
    }
    // The layout test ends with uiScale at 1.5, which would otherwise outlive it.
    void TearDown() override { uiScale = 1.0f; }
};
} // namespace

TEST_F (AnalyticsOptInWindowTest, TheSwitchMirrorsAndWritesTheSettingWhateverTheResult)
{
    // A missing setting shows as off, and "2" shows as on like "1". A click stores just "0" or
    // "1", so the "2" becomes "0" at the first click.
    const struct
    {
        std::optional<juce::String> stored;
        bool startsOn;
        std::vector<juce::String> afterClicks;
    } cases[] = {
        { std::nullopt, false, { "1", "0" } },
        { juce::String ("1"), true, { "0", "1" } },
        { juce::String ("2"), true, { "0", "1" } },
        { juce::String ("0"), false, { "1" } },
    };

    for (const auto& c : cases)
    {
        // The clicks of the row before left a value behind. The row's own value must be in place
        // before the window is built, because the switch is checked right after.
        UserSettings::get().removeValue (SettingKeys::AnalyticsParticipate);
        if (c.stored)
            UserSettings::get().setValue (SettingKeys::AnalyticsParticipate, *c.stored);

        AnalyticsOptInWindow window ("Window Component");
        EXPECT_EQ (window.getParticipateToggle().getToggleState(), c.startsOn) << c.stored.value_or ("missing");
        for (const auto& expected : c.afterClicks)
        {
            window.getParticipateToggle().triggerClick();
            // triggerClick only posts a message, so the message loop has to run before the setting
            // is read.
            settle (5);
            EXPECT_EQ (storedParticipation(), std::optional<juce::String> (expected));
        }
    }
}

TEST_F (AnalyticsOptInWindowTest, DoneAnswersOneAndClosingAnswersZero)
{
    {
        HostedPanel host (new AnalyticsOptInWindow ("Window Component"), 624, 324);
        dynamic_cast<AnalyticsOptInWindow&> (*host.getDialog().getContentComponent()).getOkButton().triggerClick();
        EXPECT_EQ (host.waitForResult(), 1);
        // Done without a click on the switch leaves the setting missing.
        EXPECT_EQ (storedParticipation(), std::nullopt);
    }
    {
        HostedPanel host (new AnalyticsOptInWindow ("Window Component"), 624, 324);
        auto& window = dynamic_cast<AnalyticsOptInWindow&> (*host.getDialog().getContentComponent());
        window.getParticipateToggle().triggerClick();
        settle (5);
        host.getDialog().closeButtonPressed();
        EXPECT_EQ (host.waitForResult(), 0);
        // Closing does not take the click back: the switch had already written "1", whatever the
        // result.
        EXPECT_EQ (storedParticipation(), std::optional<juce::String> ("1"));
    }
}

TEST_F (AnalyticsOptInWindowTest, LayoutAndScreenshotsAtTwoScales)
{
    const auto folder = juce::File (testOutputFolder().u8string());
    ASSERT_TRUE (folder.createDirectory());
    for (auto scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        AnalyticsOptInWindow window ("Window Component");
        window.setSize (scaledLength (624.0f), scaledLength (324.0f));
        const auto w = window.getWidth(), h = window.getHeight();
        // At scale 1 the button's x is (624 - 150) / 2 = 237 and its y is 324 - 48 = 276, which
        // leaves 16 pixels below its height of 32. At scale 1.5 the x is (936 - 225) / 2 = 355.5,
        // which the cast cuts to 355.
        EXPECT_EQ (window.getOkButton().getBounds(),
                   juce::Rectangle<int> ((int) ((float) (w - scaledLength (150.0f)) * 0.5f), h - scaledLength (48.0f),
                                         scaledLength (150.0f), scaledLength (32.0f)));
        EXPECT_EQ (window.getParticipateToggle().getBounds(),
                   juce::Rectangle<int> (scaledLength (100.0f), h - scaledLength (93.0f), w - scaledLength (200.0f),
                                         scaledLength (16.0f)));
        EXPECT_EQ (window.getHeader().getFont().getHeight(), scaledPointSize (16.0f));
        EXPECT_EQ (window.getOkButton().getButtonText(), "DONE");

        const auto image = render (window);
        EXPECT_PIXEL (image, 4, 4, juce::Colour (0xff353937));
        EXPECT_PIXEL (image, scaledLength (16.0f), scaledLength (100.0f), juce::Colour (0xff3b413f));
        EXPECT_PIXEL (image, scaledLength (20.0f), scaledLength (20.0f), juce::Colour (0xff2d3230));

        const auto file = folder.getChildFile (scale == 1.0f ? "analytics-opt-in-1x.png" : "analytics-opt-in-1.5x.png");
        // A FileOutputStream on an existing file writes on at its end, so a picture from an
        // earlier run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
