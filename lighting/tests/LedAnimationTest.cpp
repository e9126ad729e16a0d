/*
 * Checks the animation panel against a bare value tree, with no device: controls must write the
 * animationTree child, and changes to that child must move the controls without being written
 * back. The product id kept in the user settings decides whether the Ripple row shows, so
 * makePanel stores it before building the panel. The mode tests share one table that pairs list
 * positions with stored modes and with the controls each mode enables. The waterfall tests cover
 * its direction states, its layout and the arrows' hit areas.
 */
#include "LightingTestSupport.h"

#include "lighting/LedAnimationComponent.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "device/transport/BusConfig.h"

namespace
{
const auto& ledAnimationEnvironment = programEnvironment<LookTestEnvironment>();

class LedAnimationTest : public WidgetTest
{
protected:
    // Can be called again within a test, which replaces the panel but keeps the model, so a second
    // panel starts from the values the first one left in the tree.
    LedAnimationComponent& makePanel (int product)
    {
        UserSettings::get().setValue (SettingKeys::lastConnectedProdID, product);
        // The mouse goes before the panel it points at.
        mouse.reset();
        panel = std::make_unique<LedAnimationComponent> (model);
        panel->setBounds (0, 0, 460, 287);
        mouse = std::make_unique<SyntheticMouse> (*panel);
        return *panel;
    }

    void TearDown() override
    {
        mouse.reset();
        panel.reset();
        // The settings outlive the fixture, so the id is removed to keep it from choosing the next
        // test's Ripple visibility.
        UserSettings::get().removeValue (SettingKeys::lastConnectedProdID);
        WidgetTest::TearDown();
    }

    // Returns the raw var, so a test can check the stored type as well as the value; a missing
    // property gives a void var.
    juce::var stored (const char* property) const { return model.getChildWithName ("animationTree")[property]; }

    struct Enablement
    {
        bool mod1, mod2, waterfall;
        bool operator== (const Enablement& other) const
        {
            return mod1 == other.mod1 && mod2 == other.mod2 && waterfall == other.waterfall;
        }
    };

    Enablement enablement() const
    {
        return { panel->getMod1Slider().isEnabled(), panel->getMod2Slider().isEnabled(),
                 panel->getWaterfall().isEnabled() };
    }

    // Sets the controls directly, without going through a mode, to give a known start from which a
    // mode that changes nothing can be told apart.
    void setEnablement (Enablement e)
    {
        panel->getMod1Slider().setEnabled (e.mod1);
        panel->getMod2Slider().setEnabled (e.mod2);
        panel->getWaterfall().setEnabled (e.waterfall);
    }

    juce::ValueTree model { "RavixModel" };
    std::unique_ptr<LedAnimationComponent> panel;
    std::unique_ptr<SyntheticMouse> mouse;
};

// One mode: its place in the list, the number kept in animationMode, and the controls it enables.
// Place and number differ for most modes, so neither can stand in for the other.
struct ModeRow
{
    int position;
    int storedMode;
    bool mod1, mod2, waterfall;
};

// None, at position 0, is stored as 5, and Ripple, at position 5, as 4. Position 2 is the one
// place where both numbers agree.
const ModeRow modeRows[] = {
    { 0, 5, false, false, false }, { 1, 0, true, false, false }, { 2, 2, true, true, true },
    { 3, 1, true, true, true },    { 4, 3, true, false, true },  { 5, 4, true, true, false },
};

// Lets SCOPED_TRACE name the failing row, for example "position 4".
std::ostream& operator<< (std::ostream& out, const ModeRow& row)
{
    return out << "position " << row.position;
}
} // namespace

TEST_F (LedAnimationTest, TheModeListStoresEachModeAndEnablesTheControlsItUses)
{
    for (const auto product : { kelva::dice::kProductIdFull, kelva::dice::kProductIdMini })
    {
        auto& led = makePanel (product);
        const auto mini = product == kelva::dice::kProductIdMini;
        EXPECT_EQ (led.getModeList().getItem (LedAnimationComponent::rippleIndex)->isVisible(), ! mini);
        for (const auto& row : modeRows)
        {
            SCOPED_TRACE (row);
            // No row of the table has this combination, so a mode that fails to set the controls
            // cannot pass by chance.
            setEnablement ({ false, true, false });
            // The row is clicked from another one: a row that is already on announces nothing.
            led.getModeList().selectItem ((row.position + 1) % LedAnimationComponent::modeCount,
                                          juce::dontSendNotification);
            led.getModeList().getItem (row.position)->setToggleState (true, juce::sendNotification);
            EXPECT_TRUE (stored ("animationMode").isInt());
            EXPECT_EQ ((int) stored ("animationMode"), row.storedMode);
            // The Mini has no Ripple: its stored 4 leaves the controls as they were.
            const auto expected = (mini && row.storedMode == 4) ? Enablement { false, true, false }
                                                                : Enablement { row.mod1, row.mod2, row.waterfall };
            EXPECT_TRUE (enablement() == expected);
        }
    }
}

