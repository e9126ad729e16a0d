/*
 * Builds an EffectsStyle page over a small in-memory ValueTree, works its lists, toggles and
 * colour pickers, and compares the texts left in the tree and the colours shown. Test and page
 * share the tree, so checks run both ways: a pick must end as text in the tree, and a property set
 * from outside must reach the controls. Each element's property names carry the element's name as
 * a prefix, for example effects1colour0. The fixture owns the model, the page and a recording
 * picture, and makePage must run before a test uses the page.
 */
#include "LightingTestSupport.h"
#include "RecordingDeviceImage.h"

#include "lighting/ColourText.h"
#include "lighting/EffectsStyle.h"

namespace
{
// Nothing reads this reference; its initialiser is there so that the environment is requested
// while the program's globals are set up, before the tests run.
const auto& effectsStyleEnvironment = programEnvironment<LookTestEnvironment>();

const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), white (0xffffffff), yellow (0xffffff00);

// A model holding only the element trees named, each with the given properties (word, text).
std::shared_ptr<juce::ValueTree> lightingModel (
    std::initializer_list<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> elements)
{
    auto root = std::make_shared<juce::ValueTree> ("RavixModel");
    for (const auto& [name, properties] : elements)
    {
        // An element with an empty property list still gets its tree, so a test can tell an
        // element that exists without texts from one that is absent.
        auto tree = root->getOrCreateChildWithName (name, nullptr);
        for (const auto& [word, text] : properties)
            tree.setProperty (juce::String (name) + word, text, nullptr);
    }
    return root;
}

// Joins element and word, so "effects1" and "colour0" look up effects1colour0 in the child
// effects1. A missing child or property gives an empty string, because an invalid ValueTree
// returns a void var.
juce::String stored (const std::shared_ptr<juce::ValueTree>& root, const juce::String& element,
                     const juce::String& word)
{
    return root->getChildWithName (element)[juce::Identifier (element + word)].toString();
}

// What the user's pick in a picker does: the picker shows it and tells the page.
void pick (ColourSelectionManager& picker, juce::Colour colour)
{
    picker.setColour (colour, true);
    // Change messages normally wait for the message loop; dispatching them here completes the
    // page's writes before the next expectation.
    picker.dispatchPendingMessages();
}

void click (StaticItemListComponent& list, int index)
{
    list.getItem (index)->setToggleState (true, juce::sendNotification);
}

class EffectsStyleTest : public PickerTest
{
protected:
    // May be called more than once in a test: the model is replaced first, and the new page is
    // complete before the old one is destroyed. The returned reference is valid until the next
    // call or TearDown.
    EffectsStyle& makePage (std::shared_ptr<juce::ValueTree> root)
    {
        model = std::move (root);
        page = std::make_unique<EffectsStyle> (model, &recent, &predefined);
        page->setBounds (0, 0, 1000, 287);
        page->setInteractiveDeviceImage (&picture);
        return *page;
    }

    void TearDown() override
    {
        // The page was given the addresses of recent, predefined and picture, so it has to go
        // first. Left to the destructor, members die in reverse order, and picture would be gone
        // while the page still pointed at it.
        page.reset();
        PickerTest::TearDown();
    }

    std::shared_ptr<juce::ValueTree> model;
    std::unique_ptr<EffectsStyle> page;
    RecordingDeviceImage picture;
};

