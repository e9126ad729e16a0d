/*
 * Tests one effect block at a time, without the page around it. makeBlock finds the group in a
 * table, builds the block, configures it and gives it its preferred width. The tests then feed it
 * through setSliderValue, refreshFromTree or its own buttons, and read back slider values, widths,
 * toggle states and change flags. The fixture sets the UI scale and registers the value entry
 * kinds before a test builds its first block. A block reports user actions in a message that
 * arrives later, so tests of the flags have to wait for it.
 */
#include "EffectsTestSupport.h"

#include "pages/mic/EffectBlockSetup.h"
#include "pages/mic/HardtuneEffectComponent.h"
#include "pages/mic/ValueEntrySliders.h"

#include "core/EmbeddedResources.h"
#include "core/TranslationManager.h"
#include "testing/Eventually.h"
#include "testing/ProgramEnvironment.h"
#include "ui/lookandfeel/tests/LookTestSupport.h"

#include <gtest/gtest.h>

// One effect block at a time, built and configured as the page builds it, driven through its
// interface and its controls.
namespace
{
// Nothing here reads this reference; it exists for the call that initialises it.
const auto& effectBlockEnvironment = programEnvironment<LookTestEnvironment>();

// Constructor arguments of one block. The title is the untranslated phrase, because makeBlock
// passes it through translateText at the time the block is built.
struct BlockArguments
{
    const char* group;
    const char* identifier;
    const char* title;
    bool toggle, amount;
};

const BlockArguments blockArguments[] {
    { "reverbEncoder", "reverbSettings", "REVERB", true, true },
    { "pitchEncoder", "pitchSettings", "PITCH", true, true },
    { "echoEncoder", "echoSettings", "ECHO", true, true },
    { "genderEncoder", "genderSettings", "GENDER", false, true },
    { "megaphoneEffect", "megaphoneSettings", "MEGAPHONE", true, false },
    { "robotEffect", "robotSettings", "ROBOT", true, false },
    { "hardtuneEffect", "hardtuneSettings", "HARDTUNE", true, false },
};

// Returns an owned block, or null for a group that has no row in blockArguments. The tests
// dereference the result at once, so a new group needs its row before a test can use it.
std::unique_ptr<EffectComponent> makeBlock (const juce::String& group)
{
    for (const auto& arguments : blockArguments)
    {
        if (group != arguments.group)
            continue;
        std::unique_ptr<EffectComponent> block;
        // Hardtune needs its own class: the tests cast this block to HardtuneEffectComponent to
        // reach its source list and the chosen source key.
        if (group == "hardtuneEffect")
            block = std::make_unique<HardtuneEffectComponent> (arguments.identifier, translateText (arguments.title),
                                                               arguments.toggle, arguments.amount);
        else
            block = std::make_unique<EffectComponent> (arguments.identifier, translateText (arguments.title),
                                                       arguments.toggle, arguments.amount);
        EffectBlockSetup::configure (*block, group);
        // Sized after configure, so the width asked for is that of the configured block.
        block->setSize (block->getPreferredWidth(), 287);
        return block;
    }
    return {};
}

// Takes the first basic slider to be the amount, so it suits blocks that have at least one. The
// last test of this file checks by parameter name that the first slider is the amount for reverb,
// echo, pitch and gender.
double amountOf (EffectComponent& block)
{
    return block.getBasicSliders()[0]->getSlider().getValue();
}

// Keeps the flags and the chosen style of each message a block sends. It holds a reference and
// unregisters itself in its destructor, so it has to be declared after the block and die before
// it.
struct FlagRecorder : juce::ChangeListener
{
    explicit FlagRecorder (EffectComponent& blockToWatch) : block (blockToWatch) { block.addChangeListener (this); }
    ~FlagRecorder() override { block.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        flags.add ((int) block.changeFlags);
        styles.add (block.chosenStyle);
        // Cleared once recorded, so that the next entry holds just the bits set since this
        // message.
        block.changeFlags = 0;
    }
    EffectComponent& block;
    juce::Array<int> flags, styles;
};

class EffectBlock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The widths expected below, such as 360 and 1320, are those at scale 1.
        uiScale = 1.0f;
        ValueEntrySliders::registerKinds();
    }
    // Runs after the test body, when the blocks the test held as locals are already destroyed.
    void TearDown() override { ValueEntrySliders::unregisterKinds(); }
};
} // namespace

