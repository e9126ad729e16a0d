/*
 * Tests the gain setup window without a device: the tests write levels, types and gains into the
 * setup tree and read back what the window shows, and work its controls to see what it stores
 * there. The connected product comes from the user settings and decides whether a type change
 * starts a wait. The fixture sets scale and product before a test opens the window, since open()
 * sizes it by the scale, and puts both back afterwards because they are shared by the whole
 * program.
 */
#include "system/GainSetupWindow.h"

#include "core/Identifiers.h"
#include "core/ModelTree.h"
#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"
#include "testing/ImageProbes.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"
#include "ui/panels/tests/PanelTestSupport.h"

#include "SystemWindowScreenshot.h"

#include <gtest/gtest.h>

namespace
{
const auto& gainSetupEnvironment = programEnvironment<LookTestEnvironment>();
// Gains are stored as decibels times this number, so 30 dB is kept as 1966080.
constexpr int gainUnit = 65536;

// Columns of the mask's middle row that let the meter show through.
int litColumns (GainSetupWindow& window)
{
    const auto& mask = window.getMeterMask().getImage();
    int lit = 0;
    // The mask lies over the meter, so a column counts as lit where the mask is less than half
    // opaque.
    for (int x = 0; x < mask.getWidth(); ++x)
        lit += mask.getPixelAt (x, mask.getHeight() / 2).getAlpha() < 128 ? 1 : 0;
    return lit;
}

class GainSetupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        UserSettings::get().setValue (SettingKeys::connectedProdID, juce::String (kelva::dice::kProductIdFull));
    }
    void TearDown() override
    {
        uiScale = 1.0f;
        UserSettings::get().removeValue (SettingKeys::connectedProdID);
    }

    std::unique_ptr<GainSetupWindow> open()
    {
        auto window = std::make_unique<GainSetupWindow> (&owner, "Window Component", root);
        // Setting a size runs the first layout, which places the parts and leaves the meter
        // covered.
        window->setSize (scaledLength (690.0f), scaledLength (340.0f));
        return window;
    }

    // A value tree tells its listeners about a property only when the value differs, so setting
    // the same level twice sends the window nothing.
    void setLevel (int raw) { setup().setProperty (Ids::micMeterLevel, raw, nullptr); }
    juce::ValueTree setup() { return root->getOrCreateChildWithName (Ids::setupTree, nullptr); }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> (ModelTree::rootType);
    juce::Component owner;
};
} // namespace

TEST_F (GainSetupWindowTest, MeterShowsWholeSegmentsAndTheCautionUntilTheGainMoves)
{
    auto window = open();
    EXPECT_EQ (litColumns (*window), 0) << "covered after the first layout";
    EXPECT_FALSE (window->getCautionText().isVisible());

    // The clipping level 4096 has to come last: its caution would otherwise stay visible for the
    // quieter levels after it, which expect none.
    const struct
    {
        int raw;
        bool caution;
        int lit;
    } levels[] = { { 729, false, 110 }, { 0, false, 0 }, { 3692, false, 230 }, { 4096, true, 238 } };
    for (const auto& level : levels)
    {
        setLevel (level.raw);
        EXPECT_EQ (window->getCautionText().isVisible(), level.caution) << level.raw;
        EXPECT_EQ (window->getCautionIcon().isVisible(), level.caution) << level.raw;
        EXPECT_EQ (litColumns (*window), level.lit) << level.raw;
    }

    // The caution stays for quieter levels until the gain is moved.
    setLevel (729);
    EXPECT_TRUE (window->getCautionText().isVisible());
    window->getGainSlider().getSlider().setValue (20.0, juce::sendNotificationSync);
    EXPECT_FALSE (window->getCautionText().isVisible());
    EXPECT_FALSE (window->getCautionIcon().isVisible());

    // Another property of the tree leaves the meter alone; a layout hides the caution and covers it.
    setLevel (4096);
    setup().setProperty ("somethingElse", 1, nullptr);
    EXPECT_EQ (litColumns (*window), 238);
    // The width goes from 690 to 700 because a component given its present size is not laid out
    // again.
    window->setSize (scaledLength (700.0f), scaledLength (340.0f));
    EXPECT_FALSE (window->getCautionText().isVisible());
    EXPECT_EQ (litColumns (*window), 0);
}

