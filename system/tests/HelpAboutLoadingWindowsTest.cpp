/*
 * Checks the About, Help and Loading windows by building them directly, setting a size, and then
 * reading child bounds, pressing buttons or counting pixels in a rendered image. The tests share
 * process-wide state: the UI scale, the current language and two link settings, which the fixture
 * sets or restores around each one. Link requests go to a recording shell, so the test compares
 * text and opens no browser. A final pass writes screenshots at two scales.
 */
#include "SystemWindowsTestSupport.h"

#include "core/SettingKeys.h"
#include "core/TranslationManager.h"
#include "core/UserSettings.h"
#include "system/AboutRAVIXWindow.h"
#include "system/HelpAndSupportWindow.h"
#include "system/LoadingRAVIXWindow.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/DialogPanelStyle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Initialised at namespace scope, so the call runs as part of static initialisation and not inside
// a test.
const auto& windowsEnvironment = programEnvironment<LookTestEnvironment>();

juce::String screenshotSuffix (float scale)
{
    // Exact float comparison is enough because callers pass the literal 1.0f; any other scale gets
    // the 1.5x name.
    return scale == 1.0f ? "1x.png" : "1.5x.png";
}

class SystemWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scale is global, and the unscaled pixel numbers in the tests hold only at 1.
        uiScale = 1.0f;
        // The base ends with a slash and the community path starts with one, yet the expected link
        // has a single slash between them, so joining must not double it.
        UserSettings::get().setValue (SettingKeys::webLinkBase, "http://127.0.0.1:9/links/");
        UserSettings::get().setValue (SettingKeys::communityPagePath, "/community-zh");
    }
    // Runs even after a failed ASSERT leaves a test early, so a scale of 2 or the ZH language
    // can't leak into the next test.
    void TearDown() override
    {
        uiScale = 1.0f;
        TranslationManager::getInstance()->setLanguage ("EN");
        UserSettings::get().removeValue (SettingKeys::webLinkBase);
        UserSettings::get().removeValue (SettingKeys::communityPagePath);
    }
};
} // namespace

TEST_F (SystemWindowsTest, AboutColumnFitsTheLongestVersionWhateverTheTexts)
{
    const auto font = DialogPanelStyle::font (13.0f, 0.05f);
    // Expected widths are measured with the dialog font instead of being hard-coded, so they
    // follow the font in use. Rounding up keeps the last fraction of a pixel.
    const int valueWidth = (int) std::ceil (font.getStringWidthFloat ("255.255.255.255"));
    const int nameWidth = (int) std::ceil (font.getStringWidthFloat ("Firmware"));
    // The second set has an overlong serial number and empty versions; the same expected widths
    // for both sets prove that the layout ignores the actual texts.
    for (const auto& texts : { juce::StringArray { "S1AAC042", "1.2.0", "1.4.7", "4.1.2", "2.0.0" },
                               juce::StringArray { "a much longer serial number than any", "x", "", "", "" } })
    {
        AboutRAVIXWindow about ("AboutRAVIX", texts[0], texts[1], texts[2], texts[3], texts[4]);
        about.setSize (624, 324);
        EXPECT_EQ (about.getValueWidth(), valueWidth);
        EXPECT_EQ (about.getColumnWidth(), valueWidth + nameWidth + 4);
        const auto* serial = about.findLabel ("serialNumber");
        const auto* firmware = about.findLabel ("firmwareNumber");
        ASSERT_NE (serial, nullptr);
        ASSERT_NE (firmware, nullptr);
        // Both labels end 40 px from the right edge, at 584. The serial number spans the whole
        // column, while the firmware value takes only the value part.
        EXPECT_EQ (serial->getRight(), 624 - 40);
        EXPECT_EQ (serial->getWidth(), about.getColumnWidth());
        EXPECT_EQ (firmware->getRight(), 624 - 40);
        EXPECT_EQ (firmware->getWidth(), valueWidth);
        EXPECT_EQ (firmware->getY(), 203);
        EXPECT_EQ (serial->getText(), texts[0]);
        EXPECT_EQ (about.getName(), juce::String());
    }
}

