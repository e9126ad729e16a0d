/*
 * Checks the equaliser panel with 10 or 6 bands, as plain band sliders or as fine-tune bands. The
 * tests cover places and widths, delivery of named values, change messages, the decimals in value
 * boxes and how often those boxes are made. Panels made in one test share its root, UI tree and
 * change counter, so a later makePanel also rewrites the fine-tune flag under an earlier panel.
 */
#include "pages/mic/EQComponent.h"
#include "pages/mic/EQFineTuneSlider.h"
#include "pages/mic/EQSlider.h"

#include "core/Identifiers.h"
#include "testing/ChangeCounter.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "testing/ValueBoxes.h"
#include "ui/lookandfeel/UiScale.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

// The equaliser panel on its own, filled the way the mic page fills it.
namespace
{
const auto& equaliserEnvironment = programEnvironment<LookTestEnvironment>();

class EqualiserPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiScale = 1.0f;
        root->getOrCreateChildWithName (Ids::dspTree, nullptr);
    }

    std::unique_ptr<EQComponent> makePanel (int bands, bool fineTune)
    {
        // Set before the panel is built, so that the flag in the tree matches the kind of bands
        // added below.
        uiTree.setProperty (Ids::eqFineTuneEnabled, fineTune, nullptr);
        auto panel = std::make_unique<EQComponent> (root, uiTree, "MIC_EQ", true, "EQUALIZER", &changes);
        panel->setVisible (true);
        panel->setSize (100, 286);
        for (const auto* macro : { "MIC_BASS_MACRO", "MIC_MID_MACRO", "MIC_TREBLE_MACRO" })
            panel->addMacroSlider (macro, macro, 1, -9, 9, 1);
        const auto& gains = bands == 10 ? Ids::micEqGainIds : Ids::micMiniEqGainIds;
        for (int band = 0; band < bands && band < gains.size(); ++band)
        {
            // The kilohertz bands start at index 4 of 10 and at index 3 of 6; their frequencies
            // run from 0.3 to 18, those of the others from 30 to 300 hertz.
            const bool kilohertz = band >= (bands == 10 ? 4 : 3);
            // Integer division spreads the bands over the groups 0 to 2: ten bands split 4, 3, 3
            // and six split 2, 2, 2.
            if (fineTune)
                panel->addFineTuneBand ({}, gains[band].toString(), kilohertz, band * 3 / bands, -9, 9, 1,
                                        kilohertz ? 0.3 : 30, kilohertz ? 18.0 : 300, kilohertz ? 0.1 : 0.5);
            else
                panel->addBandSlider ("band", gains[band].toString(), band * 3 / bands, -9, 9, 1);
        }
        return panel;
    }

    std::shared_ptr<juce::ValueTree> root = std::make_shared<juce::ValueTree> ("ValueTreeRoot");
    juce::ValueTree uiTree { Ids::micProfileUI };
    ChangeCounter changes;
};
} // namespace

TEST_F (EqualiserPanel, ResetAndFineTuneTogglePlaces)
{
    // Both places hang on the right edge: the panel is 1016 wide with 10 bands and 632 with 6, and
    // in each the reset button starts 280 and the toggle 160 pixels before that edge.
    for (const auto& [bands, reset, toggle] : { std::tuple { 10, 736, 856 }, std::tuple { 6, 352, 472 } })
    {
        for (const bool fineTune : { false, true })
        {
            auto panel = makePanel (bands, fineTune);
            panel->setAdvanced (true);
            panel->setSize (panel->getPreferredWidth(), 286);
            EXPECT_EQ (panel->getPreferredWidth(), 8 + 16 + 32 + 96 * bands);
            EXPECT_TRUE (panel->getResetButton().isVisible());
            EXPECT_EQ (panel->getResetButton().getX(), reset) << bands;
            EXPECT_EQ (panel->getFineTuneToggle().getX(), toggle) << bands;
        }
    }
}

TEST_F (EqualiserPanel, PreferredWidthInSimpleModeAndHidden)
{
    auto panel = makePanel (10, false);
    // Simple mode counts the three macro sliders, 3 * 96 = 288, instead of the bands.
    EXPECT_EQ (panel->getPreferredWidth(), 8 + 16 + 288 + 32);
    EXPECT_FALSE (panel->getResetButton().isVisible());
    EXPECT_FALSE (panel->getFineTuneToggle().isVisible());
    {
        const ScopedUiScale larger (1.5f);
        EXPECT_EQ (panel->getPreferredWidth(), 12 + 24 + 432 + 48);
    }
    panel->setVisible (false);
    EXPECT_EQ (panel->getPreferredWidth(), 0);
}

TEST_F (EqualiserPanel, ControlValuesReachTheirSlidersOnly)
{
    auto panel = makePanel (6, true);
    // Band 3 is the first kilohertz band of six, so 2200 hertz stands in its slider as 2.2 and
    // getFrequency turns it back into hertz.
    panel->setControlValue ("MIC_MINI_EQ_1KHZ_F", false, 2200);
    EXPECT_DOUBLE_EQ (panel->getFineTuneBands()[3]->getFrequencySlider().getValue(), 2.2);
    EXPECT_DOUBLE_EQ (panel->getFineTuneBands()[3]->getFrequency(), 2200.0);
    panel->setControlValue ("MIC_MINI_EQ_1KHZ_GAIN", false, 3);
    EXPECT_EQ (panel->getFineTuneBands()[3]->getGainSlider().getValue(), 3.0);

    auto bandPanel = makePanel (10, false);
    // A band named like a macro stays untouched unless the others are asked for too.
    bandPanel->addBandSlider ("twin", "MIC_BASS_MACRO", 0, -9, 9, 1);
    // With the flag false the value stops at the macro slider, so the band of the same name keeps
    // 0.
    bandPanel->setControlValue ("MIC_BASS_MACRO", false, 4);
    EXPECT_EQ (bandPanel->getMacroSliders()[0]->getSlider().getValue(), 4.0);
    for (auto* band : bandPanel->getBandSliders())
        EXPECT_EQ (band->getSlider().getValue(), 0.0) << band->getPropertyName();
    bandPanel->setControlValue ("nobody", true, 7);
    bandPanel->setControlTooltip ("nobody", "tip");
}