// effects5, echoEncoder and genderEncoder start without texts, so a value found there later must
// have been written by the page. reverbEncoder and pitchEncoder start alike, blue as colour0 and
// green as colour1, so a difference in how they swap cannot come from the data. Building the page
// turns the COLOUR2 of effects1 into DIMMED before a test acts.
std::shared_ptr<juce::ValueTree> presetModel()
{
    return lightingModel (
        { { "effects1", { { "offStyle", "COLOUR2" }, { "colour0", "FFFFFF00" }, { "colour1", "FF0000FF" } } },
          { "effects2", { { "offStyle", "COLOUR2" }, { "colour0", "FFFFFFFF" }, { "colour1", "FF0000FF" } } },
          { "effects3", { { "offStyle", "DIMMED" }, { "colour0", "FF123456" }, { "colour1", "FF654321" } } },
          { "effects4", { { "offStyle", "DIMMEDCOLOUR2" }, { "colour0", "FFFF0000" }, { "colour1", "FF00FF00" } } },
          { "effects5", {} },
          { "effects6", { { "offStyle", "OFF" } } },
          { "reverbEncoder", { { "colour0", "FF0000FF" }, { "colour1", "FF00FF00" }, { "colour2", "FFFFFFFF" } } },
          { "echoEncoder", {} },
          { "pitchEncoder", { { "colour0", "FF0000FF" }, { "colour1", "FF00FF00" }, { "colour2", "FFFFFFFF" } } },
          { "genderEncoder", {} },
          { "megaphoneEffect", { { "offStyle", "COLOUR2" }, { "colour0", "FF00FF00" }, { "colour1", "FF0000FF" } } },
          { "robotEffect", {} },
          { "hardtuneEffect", {} },
          { "fxClear", {} } });
}
} // namespace

TEST_F (EffectsStyleTest, ConstructionWritesDimmedIntoTheFirstPresetAndEffectAndCreatesTheFirstEncoder)
{
    // effects1 has a style to overwrite, while megaphoneEffect exists without texts; both must end
    // as DIMMED, so the write depends on the element being there and not on an earlier value.
    // reverbEncoder is left out, so finding it afterwards shows that the page created it.
    auto root = lightingModel ({ { "effects1", { { "offStyle", "COLOUR2" } } },
                                 { "megaphoneEffect", {} },
                                 { "sampleBankA", { { "offStyle", "COLOUR2" } } } });
    makePage (root);
    EXPECT_EQ (stored (root, "effects1", "offStyle"), "DIMMED");
    EXPECT_EQ (stored (root, "megaphoneEffect", "offStyle"), "DIMMED");
    EXPECT_TRUE (root->getChildWithName ("reverbEncoder").isValid());
    EXPECT_FALSE (page->getPresetColour2().isEnabled());

    // On an empty model only the trees the page binds come into being, and they stay empty.
    auto empty = lightingModel ({});
    makePage (empty);
    juce::StringArray children;
    for (const auto& child : *empty)
    {
        children.add (child.getType().toString());
        EXPECT_EQ (child.getNumProperties(), 0) << child.getType().toString();
    }
    // The list is in order of creation. effects1 is not in it: the page does not create a missing
    // first preset, although it does create the first encoder and the first effect button.
    EXPECT_EQ (children, juce::StringArray ({ "selectedContext", "reverbEncoder", "megaphoneEffect" }));
}

