/*
 * Checks an effect panel through its public methods: its width, how names find sliders, how values
 * arrive from a tree, and how its toggle switches between the simple and advanced lists. Sizes are
 * pixels worked out from a 96-wide slider column, margins of 16 and 8 and a 32-wide toggle. They
 * depend on the global uiScale, which the fixture sets before each test.
 */
#include "pages/mic/DSPComponent.h"

#include "testing/ChangeCounter.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const auto& dspPanelEnvironment = programEnvironment<LookTestEnvironment>();

class DSPPanel : public ::testing::Test
{
protected:
    // The first test leaves uiScale at 1.5, so without this reset the pixel sizes in later tests
    // would be wrong.
    void SetUp() override { uiScale = 1.0f; }

    static double valueOf (SettingsSlider* slider) { return slider->getSlider().getValue(); }
    // The label keeps the tooltip; reading it needs no change of the label.
    static juce::String tooltipOf (SettingsSlider* slider)
    {
        return const_cast<juce::Label&> (slider->getTitleLabel()).getTooltip();
    }
};
} // namespace

TEST_F (DSPPanel, PreferredWidthsAndTogglePlace)
{
    DSPComponent threeWithToggle ("MIC_COMP", "COMPRESSOR", true);
    for (const char* name : { "A", "B", "C" })
        threeWithToggle.addSlider (name, name, 100.0, 1.0, false, 0, "%");
    threeWithToggle.setVisible (true);
    // The width is 16 + 3 * 96 + 8 + 32 = 344, and the toggle takes the last 32 pixels, from 312.
    threeWithToggle.setSize (threeWithToggle.getPreferredWidth(), 287);
    EXPECT_EQ (threeWithToggle.getPreferredWidth(), 344);
    EXPECT_EQ (threeWithToggle.getAdvancedToggle().getX(), 312);
    EXPECT_EQ (threeWithToggle.getAdvancedToggle().getWidth(), 32);

    DSPComponent withoutToggle ("bleepLevel", "BLEEP", false);
    withoutToggle.setVisible (true);
    withoutToggle.addSlider ("!@#$?*", "bleepLevel", 100.0, 1.0, false, 0, "%");
    withoutToggle.setSize (withoutToggle.getPreferredWidth(), 287);
    EXPECT_EQ (withoutToggle.getPreferredWidth(), 16 + 96 + 8);
    EXPECT_FALSE (withoutToggle.getAdvancedToggle().isVisible());
    EXPECT_EQ (withoutToggle.getTitleLabel().getWidth(), withoutToggle.getWidth());

    withoutToggle.setVisible (false);
    EXPECT_EQ (withoutToggle.getPreferredWidth(), 0);

    uiScale = 1.5f;
    // The width follows the scale at the time of the call, with no new layout: 24 + 432 + 12 + 48
    // = 516.
    EXPECT_EQ (threeWithToggle.getPreferredWidth(), 24 + 432 + 12 + 48);
}