TEST_F (EffectBlock, KnobPositionsShowAsAmountsInTheGroupsUnit)
{
    auto reverb = makeBlock ("reverbEncoder");
    // The knob runs to 24 and the reverb amount is a percentage: 12 of 24 gives 50, and 24 gives
    // 100.
    reverb->setSliderValue ("REVERB_KNOB_POSITION", 12);
    EXPECT_EQ (amountOf (*reverb), 50.0);
    reverb->setSliderValue ("REVERB_KNOB_POSITION", 24);
    EXPECT_EQ (amountOf (*reverb), 100.0);

    auto pitch = makeBlock ("pitchEncoder");
    // The pitch amount is the knob position scaled by the range: -24 of 24 with a range of 12
    // gives -12, and the slider's limits become -12 and 12.
    pitch->setSliderValue ("PITCH_RANGE", 12);
    pitch->setSliderValue ("PITCH_KNOB_POSITION", -24);
    EXPECT_EQ (amountOf (*pitch), -12.0);
    EXPECT_EQ (pitch->getBasicSliders()[0]->getSlider().getMinimum(), -12.0);
    EXPECT_EQ (pitch->getBasicSliders()[0]->getSlider().getMaximum(), 12.0);
    pitch->setSliderValue ("PITCH_RANGE", 24);
    // The position is sent again after the new range: -24 with a range of 24 now gives -24.
    pitch->setSliderValue ("PITCH_KNOB_POSITION", -24);
    EXPECT_EQ (amountOf (*pitch), -24.0);

    // A range of 0 keeps the range; an unknown parameter changes nothing.
    pitch->setSliderValue ("PITCH_RANGE", 0);
    EXPECT_EQ (pitch->getBasicSliders()[0]->getSlider().getMaximum(), 24.0);
    pitch->setSliderValue ("NO_SUCH_PARAMETER", 5);
    EXPECT_EQ (amountOf (*pitch), -24.0);
}

TEST_F (EffectBlock, RefreshReadsTheBankTreeAsEachGroupNeeds)
{
    auto echo = makeBlock ("echoEncoder");
    auto& delayLeft = echo->findSlider ("DELAY_TIME_L")->getSlider();
    // A marker value, set silently, that differs from the 333 in the tree below; it shows later
    // whether the refresh touched this slider.
    delayLeft.setValue (250, juce::dontSendNotification);
    juce::ValueTree echoTree ("echoEncoderpreset1");
    // With a source of 1 the tempo slider is the one in use, so both time sliders are disabled and
    // drawn at half opacity.
    echoTree.setProperty ("DELAY_SOURCE", 1, nullptr);
    echoTree.setProperty ("DELAY_TIME_L", 333, nullptr);
    echoTree.setProperty ("DELAY_TEMPO", 120, nullptr);
    echo->refreshFromTree (echoTree);
    EXPECT_EQ (echo->findSlider ("DELAY_TEMPO")->getSlider().getValue(), 120.0);
    EXPECT_TRUE (echo->findSlider ("DELAY_TEMPO")->isEnabled());
    for (const char* time : { "DELAY_TIME_L", "DELAY_TIME_R" })
    {
        EXPECT_FALSE (echo->findSlider (time)->isEnabled()) << time;
        EXPECT_NEAR (echo->findSlider (time)->getAlpha(), 0.5f, 0.01f) << time;
    }
    // The tree's 333 was not taken over: the slider still shows the 250 set before the refresh.
    EXPECT_EQ (delayLeft.getValue(), 250.0);

    auto pitch = makeBlock ("pitchEncoder");
    juce::ValueTree pitchTree ("pitchEncoderpreset1");
    pitchTree.setProperty ("PITCH_RANGE", 24, nullptr);
    pitchTree.setProperty ("PITCH_STYLE", 1, nullptr);
    pitchTree.setProperty ("PITCH_KNOB_POSITION", 12, nullptr);
    pitch->refreshFromTree (pitchTree);
    // The tree holds no PITCH_SHIFT_INST_RATIO, so the 75 is supplied by the block and not read
    // from the bank.
    EXPECT_EQ (pitch->findSlider ("PITCH_SHIFT_INST_RATIO")->getSlider().getValue(), 75.0);
    // Position 12 gives 12 because the tree's range of 24 is in force; with a range of 12 it would
    // give 6.
    EXPECT_EQ (amountOf (*pitch), 12.0);
    EXPECT_TRUE (pitch->getStyleList().getItem (1)->getToggleState());

    auto hardtune = makeBlock ("hardtuneEffect");
    auto& sources = dynamic_cast<HardtuneEffectComponent&> (*hardtune).getSourceList();
    juce::ValueTree hardtuneTree ("hardtuneEffectpreset1");
    hardtuneTree.setProperty ("HARDTUNE_SOURCE", "MUSIC", nullptr);
    hardtune->refreshFromTree (hardtuneTree);
    EXPECT_TRUE (sources.getItem (1)->getToggleState());
    hardtuneTree.setProperty ("HARDTUNE_SOURCE", "music", nullptr);
    hardtune->refreshFromTree (hardtuneTree);
    EXPECT_TRUE (sources.getItem (1)->getToggleState());
    EXPECT_FALSE (sources.getItem (0)->getToggleState());

    // A style index outside the list leaves the selection.
    auto reverb = makeBlock ("reverbEncoder");
    reverb->selectStyle (2);
    juce::ValueTree reverbTree ("reverbEncoderpreset1");
    reverbTree.setProperty ("REVERB_STYLE", 9, nullptr);
    reverb->refreshFromTree (reverbTree);
    EXPECT_TRUE (reverb->getStyleList().getItem (2)->getToggleState());
}