// Each row: the section's set-up, the user's action, and the exact property texts afterwards.
TEST_F (EffectsStyleTest, WritesFollowTheRulesOfEachControl)
{
    // The expected texts include some that must stay as they were, so a row also catches a write
    // that reaches too far.
    struct Row
    {
        const char* name;
        std::function<void (EffectsStyle&)> action;
        std::vector<std::tuple<const char*, const char*, const char*>> expected; // element, word, text
    };
    // Each row starts with effects1, reverbEncoder and megaphoneEffect bound. Indices are
    // zero-based: 1 in the preset list is effects2, and 2 in the encoder list is pitchEncoder.
    // Off-style items 0, 1 and 2 stand for DIMMED, COLOUR2 and DIMMEDCOLOUR2.
    const std::vector<Row> rows {
        { "preset 2 ACTIVE red beside INACTIVE blue writes only colour0",
          [] (EffectsStyle& p) {
        click (p.getPresetList(), 1);
        click (p.getPresetOffOption(), 1);
        // Passing false changes the picker without telling the page, so the colour write checked
        // in this row comes from the pick of red.
        p.getPresetColour2().setColour (blue, false);
        pick (p.getPresetColour1(), red);
         },
          { { "effects2", "colour0", "FFFF0000" },
            { "effects2", "colour1", "FF0000FF" },
            { "effects1", "colour0", "FFFFFF00" } } },
        { "presets INACTIVE green with the toggle on copies the bound style and colour to all",
          [] (EffectsStyle& p) {
        click (p.getPresetOffOption(), 1);
        // Switched on silently, so the copying comes from the later pick and not from the toggle.
        // effects3 goes from DIMMED to COLOUR2 and effects6 gains a colour1 it did not have, while
        // effects4 keeps red as colour0, which is not part of the copy.
        p.getPresetApplyToAll().setToggleState (true, juce::dontSendNotification);
        pick (p.getPresetColour2(), green);
         },
          { { "effects1", "offStyle", "COLOUR2" },
            { "effects3", "offStyle", "COLOUR2" },
            { "effects5", "offStyle", "COLOUR2" },
            { "effects2", "colour1", "FF00FF00" },
            { "effects6", "colour1", "FF00FF00" },
            { "effects4", "colour0", "FFFF0000" } } },
        { "reverb LEFT set to the RIGHT colour swaps in the previous left",
          [] (EffectsStyle& p) { pick (p.getEncoderColour1(), blue); },
          { { "reverbEncoder", "colour1", "FF0000FF" }, { "reverbEncoder", "colour0", "FF00FF00" } } },
        { "reverb RIGHT set to the LEFT colour swaps in the previous right",
          [] (EffectsStyle& p) { pick (p.getEncoderColour2(), green); },
          { { "reverbEncoder", "colour0", "FF00FF00" }, { "reverbEncoder", "colour1", "FF0000FF" } } },
        { "pitch LEFT equal to RIGHT with the toggle off writes only colour1",
          [] (EffectsStyle& p) {
        // An encoder's LEFT is colour1 and its RIGHT is colour0. pitchEncoder has green left and
        // blue right; picking blue for the left leaves both sides blue here, whereas the same pick
        // on reverbEncoder moves the old green to the right.
        click (p.getEncoderList(), 2);
        pick (p.getEncoderColour1(), blue);
         },
          { { "pitchEncoder", "colour1", "FF0000FF" }, { "pitchEncoder", "colour0", "FF0000FF" } } },
        { "pitch LEFT equal to RIGHT with the toggle on swaps on all four",
          [] (EffectsStyle& p) {
        click (p.getEncoderList(), 2);
        // With the toggle on, the swap applies after a pitch pick as well: blue goes to colour1
        // and the previous left, green, to colour0, even in echoEncoder and genderEncoder, which
        // had no texts.
        p.getEncoderApplyToAll().setToggleState (true, juce::dontSendNotification);
        pick (p.getEncoderColour1(), blue);
         },
          { { "reverbEncoder", "colour1", "FF0000FF" },
            { "echoEncoder", "colour0", "FF00FF00" },
            { "genderEncoder", "colour1", "FF0000FF" },
            { "genderEncoder", "colour0", "FF00FF00" } } },
        { "knob colour to the bound encoder only",
          [] (EffectsStyle& p) { pick (p.getEncoderColour3(), red); },
          { { "reverbEncoder", "colour2", "FFFF0000" }, { "pitchEncoder", "colour2", "FFFFFFFF" } } },
        { "Inactive Color after Dim Active Color keeps the shown colour and the stored colour1",
          [] (EffectsStyle& p) {
        click (p.getPresetOffOption(), 0);
        // In the DIMMED style the inactive picker shows the active colour, here yellow. Changing
        // to COLOUR2 enables the picker without reloading it, so it still shows yellow while the
        // model keeps blue as colour1.
        click (p.getPresetOffOption(), 1);
        EXPECT_TRUE (p.getPresetColour2().isEnabled());
        EXPECT_EQ (p.getPresetColour2().getColour(), yellow);
         },
          { { "effects1", "offStyle", "COLOUR2" }, { "effects1", "colour1", "FF0000FF" } } },
        { "encoder Apply To All with colour0 equal to colour1 puts the knob colour right",
          [] (EffectsStyle& p) {
        click (p.getEncoderList(), 2);
        // Makes colour0 green like colour1, writing through the parent of the bound tree as
        // another writer would. Switching the toggle on then resolves the clash: colour0 takes the
        // white of colour2, and the other encoders receive the result, so reverbEncoder's colour0
        // goes from blue to FFFFFFFF.
        p.getEncoderTree()
            .getParent()
            .getChildWithName ("pitchEncoder")
            .setProperty ("pitchEncodercolour0", "FF00FF00", nullptr);
        p.getEncoderApplyToAll().setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (p.getEncoderColour2().getColour(), white);
         },
          { { "reverbEncoder", "colour0", "FFFFFFFF" },
            { "echoEncoder", "colour1", "FF00FF00" },
            { "genderEncoder", "colour2", "FFFFFFFF" },
            { "pitchEncoder", "colour0", "FFFFFFFF" } } },
        { "effects Apply To All copies the bound button's texts, missing as empty",
          [] (EffectsStyle& p) {
        click (p.getFxOffOption(), 2);
        // Here the toggle does notify, so the copy runs on the switch itself, with no pick:
        // robotEffect gets the style just chosen and fxClear the green of megaphoneEffect's
        // colour0.
        p.getFxApplyToAll().setToggleState (true, juce::sendNotificationSync);
         },
          { { "robotEffect", "offStyle", "DIMMEDCOLOUR2" },
            { "fxClear", "colour0", "FF00FF00" },
            { "hardtuneEffect", "colour1", "FF0000FF" } } },
        { "effects ACTIVE equal to INACTIVE writes both",
          [] (EffectsStyle& p) {
        click (p.getFxOffOption(), 1);
        // Unlike reverbEncoder, an effect button may have two equal colours: colour0 goes from
        // green to blue and colour1 stays blue, with no swap.
        p.getFxColour2().setColour (blue, false);
        pick (p.getFxColour1(), blue);
         },
          { { "megaphoneEffect", "colour0", "FF0000FF" }, { "megaphoneEffect", "colour1", "FF0000FF" } } },
        };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // A new tree for each row keeps the writes of one row out of the next.
        auto root = presetModel();
        auto& p = makePage (root);
        row.action (p);
        for (const auto& [element, word, text] : row.expected)
            EXPECT_EQ (stored (root, element, word), text) << element << word;
    }
}