TEST_F (EqualiserPanel, ChangeMessagesOfTheToggles)
{
    auto panel = makePanel (10, false);
    // Messages left from building the panel are let through and dropped from the count, so that
    // the 1 below comes from the toggle alone.
    settle();
    changes.calls = 0;
    panel->getAdvancedToggle().setToggleState (true, juce::sendNotificationSync);
    settle();
    EXPECT_EQ (changes.calls, 1);
    EXPECT_TRUE (panel->isAdvanced());

    auto fineTunePanel = makePanel (6, true);
    fineTunePanel->setAdvanced (true);
    changes.calls = 0;
    // The handler is called directly, so no click message is needed; the reset leaves band 3 at
    // 1.5 kilohertz and sends no change message.
    fineTunePanel->buttonClicked (&fineTunePanel->getResetButton());
    settle();
    EXPECT_EQ (changes.calls, 0);
    auto& band = *fineTunePanel->getFineTuneBands()[3];
    EXPECT_EQ (band.getFrequencySlider().getTextFromValue (band.getFrequencySlider().getValue()), "1.5KHz");

    fineTunePanel->getFineTuneToggle().setToggleState (false, juce::sendNotificationSync);
    // The flag is in the tree at once, but the change message may come later, hence the wait
    // below.
    EXPECT_FALSE ((bool) uiTree[Ids::eqFineTuneEnabled]);
    EXPECT_TRUE (eventually ([this] { return changes.calls == 1; }));
}

TEST_F (EqualiserPanel, ValueBoxesShowTheStepsDecimals)
{
    auto full = makePanel (10, true);
    auto mini = std::make_unique<EQFineTuneSlider> ("MIC_MINI_EQ_90HZ_GAIN", false, 0, -9, 9, 1, 30, 90, 1);
    // The steps are 0.5, 0.1 and 1, which give one, one and no decimals; expected lists its texts
    // in the same order.
    const std::pair<juce::Slider*, double> cases[] {
        { &full->getFineTuneBands()[0]->getFrequencySlider(), 31.5 },
        { &full->getFineTuneBands()[4]->getFrequencySlider(), 0.5 },
        { &mini->getFrequencySlider(), 90 },
    };
    const char* expected[] { "31.5Hz", "0.5KHz", "90Hz" };
    for (size_t i = 0; i < 3; ++i)
    {
        cases[i].first->setValue (cases[i].second, juce::dontSendNotification);
        EXPECT_EQ (cases[i].first->getTextFromValue (cases[i].first->getValue()), juce::String (expected[i]));
    }
    EXPECT_EQ (mini->getFrequencyPropertyName(), "MIC_MINI_EQ_90HZ_F");
}

// A value box costs a label and its font and colours: each slider makes its box once, at its first
// layout (the frequency slider of a fine-tune band, whose box size is fixed, when it is built),
// and none when laid out again at the same size or destroyed.
TEST_F (EqualiserPanel, SlidersMakeTheirValueBoxesOnce)
{
    // Declared outside the block so that the counts can be read after the sliders are gone and
    // cover their destruction.
    std::optional<ValueBoxCounter> band, fineGain, fineFrequency;
    {
        EQSlider slider ("BASS", "MIC_BASS_MACRO", 0, -9, 9, 1);
        EQFineTuneSlider fine ("MIC_EQ_1_GAIN", false, 0, -9, 9, 1, 30, 300, 0.5);
        band.emplace (slider.getSlider());
        fineGain.emplace (fine.getGainSlider());
        fineFrequency.emplace (fine.getFrequencySlider());
        for (auto* column : { static_cast<juce::Component*> (&slider), static_cast<juce::Component*> (&fine) })
        {
            column->setBounds (0, 0, 92, 232);
            // This call changes the height alone and the next the position alone; neither may cost
            // another box.
            column->setBounds (0, 0, 92, 200);
            column->setBounds (20, 0, 92, 200);
        }
        EXPECT_EQ (slider.getSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (slider.getSlider().getTextBoxWidth(), 92);
        EXPECT_EQ (fine.getFrequencySlider().getTextBoxPosition(), juce::Slider::TextBoxAbove);
        EXPECT_EQ (fine.getGainSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow);
    }
    EXPECT_EQ (band->made, 1);
    EXPECT_EQ (fineGain->made, 1);
    EXPECT_EQ (fineFrequency->made, 1);

    for (const bool fineTune : { false, true })
    {
        auto panel = makePanel (10, fineTune);
        panel->setAdvanced (true);
        ValueBoxCounters counters (*panel);
        // The boxes made so far are the baseline, so the check covers just the repeated layout and
        // the removal of the sliders.
        const int before = counters.made();
        panel->resized();
        panel->clearSliders();
        EXPECT_EQ (counters.made(), before) << (fineTune ? "fine tune" : "bands");
    }
}