TEST_F (SystemWindowsTest, HelpButtonsRowAndRepairWindowPlace)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        uiScale = scale;
        HelpAndSupportWindow help ("HelpAndSupport");
        help.setSize (scaledLength (924.0f), scaledLength (324.0f));
        // Buttons are 130 wide at a step of 150, leaving gaps of 20: at scale 1, k = 1 starts at
        // 170 and k = 5 covers 770 to 900 of the 924.
        for (int k = 0; k < HelpAndSupportWindow::numberOfButtons; ++k)
            EXPECT_EQ (help.getButton (k).getBounds(),
                       juce::Rectangle<int> (scaledLength (20.0f + 150.0f * (float) k), scaledLength (75.0f),
                                             scaledLength (130.0f), scaledLength (170.0f)))
                << k;
        // The wizard is centred: (1848 - 600) / 2 = 624.
        if (scale == 2.0f)
        {
            EXPECT_EQ (help.getWidth(), 1848);
            EXPECT_EQ (help.getRepairWizard().getX(), 624);
            EXPECT_EQ (help.getRepairWizard().getWidth(), 600);
        }
        EXPECT_FALSE (help.getRepairWizard().isVisible());
    }
}

TEST_F (SystemWindowsTest, LinksOpenTheirPagesAndTheCommunityPageForChinese)
{
    // Only the second link and the shape of its icon differ between the languages.
    const struct
    {
        const char* language;
        juce::StringArray opened;
        bool wideChatIcon;
    } cases[] = {
        { "EN",
          { "open http://127.0.0.1:9/links/ravixYoutube", "open http://127.0.0.1:9/links/discord",
            "open http://127.0.0.1:9/links/websupport", "open http://127.0.0.1:9/links/registerravix",
            "open http://127.0.0.1:9/links/ravixmanual" },
          false },
        { "ZH",
          { "open http://127.0.0.1:9/links/ravixYoutube", "open http://127.0.0.1:9/links/community-zh",
            "open http://127.0.0.1:9/links/websupport", "open http://127.0.0.1:9/links/registerravix",
            "open http://127.0.0.1:9/links/ravixmanual" },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        // Set before the window is constructed, so the window is built under the language being
        // tested.
        TranslationManager::getInstance()->setLanguage (c.language);
        HelpAndSupportWindow help ("HelpAndSupport");
        auto shell = std::make_shared<RecordingShellLauncher>();
        help.setShell (shell);
        help.setSize (924, 324);
        // The last button is left out because it shows the repair wizard instead of opening a
        // link.
        for (int k = 0; k < HelpAndSupportWindow::numberOfButtons - 1; ++k)
            press (help.getButton (k));
        // The comparison covers order and count too, so a button that opened its page twice would
        // fail here.
        EXPECT_EQ (shell->requests, c.opened);
        const auto* chatIcon = help.getButton (1).getNormalImage();
        ASSERT_NE (chatIcon, nullptr);
        // The two chat icons are told apart by shape: only the Chinese one is more than three
        // times as wide as it is high.
        EXPECT_EQ (chatIcon->getDrawableBounds().getAspectRatio() > 3.0f, c.wideChatIcon);
        EXPECT_FALSE (help.getRepairWizard().isVisible());
    }
}

TEST_F (SystemWindowsTest, DriverRepairButtonShowsTheWizardAndClosingHidesIt)
{
    HelpAndSupportWindow help ("HelpAndSupport");
    auto shell = std::make_shared<RecordingShellLauncher>();
    help.setShell (shell);
    help.setSize (924, 324);
    auto& wizard = help.getRepairWizard();
    // The wizard is a child component inside the help window, not a separate desktop window.
    EXPECT_EQ (wizard.getParentComponent(), &help);
    EXPECT_FALSE (wizard.isOnDesktop());
    press (help.getButton (5));
    EXPECT_TRUE (wizard.isVisible());
    ASSERT_NE (wizard.getCloseButton(), nullptr);
    EXPECT_EQ (wizard.getMinimiseButton(), nullptr);
    press (*wizard.getCloseButton());
    EXPECT_FALSE (wizard.isVisible());
    // Shown a second time, which also proves that closing only hides the wizard and the button can
    // bring it back.
    press (help.getButton (5));
    // Called through the base class, where keyPressed is public; virtual dispatch still reaches
    // the wizard's own override.
    EXPECT_TRUE (static_cast<juce::Component&> (wizard).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (wizard.isVisible());
    EXPECT_TRUE (shell->requests.isEmpty());
}

TEST_F (SystemWindowsTest, LoadingLogoStaysInsideTheMargin)
{
    LoadingRAVIXWindow loading;
    // Set before setSize, because the size change triggers the layout.
    loading.margin = 20;
    loading.setSize (400, 80);
    const auto image = render (loading);
    const juce::Colour field (0xff252927);
    const auto isField = [field] (juce::Colour c) { return closeTo (c, field); };
    const auto inside = loading.getLocalBounds().reduced (20);
    // Guards against a blank render, which would pass the margin checks below without any logo
    // being drawn.
    EXPECT_GT (countPixels (image, inside, [&] (juce::Colour c) { return ! isField (c); }), 200);
    // The four bands form the 20 px frame around the inner 360 x 40 area. Corners are counted
    // twice, which doesn't matter when the expected count is zero.
    for (const auto& band : { juce::Rectangle<int> (0, 0, 400, 20), juce::Rectangle<int> (0, 60, 400, 20),
                              juce::Rectangle<int> (0, 0, 20, 80), juce::Rectangle<int> (380, 0, 20, 80) })
        EXPECT_EQ (countPixels (image, band, [&] (juce::Colour c) { return ! isField (c); }), 0);
}

TEST_F (SystemWindowsTest, ScreenshotsOfAboutLoadingAndHelp)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        // Must precede both the construction and the scaledLength calls; at 1.5 the About window
        // becomes 936 x 486.
        uiScale = scale;
        {
            AboutRAVIXWindow about ("AboutRAVIX", "S1AAC042", "1.2.0", "1.4.7", "4.1.2", "2.0.0");
            about.setSize (scaledLength (624.0f), scaledLength (324.0f));
            const auto image = render (about);
            EXPECT_PIXEL (image, 4, 4, juce::Colour (0xff353937));
            writeScreenshot (image, "about-" + screenshotSuffix (scale));
            AboutRAVIXWindow notConnected ("AboutRAVIX", "Not Connected", "1.2.0", "Not Connected", "Not Connected",
                                           "Not Connected");
            notConnected.setSize (scaledLength (624.0f), scaledLength (324.0f));
            writeScreenshot (render (notConnected), "about-not-connected-" + screenshotSuffix (scale));
        }
        {
            LoadingRAVIXWindow loading;
            loading.margin = 20;
            loading.setSize (scaledLength (400.0f), scaledLength (80.0f));
            writeScreenshot (render (loading), "loading-" + screenshotSuffix (scale));
        }
        {
            HelpAndSupportWindow help ("HelpAndSupport");
            help.setSize (scaledLength (924.0f), scaledLength (324.0f));
            const auto image = render (help);
            EXPECT_PIXEL (image, 4, 4, juce::Colour (0xff2d3230));
            writeScreenshot (image, "help-" + screenshotSuffix (scale));
            // Pressed after the first image is saved, so the same window gives one picture without
            // the wizard and one with it.
            press (help.getButton (5));
            writeScreenshot (render (help), "help-driver-repair-" + screenshotSuffix (scale));
        }
    }
}