TEST_F (EffectsStyleTest, PresetsInactiveToAllShowsNoColourUntilTheNextRefresh)
{
    auto root = presetModel();
    auto& p = makePage (root);
    click (p.getPresetOffOption(), 1);
    p.getPresetApplyToAll().setToggleState (true, juce::dontSendNotification);
    pick (p.getPresetColour2(), green);
    // The announced removal reached the page; its own write did not.
    EXPECT_EQ (p.getPresetColour2().getColour(), juce::Colour());
    // Leaving for effects2 and coming back rebinds effects1, which reloads the picker from the
    // stored text.
    click (p.getPresetList(), 1);
    click (p.getPresetList(), 0);
    EXPECT_EQ (p.getPresetColour2().getColour(), green);
}

TEST_F (EffectsStyleTest, ShowsEachStoredOffStyleAndColourText)
{
    struct Row
    {
        const char* offStyle; // nullptr: missing
        int item;
        bool inactiveEnabled;
    };
    // DIMMED and DIMMEDCOLOUR2 have items of their own; the other cases, a missing property
    // included, show item 1. DIMMED is the one style here that disables the inactive picker.
    for (const auto& row : { Row { "DIMMED", 0, false }, Row { "COLOUR2", 1, true }, Row { "DIMMEDCOLOUR2", 2, true },
                             Row { "OFF", 1, true }, Row { "", 1, true }, Row { nullptr, 1, true } })
    {
        SCOPED_TRACE (row.offStyle == nullptr ? "missing" : row.offStyle);
        auto root = presetModel();
        auto preset3 = root->getChildWithName ("effects3");
        auto& p = makePage (root);
        // Model changes as another writer makes them.
        click (p.getPresetList(), 2);
        if (row.offStyle == nullptr)
            preset3.removeProperty ("effects3offStyle", nullptr);
        else
            preset3.setProperty ("effects3offStyle", row.offStyle, nullptr);
        // The leading # must not disturb the reading: the enabled rows expect plain green from
        // this text.
        preset3.setProperty ("effects3colour1", "#FF00FF00", nullptr);
        // Selecting another preset and returning makes the page load effects3 afresh, so the
        // result does not rest on its change callbacks alone.
        click (p.getPresetList(), 0);
        click (p.getPresetList(), 2);

        EXPECT_EQ (p.getPresetOffOption().selectedIndex, row.item);
        EXPECT_EQ (p.getPresetColour2().isEnabled(), row.inactiveEnabled);
        // A JUCE component keeps its alpha in eight bits, so 0.5 does not come back exactly and
        // needs a tolerance.
        EXPECT_NEAR (p.getPresetColour2().getAlpha(), row.inactiveEnabled ? 1.0f : 0.5f, 0.01f);
        // In the DIMMED row the picker shows colour0, FF123456, although colour1 now holds green.
        EXPECT_EQ (p.getPresetColour2().getColour(), row.inactiveEnabled ? green : juce::Colour (0xff123456));
    }

    // The digits are read as one ARGB number, so six of them leave the alpha at 0: ff00ff becomes
    // 0x00ff00ff. Text that is not hexadecimal, such as zz, gives 0.
    for (const auto& [text, colour] : { std::pair<const char*, juce::uint32> { "ff00ff", 0x00ff00ffu },
                                        { "#FFFF0000", 0xffff0000u },
                                        { "", 0u },
                                        { "zz", 0u } })
        EXPECT_EQ (ColourText::read (text).getARGB(), colour) << text;
}