TEST_F (GainSetupWindowTest, TypeAndGainAreReadAndWrittenPerType)
{
    setup().setProperty (Ids::MIC_TYPE, 1, nullptr);
    setup().setProperty (Ids::CONDENSER_MIC_GAIN, 30 * gainUnit, nullptr);
    setup().setProperty (Ids::DYNAMIC_MIC_GAIN, 12 * gainUnit, nullptr);
    auto window = open();
    auto& list = window->getMicTypeList();
    auto& slider = window->getGainSlider().getSlider();
    EXPECT_TRUE ((bool) setup()[Ids::pollMeterLevel]);
    EXPECT_EQ (list.selectedIndex, 1);
    EXPECT_TRUE (list.getItem (1)->getToggleState());
    EXPECT_DOUBLE_EQ (slider.getValue(), 30.0);

    slider.setValue (36.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) setup()[Ids::CONDENSER_MIC_GAIN], 36 * gainUnit);
    EXPECT_EQ ((int) setup()[Ids::DYNAMIC_MIC_GAIN], 12 * gainUnit);
    // Moving the slider writes the gain of the shown type alone; the third type still has no
    // entry.
    EXPECT_FALSE (setup().hasProperty (Ids::TRS_MIC_GAIN));

    // A type without a stored gain shows 0 dB and stores it.
    list.selectItem (2, juce::sendNotification);
    EXPECT_EQ ((int) setup()[Ids::MIC_TYPE], 2);
    // Checked apart from the value, because a missing property would also read as 0 when cast to
    // int.
    EXPECT_TRUE (setup().hasProperty (Ids::TRS_MIC_GAIN));
    EXPECT_EQ ((int) setup()[Ids::TRS_MIC_GAIN], 0);
    // The stored type and gain are right at once; the slider is read after pending messages have
    // run.
    settle (20);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.0);

    list.selectItem (0, juce::sendNotification);
    settle (20);
    EXPECT_EQ ((int) setup()[Ids::MIC_TYPE], 0);
    EXPECT_DOUBLE_EQ (slider.getValue(), 12.0);
    EXPECT_EQ ((int) setup()[Ids::CONDENSER_MIC_GAIN], 36 * gainUnit);
    EXPECT_EQ ((int) setup()[Ids::TRS_MIC_GAIN], 0);

    window.reset();
    EXPECT_FALSE ((bool) setup()[Ids::pollMeterLevel]);
}

TEST_F (GainSetupWindowTest, MissingSettingsReadAsDynamicAtZeroDecibels)
{
    auto window = open();
    EXPECT_EQ (window->getMicTypeList().selectedIndex, 0);
    EXPECT_DOUBLE_EQ (window->getGainSlider().getSlider().getValue(), 0.0);
    // A type number outside the list, such as 7, falls back to the dynamic microphone's gain.
    EXPECT_EQ (GainSetupWindow::gainPropertyOf (7), Ids::DYNAMIC_MIC_GAIN);
}

TEST_F (GainSetupWindowTest, PhantomPowerWaitOnlyOnTheMiniAroundTheCondenser)
{
    // A change waits when the product is the Mini and the old or the new type is 1: 1 to 2 waits,
    // 0 to 2 does not, and the full-size product waits in neither direction between 0 and 1.
    const struct
    {
        int product;
        int from, to;
        bool waits;
    } cases[] = {
        { kelva::dice::kProductIdMini, 0, 1, true },  { kelva::dice::kProductIdMini, 1, 0, true },
        { kelva::dice::kProductIdMini, 1, 2, true },  { kelva::dice::kProductIdMini, 0, 2, false },
        { kelva::dice::kProductIdFull, 0, 1, false }, { kelva::dice::kProductIdFull, 1, 0, false },
    };
    for (const auto& c : cases)
    {
        UserSettings::get().setValue (SettingKeys::connectedProdID, juce::String (c.product));
        // The old type has to be in the tree before the window opens, so that selecting c.to is
        // the change under test.
        setup().setProperty (Ids::MIC_TYPE, c.from, nullptr);
        auto window = open();
        auto& disabler = window->getDisabler();
        EXPECT_FALSE (disabler.isVisible());
        window->getMicTypeList().selectItem (c.to, juce::sendNotification);
        const auto what = juce::String (c.product) + ": " + juce::String (c.from) + " -> " + juce::String (c.to);
        EXPECT_EQ (disabler.isVisible(), c.waits) << what;
        EXPECT_EQ (disabler.isTimerRunning(), c.waits) << what;
        EXPECT_EQ (window->getGainSlider().isEnabled(), ! c.waits) << what;
        EXPECT_EQ (window->getMeterMask().isEnabled(), ! c.waits) << what;
        // The type list stays usable during the wait, which lets the user choose again.
        EXPECT_TRUE (window->getMicTypeList().isEnabled()) << what;
    }
}

TEST_F (GainSetupWindowTest, ASecondChangeWaitsAgainAndTheTimerEndsTheWait)
{
    UserSettings::get().setValue (SettingKeys::connectedProdID, juce::String (kelva::dice::kProductIdMini));
    auto window = open();
    auto& disabler = window->getDisabler();
    window->getMicTypeList().selectItem (1, juce::sendNotification);
    ASSERT_TRUE (disabler.isTimerRunning());
    // Going back from 1 to 0 involves the condenser again, so this change needs a wait of its own.
    window->getMicTypeList().selectItem (0, juce::sendNotification);
    EXPECT_TRUE (disabler.isTimerRunning());
    EXPECT_EQ (disabler.getTimerInterval(), TimedComponentDisabler::waitMilliseconds);
    EXPECT_EQ (disabler.getMessageLabel().getText(), "Please wait while phantom power charges / discharges");

    disabler.timerCallback();
    EXPECT_FALSE (disabler.isVisible());
    EXPECT_FALSE (disabler.isTimerRunning());
    for (juce::Component* part :
         { (juce::Component*) &window->getGainSlider(), (juce::Component*) &window->getMeterMask(),
           (juce::Component*) &window->getMeterPicture(), (juce::Component*) &window->getCautionIcon() })
        EXPECT_TRUE (part->isEnabled()) << part->getName();
}