TEST_F (DSPPanel, NamesReachTheRightSliders)
{
    DSPComponent panel ("MIC_GATE", "GATE", true);
    panel.setVisible (true);
    // Two simple sliders share one name and another name stands in both lists, so the calls below
    // show which of several matches they reach.
    panel.addSlider ("Twin 1", "twin", 100.0, 1.0, false, 0, "");
    panel.addSlider ("Twin 2", "twin", 100.0, 1.0, false, 0, "");
    panel.addSlider ("Both simple", "both", 100.0, 1.0, false, 0, "");
    panel.addSlider ("Both advanced", "both", 100.0, 1.0, true, 0, "");
    panel.setSize (panel.getPreferredWidth(), 287);
    const auto& simple = panel.getSimpleSliders();
    const auto& advanced = panel.getAdvancedSliders();

    const int widthBefore = panel.getWidth();
    panel.setControlValue ("nobody", true, 40.0);
    panel.setControlTooltip ("nobody", "tip");
    panel.setSliderVisible ("nobody", true);
    for (auto* slider : simple)
    {
        EXPECT_EQ (valueOf (slider), 0.0);
        EXPECT_TRUE (tooltipOf (slider).isEmpty());
    }
    EXPECT_EQ (panel.getWidth(), widthBefore);

    // A value and a tooltip go to the first match, while the visibility set below goes to both
    // twins.
    panel.setControlValue ("twin", false, 30.0);
    panel.setControlTooltip ("twin", "first only");
    EXPECT_EQ (valueOf (simple[0]), 30.0);
    EXPECT_EQ (valueOf (simple[1]), 0.0);
    EXPECT_EQ (tooltipOf (simple[0]), "first only");
    EXPECT_TRUE (tooltipOf (simple[1]).isEmpty());
    panel.setSliderVisible ("twin", false);
    EXPECT_FALSE (simple[0]->isVisible());
    EXPECT_FALSE (simple[1]->isVisible());
    EXPECT_EQ (panel.getPreferredWidth(), 16 + 96 + 8 + 32);

    // The flag false ends at the simple slider; true carries the value on to the advanced one as
    // well.
    panel.setControlValue ("both", false, 20.0);
    EXPECT_EQ (valueOf (simple[2]), 20.0);
    EXPECT_EQ (valueOf (advanced[0]), 0.0);
    panel.setControlValue ("both", true, 60.0);
    EXPECT_EQ (valueOf (simple[2]), 60.0);
    EXPECT_EQ (valueOf (advanced[0]), 60.0);
}

TEST_F (DSPPanel, ValuesFromATreeSkipUnknownNamesAndTellNoListener)
{
    // Declared before the panel, so that it outlives the sliders it listens to.
    struct CountingListener : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++calls; }
        int calls = 0;
    } listener;
    DSPComponent panel ("MIC_DEESS", "DE-ESSER", false);
    panel.addSlider ("Amount", "MIC_DEESS_AMOUNT", 100.0, 1.0, false, 0, "");
    panel.addSliderListener (&listener);
    // Adding the listener twice must not make it hear a change twice, as the final count of 1
    // shows.
    panel.addSliderListener (&listener);
    juce::ValueTree tree ("dspTree");
    tree.setProperty ("unknown", 5, nullptr);
    tree.setProperty ("MIC_DEESS_AMOUNT", "150", nullptr);
    panel.setControlValuesFromTree (tree);
    EXPECT_EQ (valueOf (panel.getSimpleSliders()[0]), 100.0); // limited to the range
    EXPECT_EQ (listener.calls, 0);
    // A direct change proves that the listener is attached; without it the count of 0 above would
    // prove nothing.
    panel.getSimpleSliders()[0]->getSlider().setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (listener.calls, 1);
}

TEST_F (DSPPanel, TheToggleSwitchesListsAndTellsTheOwner)
{
    DSPComponent panel ("MIC_COMP", "COMPRESSOR", true);
    panel.addSlider ("Simple", "simple", 100.0, 1.0, false, 0, "");
    panel.addSlider ("Advanced", "advanced", 100.0, 1.0, true, 0, "");
    panel.setSize (panel.getPreferredWidth(), 287);
    ChangeCounter changes;
    panel.addChangeListener (&changes);

    // Each click is announced before the click returns: the count follows the toggle at once.
    panel.getAdvancedToggle().triggerClick();
    // triggerClick posts its click as a message, so the state changes once the message loop runs.
    ASSERT_TRUE (eventually ([&] { return panel.isAdvanced(); }));
    EXPECT_TRUE (panel.getAdvancedSliders()[0]->isVisible());
    EXPECT_FALSE (panel.getSimpleSliders()[0]->isVisible());
    EXPECT_EQ (changes.calls, 1);

    panel.getAdvancedToggle().triggerClick();
    ASSERT_TRUE (eventually ([&] { return ! panel.isAdvanced(); }));
    EXPECT_EQ (changes.calls, 2);

    // Setting the mode from code sends no change message, even when it moves the toggle, so the
    // count stays at 2.
    panel.setAdvanced (false);
    EXPECT_EQ (changes.calls, 2);
    panel.setAdvanced (true);
    EXPECT_TRUE (panel.getAdvancedToggle().getToggleState());
    EXPECT_EQ (changes.calls, 2);
    // changes is destroyed before the panel, which would otherwise keep a dangling pointer.
    panel.removeChangeListener (&changes);
}