TEST_F (EffectsStyleTest, FollowsModelChangesOfTheBoundElements)
{
    auto root = presetModel();
    auto& p = makePage (root);
    click (p.getPresetList(), 2); // effects3, DIMMED
    auto preset3 = root->getChildWithName ("effects3");
    const auto inactiveBefore = p.getPresetColour2().getColour();
    // The order of these writes matters. Under DIMMED the inactive picker mirrors colour0 but is
    // refreshed by a change of colour1: it keeps its old colour when colour0 turns red, and
    // becomes red, not green, when colour1 is set. Leaving DIMMED then brings out the stored
    // green.
    preset3.setProperty ("effects3colour0", "FFFF0000", nullptr);
    EXPECT_EQ (p.getPresetColour1().getColour(), red);
    EXPECT_EQ (p.getPresetColour2().getColour(), inactiveBefore);
    preset3.setProperty ("effects3colour1", "FF00FF00", nullptr);
    EXPECT_EQ (p.getPresetColour2().getColour(), red);
    preset3.setProperty ("effects3offStyle", "OFF", nullptr);
    EXPECT_EQ (p.getPresetOffOption().selectedIndex, 1);
    EXPECT_EQ (p.getPresetColour2().getColour(), green);
    EXPECT_TRUE (p.getPresetColour2().isEnabled());

    // The encoder's colour0 is its right side only.
    const auto left = p.getEncoderColour1().getColour(), knob = p.getEncoderColour3().getColour();
    root->getChildWithName ("reverbEncoder").setProperty ("reverbEncodercolour0", "FFFF0000", nullptr);
    EXPECT_EQ (p.getEncoderColour2().getColour(), red);
    EXPECT_EQ (p.getEncoderColour1().getColour(), left);
    EXPECT_EQ (p.getEncoderColour3().getColour(), knob);
}