TEST_F (GainSetupWindowTest, OkSavesTheSettingsAndAnswersOneClosingAnswersZero)
{
    {
        // A fresh Uuid differs from whatever is stored, so the settings are sure to have something
        // unsaved for OK to save.
        UserSettings::get().setValue ("gainSetupTestMark", juce::Uuid().toString());
        ASSERT_TRUE (UserSettings::get().needsToBeSaved());
        HostedPanel host (new GainSetupWindow (&owner, "Window Component", root), 690, 340);
        dynamic_cast<GainSetupWindow&> (*host.getDialog().getContentComponent()).getOkButton().triggerClick();
        EXPECT_EQ (host.waitForResult(), 1);
        EXPECT_FALSE (UserSettings::get().needsToBeSaved());
    }
    {
        HostedPanel host (new GainSetupWindow (&owner, "Window Component", root), 690, 340);
        host.getDialog().closeButtonPressed();
        EXPECT_EQ (host.waitForResult(), 0);
    }
    // Polled, because the window may be deleted a little after the dialog's result has arrived.
    EXPECT_TRUE (eventually ([this] { return ! (bool) setup()[Ids::pollMeterLevel]; }));
}

TEST_F (GainSetupWindowTest, LayoutAndScreenshotsAtTwoScales)
{
    for (auto scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        // Converts the unscaled layout numbers, each scaled by itself, to the bounds expected at
        // the present scale.
        const auto r = [] (float x, float y, float w, float h) {
            return juce::Rectangle<int> (scaledLength (x), scaledLength (y), scaledLength (w), scaledLength (h));
        };
        // The pass before this one ended with the Mini and type 1, so both are set back.
        UserSettings::get().setValue (SettingKeys::connectedProdID, juce::String (kelva::dice::kProductIdFull));
        setup().setProperty (Ids::MIC_TYPE, 0, nullptr);
        auto window = open();
        const auto w = window->getWidth(), h = window->getHeight();
        EXPECT_EQ (window->getMicTypeList().getBounds(), r (16, 20, 200, 229));
        EXPECT_EQ (window->getGainSlider().getBounds(), r (240, 20, 92, 229));
        EXPECT_EQ (window->getScalePicture().getBounds(), r (389, 120, 252, 50));
        EXPECT_EQ (window->getMeterMask().getBounds(), r (397, 150, 238, 13));
        EXPECT_EQ (window->getMeterPicture().getBounds(), r (397, 151, 238, 11));
        EXPECT_EQ (window->getCautionIcon().getBounds(), r (389, 178, 16, 16));
        EXPECT_EQ (window->getCautionText().getBounds(), r (413, 178, 302, 16));
        // Spans 240 to 674, from the gain slider's left edge past the meter, and leaves the type
        // list (16 to 216) uncovered.
        EXPECT_EQ (window->getDisabler().getBounds(), r (240, 20, 434, 229));
        EXPECT_EQ (window->getOkButton().getBounds(),
                   juce::Rectangle<int> (w - scaledLength (106.0f), h - scaledLength (46.0f), scaledLength (90.0f),
                                         scaledLength (30.0f)));
        EXPECT_EQ (window->getMeterMask().getImage().getBounds(), window->getMeterMask().getLocalBounds());

        // The second pass finds 4096 still stored; removing it first makes the next line a real
        // change that the new window hears about.
        setup().removeProperty (Ids::micMeterLevel, nullptr);
        setLevel (4096);
        const auto suffix = scale == 1.0f ? juce::String ("1x") : juce::String ("1.5x");
        const auto clipping = render (*window);
        EXPECT_PIXEL (clipping, 4, 4, juce::Colour (0xff2d3230));
        EXPECT_PIXEL (clipping, scaledLength (360.0f), scaledLength (240.0f), juce::Colour (0xff353937));
        EXPECT_FALSE (areaContains (clipping, r (397, 152, 238, 9), juce::Colour (0xff2d3230), 1)) << "fully lit meter";
        writeSystemWindowScreenshot (clipping, "gain-setup-dynamic-clipping-" + suffix);

        UserSettings::get().setValue (SettingKeys::connectedProdID, juce::String (kelva::dice::kProductIdMini));
        // This is the change from 0 to 1 on the Mini, so the screenshot is taken with the wait
        // showing.
        window->getMicTypeList().selectItem (1, juce::sendNotification);
        settle (20);
        writeSystemWindowScreenshot (render (*window), "gain-setup-mini-phantom-wait-" + suffix);
    }
}