TEST_F (LedAnimationTest, AStoredModeSelectsItsRowWithoutWritingBack)
{
    auto& led = makePanel (kelva::dice::kProductIdFull);
    auto animation = model.getChildWithName ("animationTree");
    for (const auto& row : modeRows)
    {
        SCOPED_TRACE (row);
        // The mode is written as text, "5" for None, where the panel itself stores an int; the
        // selection has to come out the same for both.
        animation.setProperty ("animationMode", juce::String (row.storedMode), nullptr);
        EXPECT_EQ (led.getModeList().selectedIndex, row.position);
        EXPECT_TRUE (enablement() == (Enablement { row.mod1, row.mod2, row.waterfall }));
    }

    // An unknown mode shows None and leaves the controls alone.
    animation.setProperty ("animationMode", 3, nullptr);
    // The 3 before it enabled the first slider and the waterfall but not the second slider. That
    // pattern must survive the 7, which is why true, false, true is expected below.
    animation.setProperty ("animationMode", 7, nullptr);
    EXPECT_EQ (led.getModeList().selectedIndex, 0);
    EXPECT_TRUE (enablement() == (Enablement { true, false, true }));
    EXPECT_EQ ((int) stored ("animationMode"), 7);
}

TEST_F (LedAnimationTest, SettingsShowRippleOnlyForTheFullSizeModel)
{
    auto& led = makePanel (kelva::dice::kProductIdFull);
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdMini);
    // Gives the panel time to hear of the changed setting before its row is looked at.
    settle (30);
    EXPECT_FALSE (led.getModeList().getItem (LedAnimationComponent::rippleIndex)->isVisible());
    UserSettings::get().setValue (SettingKeys::lastConnectedProdID, kelva::dice::kProductIdFull);
    settle (30);
    EXPECT_EQ (led.getModeList().getNumVisibleItems(), LedAnimationComponent::modeCount);
}

TEST_F (LedAnimationTest, TheGradientSliderWritesANumberAndFollowsTheModel)
{
    auto& led = makePanel (kelva::dice::kProductIdFull);
    led.getMod1Slider().setValue (37.0, juce::sendNotificationSync);
    EXPECT_TRUE (stored ("mod1").isDouble());
    EXPECT_EQ ((double) stored ("mod1"), 37.0);

    auto animation = model.getChildWithName ("animationTree");
    // The int type is the probe here: the slider writes doubles, so if it echoed this change, mod1
    // would turn from int 12 into double 12.0 and the isInt check would fail.
    animation.setProperty ("mod1", 12, nullptr);
    EXPECT_EQ (led.getMod1Slider().getValue(), 12.0);
    EXPECT_TRUE (stored ("mod1").isInt()) << "the model's change is not written back";
    animation.setProperty ("mod2", 64, nullptr);
    EXPECT_EQ (led.getMod2Slider().getValue(), 64.0);
}