TEST_F (EffectsStyleTest, FollowsTheSelectedEffectBankAndIgnoresNamesOfNoPreset)
{
    auto root = presetModel();
    auto& p = makePage (root);
    auto context = root->getChildWithName ("selectedContext");
    // Set silently as a marker: moving to another preset clears this toggle, so its state tells
    // whether the page has rebound.
    p.getPresetApplyToAll().setToggleState (true, juce::dontSendNotification);

    context.setProperty ("selectedEffectBank", "effects4", nullptr);
    EXPECT_EQ (p.getPresetList().selectedIndex, 3);
    EXPECT_FALSE (p.getPresetApplyToAll().getToggleState());
    EXPECT_EQ (p.getPresetTree().getType().toString(), "effects4");
    EXPECT_EQ (p.getPresetColour1().getColour(), red);
    EXPECT_EQ (p.getPresetOffOption().selectedIndex, 2);

    // The same preset again, and names of no preset: nothing moves, nothing is written.
    p.getPresetApplyToAll().setToggleState (true, juce::dontSendNotification);
    const auto before = root->createXml()->toString();
    // Presets run from effects1 to effects6, so effects0 and effects7 lie just outside, effectsX
    // has no number, and effects12 begins like a valid name.
    for (const auto* value : { "effects4", "", "effects0", "effectsX", "effects12", "effects7" })
    {
        context.setProperty ("selectedEffectBank", value, nullptr);
        EXPECT_EQ (p.getPresetList().selectedIndex, 3) << value;
        EXPECT_TRUE (p.getPresetApplyToAll().getToggleState()) << value;
    }
    // The loop leaves effects7 in the tree. Putting effects4 back undoes the test's own change, so
    // a difference in the XML could come only from the page.
    context.setProperty ("selectedEffectBank", "effects4", nullptr);
    EXPECT_EQ (root->createXml()->toString(), before);
}

TEST_F (EffectsStyleTest, CentresTheStripAndScalesTheControls)
{
    auto& p = makePage (presetModel());
    // The strip is 2772 wide. At 1000 the viewport fills the page; at 3000 it is centred, with
    // (3000 - 2772) / 2 = 114 to its left.
    for (const auto& [width, x, viewportWidth] : { std::tuple<int, int, int> { 1000, 0, 1000 }, { 3000, 114, 2772 } })
    {
        p.setBounds (0, 0, width, 287);
        EXPECT_EQ (p.getViewport().getBounds(), juce::Rectangle<int> (x, 0, viewportWidth, 287));
    }

    for (const auto scale : { 1.0f, 1.5f })
    {
        uiScale = scale;
        // The page's bounds do not change with the scale, so the layout has to be run by hand.
        p.resized();
        EXPECT_EQ (p.getViewportComponent().getBounds(), LightingPanelsComponent::scaled ({ 0, 0, 2772, 287 }));
        EXPECT_EQ (p.getEncoderColour1().getBounds(), LightingPanelsComponent::scaled ({ 1176, 44, 200, 229 }));
        EXPECT_EQ (p.getFxApplyToAll().getBounds(), LightingPanelsComponent::scaled ({ 2663, 13, 85, 18 }));
        EXPECT_EQ (p.getPresetColour2().getBounds(), LightingPanelsComponent::scaled ({ 684, 44, 200, 229 }));
    }
}

TEST_F (EffectsStyleTest, ShowingThePageSelectsThePicturesPreset)
{
    auto& p = makePage (presetModel());
    picture.selectedEffectsPreset = 2;
    // Drops whatever was recorded while the page was being built.
    picture.calls.clear();
    // setVisible acts on a change of state, so hiding the page first makes the next call a real
    // showing. The picture's preset number is zero-based: 2 leads to effects3.
    p.setVisible (false);
    p.setVisible (true);
    EXPECT_EQ (picture.calls, juce::StringArray ({ "selectEffectsPreset effects3" }));
}