TEST_F (EffectBlock, PreferredWidthsFollowTheModeAtScaleOne)
{
    // Expected widths before and after setAdvancedMode (true). Gender is the group whose toggle
    // argument is false, and its width stays at 328 in both modes.
    struct Case
    {
        const char* group;
        int simple, advanced;
    };
    const Case cases[] {
        { "reverbEncoder", 360, 1320 }, { "genderEncoder", 328, 328 }, { "megaphoneEffect", 264, 456 },
        { "robotEffect", 264, 1512 },   { "echoEncoder", 360, 1128 },  { "pitchEncoder", 360, 456 },
        { "hardtuneEffect", 480, 764 },
    };
    for (const auto& c : cases)
    {
        auto block = makeBlock (c.group);
        EXPECT_EQ (block->getPreferredWidth(), c.simple) << c.group;
        block->setAdvancedMode (true);
        EXPECT_EQ (block->getPreferredWidth(), c.advanced) << c.group;
    }
}

TEST_F (EffectBlock, TheToggleAndTheStyleListReportThroughTheFlags)
{
    auto reverb = makeBlock ("reverbEncoder");
    FlagRecorder recorder (*reverb);

    // Mode, slider visibility and width change during this call; just the report to the listeners
    // waits for the message loop.
    reverb->getAdvancedToggle().setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (reverb->isAdvancedMode());
    for (auto* slider : reverb->getAdvancedSliders())
        EXPECT_TRUE (slider->isVisible());
    EXPECT_EQ (reverb->getAdvancedSliders().size(), 10);
    EXPECT_EQ (reverb->getPreferredWidth(), 1320);

    reverb->getStyleList().getItem (1)->setToggleState (true, juce::sendNotification);
    // Both actions came before the message was delivered: one message tells them both.
    EXPECT_TRUE (recorder.flags.isEmpty());
    EXPECT_TRUE (eventually ([&] { return ! recorder.flags.isEmpty(); }));
    // Gives a second message the time to arrive, so that comparing the whole array below proves
    // there was exactly one.
    settle();
    EXPECT_EQ (recorder.flags,
               juce::Array<int> ({ (int) (EffectComponent::advancedToggledBit | EffectComponent::styleChosenBit) }));
    EXPECT_EQ (recorder.styles.getLast(), 1);
    EXPECT_EQ (reverb->getStyleList().getItem (1)->getName(), "DarkBloomButton");

    int size = 0;
    const char* darkBloom = EmbeddedResources::find ("REVERB_DARK_BLOOM_json", size);
    // The size is passed along because the resource is a pointer with a length. The block hands
    // out the resource text unchanged, and the page parses it.
    EXPECT_EQ (reverb->getStyleData (1), juce::String::fromUTF8 (darkBloom, size));
    EXPECT_EQ (juce::JSON::parse (reverb->getStyleData (1))["Name"].toString(), "Reverb Dark Bloom");

    auto hardtune = makeBlock ("hardtuneEffect");
    auto& sources = static_cast<HardtuneEffectComponent&> (*hardtune);
    FlagRecorder hardtuneRecorder (*hardtune);
    // Source and style are chosen before the message loop runs, so their two bits arrive combined
    // in one entry, as with the toggle above.
    sources.getSourceList().getItem (1)->setToggleState (true, juce::sendNotification);
    hardtune->getStyleList().getItem (2)->setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (eventually ([&] { return ! hardtuneRecorder.flags.isEmpty(); }));
    settle();
    EXPECT_EQ (hardtuneRecorder.flags,
               juce::Array<int> ({ (int) (EffectComponent::sourceChosenBit | EffectComponent::styleChosenBit) }));
    EXPECT_EQ (sources.chosenSourceKey, "MUSIC");
}

// Titles are translated but parameter names are keys into the model, so a block built under
// another language must still carry the same names.
TEST_F (EffectBlock, AmountParametersStayTheSameInChinese)
{
    int size = 0;
    const char* pack = EmbeddedResources::find ("ZH_tr", size);
    ASSERT_NE (pack, nullptr);
    auto* translations = TranslationManager::getInstance();
    translations->loadLanguagePackText (juce::String::fromUTF8 (pack, size));
    // Proves that the pack took effect. Without this the checks below could pass in English and
    // say nothing about translation.
    ASSERT_NE (translateText ("ECHO"), "ECHO");

    const std::pair<const char*, const char*> expected[] {
        { "reverbEncoder", "REVERB_KNOB_POSITION" },
        { "echoEncoder", "DELAY_KNOB_POSITION" },
        { "pitchEncoder", "PITCH_KNOB_POSITION" },
        { "genderEncoder", "GENDER_KNOB_POSITION" },
    };
    for (const auto& [group, parameter] : expected)
        EXPECT_EQ (makeBlock (group)->getBasicSliders()[0]->getParameterName(), parameter) << group;

    // The translations belong to a shared instance that outlives this test, so a pack without
    // entries replaces the Chinese one for the tests that follow.
    translations->loadLanguagePackText ("|phrase|");
}