TEST_F (LedAnimationTest, TheWaterfallFollowsItsStateTableAndWritesMod3)
{
    auto& led = makePanel (kelva::dice::kProductIdFull);
    auto& waterfall = led.getWaterfall();
    auto& onOff = waterfall.getOnOffSwitch();

    // A direction passed to setDirection and the look it must give: 0 is down, 1 is up, and 2 is
    // off with both arrows out.
    struct DirectionRow
    {
        int set;
        int switchState;
        bool up, down;
    };
    // The 9 stands for any unknown direction. It must look like off and, being the last row, must
    // also read back as 2 after the loop.
    const DirectionRow rows[] = {
        { 0, 1, false, true }, { 1, 1, true, false }, { 2, 0, false, false }, { 9, 0, false, false }
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.set);
        waterfall.setDirection (row.set);
        EXPECT_EQ (onOff.getSwitchState(), row.switchState);
        EXPECT_EQ (waterfall.getUpArrow().getToggleState(), row.up);
        EXPECT_EQ (waterfall.getDownArrow().getToggleState(), row.down);
    }
    EXPECT_EQ (waterfall.getDirection(), 2);

    // Switched on with neither arrow on: the down arrow turns on.
    onOff.setSwitchState (1, false);
    // The switch alone carries no direction, so turning it on falls back to down, which is 0.
    EXPECT_EQ (waterfall.getDirection(), 0);
    EXPECT_TRUE (waterfall.getDownArrow().getToggleState());

    // An arrow clicked while the switch is off turns it on.
    waterfall.setDirection (2);
    // setDirection (2) has just put out both arrows and the switch, so this one click has to bring
    // on the arrow and the switch together.
    mouse->clickCentre (waterfall.getDownArrow());
    settle (30);
    EXPECT_EQ (onOff.getSwitchState(), 1);
    EXPECT_EQ ((int) stored ("mod3"), 0);

    mouse->clickCentre (waterfall.getUpArrow());
    settle (30);
    EXPECT_EQ ((int) stored ("mod3"), 1);

    mouse->clickCentre (onOff);
    // Polled rather than read at once, because the switch's write may come some time after the
    // click.
    EXPECT_TRUE (eventually ([&] { return (int) stored ("mod3") == 2; }));

    // A model change of mod3 to 2, then the switch: the down arrow comes on.
    model.getChildWithName ("animationTree").setProperty ("mod3", 1, nullptr);
    // mod3 is already 2 from the click on the switch, and a ValueTree reports no change for an
    // equal value. The step through 1 makes this a real change and lights the up arrow, which then
    // has to go out.
    model.getChildWithName ("animationTree").setProperty ("mod3", 2, nullptr);
    EXPECT_EQ (onOff.getSwitchState(), 0);
    EXPECT_FALSE (waterfall.getUpArrow().getToggleState());
    mouse->clickCentre (onOff);
    EXPECT_TRUE (eventually ([&] { return (int) stored ("mod3") == 0; }));
    EXPECT_TRUE (waterfall.getDownArrow().getToggleState());
}

TEST_F (LedAnimationTest, TheWaterfallLayoutAndTheArrowsHitTest)
{
    WaterfallSettingsComponent waterfall ("WATERFALL SETTINGS", 22.0f, 4.0f);
    waterfall.setBounds (0, 0, 200, 77);
    // Across, 22 + 67 + 22 + 67 + 22 fills the width of 200. Down, 4 + 40 + 4 + 25 + 4 fills the
    // height of 77, which puts the switch at y 48 with a width of 200 - 44 = 156.
    EXPECT_EQ (waterfall.getUpArrow().getBounds(), juce::Rectangle<int> (22, 4, 67, 40));
    EXPECT_EQ (waterfall.getDownArrow().getBounds(), juce::Rectangle<int> (111, 4, 67, 40));
    EXPECT_EQ (waterfall.getOnOffSwitch().getBounds(), juce::Rectangle<int> (22, 48, 156, 25));

    auto& up = waterfall.getUpArrow();
    // Points are local to the arrow, which is 67 by 40, so x 33 is its middle column. The test
    // follows the drawn shape, not the rectangle.
    EXPECT_TRUE (up.hitTest (33, 30)) << "the shaft";
    EXPECT_TRUE (up.hitTest (33, 6)) << "the tip, within the tolerance";
    EXPECT_FALSE (up.hitTest (8, 8)) << "inside the bounds, beside the arrow";
    EXPECT_FALSE (up.hitTest (10, 32)) << "beside the shaft";
    auto& down = waterfall.getDownArrow();
    EXPECT_TRUE (down.hitTest (33, 33)) << "the down arrow's tip is at the bottom";
    EXPECT_FALSE (down.hitTest (33, 3));
}

TEST_F (LedAnimationTest, DisabledControlsAreCoveredAndTheirLabelsDimmed)
{
    auto& led = makePanel (kelva::dice::kProductIdFull);
    // Position 1 enables the first slider alone, so the second one is the disabled control looked
    // at below.
    led.getModeList().getItem (1)->setToggleState (true, juce::sendNotification);
    const auto image = render (led, juce::Colours::black);
    const auto slider = led.getMod2Slider().getBounds();
    // The cover darkens whatever the slider drew, never to the panel's own colour at full alpha.
    EXPECT_FALSE (image.getPixelAt (slider.getX() + 2, slider.getY() + 2) == juce::Colour (0xffd7d7d7));
    // Looks a label up by name among the panel's direct children. An unknown name gives a
    // transparent default colour, which matches neither expected value, so a renamed label fails
    // the test.
    const auto labelColour = [&led] (const juce::String& name) {
        for (auto* child : led.getChildren())
            if (child->getName() == name)
                return child->findColour (juce::Label::textColourId);
        return juce::Colour();
    };
    EXPECT_EQ (labelColour ("mod1Label"), juce::Colour (0xffd7d7d7));
    // The same grey with alpha 0x7f, 127 of 255, so about half as opaque as the enabled label.
    EXPECT_EQ (labelColour ("mod2Label"), juce::Colour (0x7fd7d7d7));
}
