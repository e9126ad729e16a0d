/*
 * Checks how a glowing button ties its look and state to the element of the same name under root.
 * Construction writes defaults and creates child trees where none exist; later property writes set
 * the on and off colours and the state, and presses write the state back. The glow is drawn
 * through masks cut from a picture at an alpha threshold, which depends on whether the colours
 * changed after the picture was given. An animation mode can replace the element's colours while
 * it runs.
 */
#include "ElementTestSupport.h"

#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/DefaultElementColours.h"
#include "ui/deviceview/GlowButton.h"
#include "ui/deviceview/LogoGlowButton.h"

namespace
{
const auto& glowButtonEnvironment = programEnvironment<LookTestEnvironment>();

// Colours are compared as eight hex digits, padded on the left so that a zero alpha stays visible:
// 0x00ff0000 reads 00ff0000, not ff0000.
std::string argbOf (juce::Colour colour)
{
    return juce::String::toHexString ((int) colour.getARGB()).paddedLeft ('0', 8).toStdString();
}

// A glow picture whose columns have the given alphas, one pixel each.
juce::Image glowColumns (std::initializer_list<int> alphas)
{
    juce::Image glow (juce::Image::ARGB, (int) alphas.size(), 1, true);
    int x = 0;
    for (const int alpha : alphas)
        glow.setPixelAt (x++, 0, juce::Colours::white.withAlpha ((juce::uint8) alpha));
    return glow;
}

class GlowButtons : public ElementTest
{};
} // namespace

TEST_F (GlowButtons, ConstructionWritesTheElementDefaultsInOrder)
{
    // Listening at root also catches changes in the elements below it, and starting before the
    // constructor records its writes in order.
    PropertyWrites writes (root);
    GlowButton mute (nullptr, "mute2", &root);
    EXPECT_EQ (writes.names.joinIntoString (" "),
               "mute2.mute2selected mute2.mute2state mute2.mute2offStyle mute2.mute2colour0 mute2.colorGroup "
               "mute2.mute2Function mute2.mute2velocity mute2.mute2colour1");
    EXPECT_EQ (get ("mute2", "Function").toString(), "All");
    EXPECT_TRUE (get ("mute2", "velocity").isInt());
    EXPECT_EQ ((int) get ("mute2", "velocity"), 127);
    EXPECT_EQ (get ("mute2", "colour0").toString(), "ffffffff");
    EXPECT_EQ (get ("mute2", "colour1").toString(), "0");
    EXPECT_EQ (element ("mute2")["colorGroup"].toString(), "muteGroup");
    EXPECT_EQ (mute.getOnColour(), juce::Colours::white);
    EXPECT_EQ (mute.getOffColour(), juce::Colours::white);

    struct Case
    {
        const char* name;
        // Empty text also matches an element without the property, since a void value converts to
        // an empty text.
        const char* colourGroup;
        juce::StringArray children;
    };
    const Case cases[] {
        { "sampleTopLeft", "samplesGroup", { "sampleStackA", "sampleStackB", "sampleStackC" } },
        { "sampleClear", "samplesGroup", { "sampleStackA", "sampleStackB", "sampleStackC" } },
        { "effects3", "effectsGroup", {} },
        { "muteChat", "", {} },
        { "robotEffect",
          "",
          { "robotEffectpreset1", "robotEffectpreset2", "robotEffectpreset3", "robotEffectpreset4",
            "robotEffectpreset5", "robotEffectpreset6" } },
    };
    for (const auto& c : cases)
    {
        GlowButton button (nullptr, c.name, &root);
        juce::StringArray children;
        for (const auto& child : element (c.name))
            children.add (child.getType().toString());
        EXPECT_EQ (children, c.children) << c.name;
        EXPECT_EQ (element (c.name)["colorGroup"].toString(), c.colourGroup) << c.name;
        EXPECT_EQ (element (c.name).hasProperty (juce::String (c.name) + "Function"), false) << c.name;
    }
}

TEST_F (GlowButtons, EffectButtonsMakeSixStyledPresetTrees)
{
    GlowButton robot (nullptr, "robotEffect", &root);
    GlowButton megaphone (nullptr, "megaphoneEffect", &root);
    GlowButton hardtune (nullptr, "hardtuneEffect", &root);
    // Robot styles start over after bank 3, while megaphone styles run on: bank 4 has robot style
    // 0 and megaphone style 3.
    const int robotStyles[] { 0, 1, 2, 0, 1, 2 };
    for (int bank = 1; bank <= 6; ++bank)
    {
        const auto preset = element ("robotEffect").getChildWithName ("robotEffectpreset" + juce::String (bank));
        EXPECT_EQ (preset.getPropertyName (0).toString(), "robotEffectstate");
        EXPECT_EQ ((bool) preset["robotEffectstate"], false);
        EXPECT_EQ (preset.getPropertyName (1).toString(), "ROBOT_STYLE");
        EXPECT_EQ ((int) preset["ROBOT_STYLE"], robotStyles[bank - 1]);
        EXPECT_EQ ((int) element ("megaphoneEffect")
                       .getChildWithName ("megaphoneEffectpreset" + juce::String (bank))["MEGAPHONE_STYLE"],
                   bank - 1);
    }
    EXPECT_EQ ((int) element ("robotEffect").getChildWithName ("robotEffectpreset3")["ROBOT_VOCODER_HIGH_FREQ"], 240);
    EXPECT_EQ ((int) element ("megaphoneEffect").getChildWithName ("megaphoneEffectpreset6")["TRANS_DIST_TYPE"], 13);
    EXPECT_EQ ((int) element ("hardtuneEffect").getChildWithName ("hardtuneEffectpreset5")["HARDTUNE_RATE"], 99);
    EXPECT_EQ (element ("hardtuneEffect")["HARDTUNE_SOURCE"].toString(), "ALL");
}

TEST_F (GlowButtons, ChildrenAProfileFilledAreKept)
{
    element ("sampleTopLeft").getOrCreateChildWithName ("sampleStackB", nullptr).setProperty ("file", "a.wav", nullptr);
    // A ValueTree is a handle to shared data, so preset still shows what the button's constructor
    // makes of this bank.
    auto preset = element ("robotEffect").getOrCreateChildWithName ("robotEffectpreset2", nullptr);
    preset.setProperty ("ROBOT_STYLE", 0, nullptr);
    preset.setProperty ("robotEffectstate", true, nullptr);
    set ("mute2", "Function", "Chat");

    GlowButton pad (nullptr, "sampleTopLeft", &root);
    GlowButton robot (nullptr, "robotEffect", &root);
    GlowButton mute (nullptr, "mute2", &root);

    EXPECT_EQ (element ("sampleTopLeft").getNumChildren(), 3);
    EXPECT_EQ (element ("sampleTopLeft").getChildWithName ("sampleStackB")["file"].toString(), "a.wav");
    EXPECT_EQ (element ("robotEffect").getNumChildren(), 6);
    // Bank 2 would get style 1 by default, so 0 proves that the stored value was kept. Defaults
    // the bank lacks are not added either, while the absent bank 3 is created with style 2.
    EXPECT_EQ ((int) preset["ROBOT_STYLE"], 0);
    EXPECT_EQ ((bool) preset["robotEffectstate"], true);
    EXPECT_FALSE (preset.hasProperty ("ROBOT_DRY_MIX"));
    EXPECT_EQ ((int) element ("robotEffect").getChildWithName ("robotEffectpreset3")["ROBOT_STYLE"], 2);
    // The mute function is the Part's reset at every construction.
    EXPECT_EQ (get ("mute2", "Function").toString(), "All");
}

TEST_F (GlowButtons, ColoursFollowTheModel)
{
    struct Case
    {
        const char *offStyle, *colour0, *colour1, *state;
        juce::uint32 on, off;
    };
    // Dimming takes a channel from ff to 9f and leaves alpha alone. DIMMED dims colour0, COLOUR2
    // takes colour1 as it is, DIMMEDCOLOUR2 dims colour1, and OFF gives a transparent off colour.
    // In state Empty, colour1 replaces colour0 in both results. Six digits carry no alpha, so
    // ff0000 stays fully transparent.
    const Case cases[] {
        { "DIMMED", "ffff0000", "0", "0", 0xffff0000, 0xff9f0000 },
        { "COLOUR2", "ffff0000", "ff00ff00", "0", 0xffff0000, 0xff00ff00 },
        { "DIMMEDCOLOUR2", "ffff0000", "ff00ff00", "0", 0xffff0000, 0xff009f00 },
        { "DIMMED", "ffff0000", "ff0000ff", "Empty", 0xff0000ff, 0xff00009f },
        { "dimmed", "ff00ff00", "0", "0", 0xff00ff00, 0xff009f00 },
        { "DIMMED", "ff0000", "0", "0", 0x00ff0000, 0x009f0000 },
        { "OFF", "ffff0000", "ff00ff00", "0", 0xffff0000, 0 },
    };
    for (const auto& c : cases)
    {
        GlowButton pad (nullptr, "sampleTopRight", &root);
        // All four properties are written in each round, so that a row does not rest on what the
        // one before left in the model.
        set ("sampleTopRight", "state", c.state);
        set ("sampleTopRight", "colour1", c.colour1);
        set ("sampleTopRight", "offStyle", c.offStyle);
        set ("sampleTopRight", "colour0", c.colour0);
        SCOPED_TRACE (std::string (c.offStyle) + " " + c.colour0 + " " + c.colour1 + " " + c.state);
        EXPECT_EQ (argbOf (pad.getOnColour()), argbOf (juce::Colour (c.on)));
        EXPECT_EQ (argbOf (pad.getOffColour()), argbOf (juce::Colour (c.off)));
    }
}

TEST_F (GlowButtons, GlowMaskThresholdsInTheRenderedButton)
{
    GlowButton mute (nullptr, "mute1", &root);
    // The same colour for on and off makes the result independent of the button's state. It is set
    // before the picture because a colour change afterwards would raise the threshold.
    mute.setColours (juce::Colours::red, juce::Colours::red);
    // The first masks cut at half of 255, which is 127.5: alpha 127 stays dark and 128 is lit.
    mute.setImages ({}, glowColumns ({ 127, 128, 152, 153 }));
    mute.setSize (4, 1);
    const juce::Colour lit[] { juce::Colours::transparentBlack, juce::Colours::red, juce::Colours::red,
                               juce::Colours::red };
    auto image = render (mute);
    for (int x = 0; x < 4; ++x)
        EXPECT_PIXEL (image, x, 0, lit[x]);

    // A colour change rebuilds the masks at 0.6: alpha 152 goes dark, 153 stays lit.
    set ("mute1", "colour0", "ff00ff00");
    image = render (mute);
    EXPECT_PIXEL (image, 1, 0, juce::Colours::transparentBlack);
    EXPECT_PIXEL (image, 2, 0, juce::Colours::transparentBlack);
    // 0.6 * 255 is 153, so only the last column is left, drawn in the off colour: green dimmed
    // from ff to 9f.
    EXPECT_PIXEL (image, 3, 0, juce::Colour (0xff009f00));

    // A picture without alpha leaves the masks; an empty one clears them.
    mute.setGlowMask (0.5f, juce::Image (juce::Image::RGB, 4, 1, true));
    EXPECT_PIXEL (render (mute), 3, 0, juce::Colour (0xff009f00));
    mute.setGlowMask (0.5f, {});
    EXPECT_PIXEL (render (mute), 3, 0, juce::Colours::transparentBlack);
}

TEST_F (GlowButtons, PicturesTakenAtTheFirstPaintDrawLikeGivenOnes)
{
    GlowButton given (nullptr, "mute1", &root), taken (nullptr, "mute2", &root);
    given.setImages ({}, glowColumns ({ 127, 128, 152, 153 }));
    int decoded = 0;
    taken.setImages (GlowButton::PictureSource(), [&decoded] {
        ++decoded;
        return glowColumns ({ 127, 128, 152, 153 });
    });
    // A colour change before the first paint rebuilds at 0.6 all the same.
    for (auto* button : { &given, &taken })
    {
        button->setSize (4, 1);
        button->setColours (juce::Colours::red, juce::Colours::red);
    }
    // Neither the size nor the colours asked for the picture; the first paint does, and the second
    // paint below reuses it.
    EXPECT_EQ (decoded, 0);
    const auto expected = render (given), image = render (taken);
    render (taken);
    EXPECT_EQ (decoded, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ (image.getPixelAt (x, 0), expected.getPixelAt (x, 0)) << x;
    // Alpha 152 would be lit at 0.5, so a dark column shows that the earlier colour change counted
    // for the late picture too.
    EXPECT_PIXEL (image, 2, 0, juce::Colours::transparentBlack);
    EXPECT_PIXEL (image, 3, 0, juce::Colours::red);
}

TEST_F (GlowButtons, OffStyleOffIsDarkWhenOff)
{
    GlowButton mute (nullptr, "mute1", &root);
    mute.setClickingTogglesState (true);
    mute.setImages ({}, glowColumns ({ 255 }));
    mute.setSize (1, 1);
    set ("mute1", "colour1", "ff00ff00");
    set ("mute1", "colour0", "ffff0000");
    set ("mute1", "offStyle", "OFF");
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colours::transparentBlack);
    set ("mute1", "state", true);
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colours::red);

    // Also when a rainbow mode ends.
    setAnimationMode (0);
    // Leaving the rainbow works out the colours again from the element, so the OFF style must hold
    // on this path as well.
    setAnimationMode (3);
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colours::red);
    set ("mute1", "state", false);
    EXPECT_PIXEL (render (mute), 0, 0, juce::Colours::transparentBlack);
}

TEST_F (GlowButtons, RainbowModes)
{
    struct Case
    {
        const char* name;
        const char* state;
        int mode;
        juce::uint32 on, off;
    };
    // Modes 0, 1 and 2 put their own colours in place of the green; modes 3, 4 and 5 show the
    // element's, with its dimmed off colour. An Empty pad in mode 2 has a transparent off colour.
    const Case cases[] {
        { "mute1", "0", 0, 0xff00ffff, 0xffff0000 }, { "mute1", "0", 2, 0xffffffff, 0xffff0000 },
        { "mute1", "0", 1, 0xffffffff, 0xffff0000 }, { "sampleTopLeft", "Empty", 2, 0xffffffff, 0 },
        { "mute1", "0", 3, 0xff00ff00, 0xff009f00 }, { "mute1", "0", 4, 0xff00ff00, 0xff009f00 },
        { "mute1", "0", 5, 0xff00ff00, 0xff009f00 },
    };
    for (const auto& c : cases)
    {
        // Starting from mode 3 lets the button be built and given its own colours first, so that
        // the later switch is what the row tests.
        setAnimationMode (3);
        GlowButton button (nullptr, c.name, &root);
        set (c.name, "colour0", "ff00ff00");
        set (c.name, "state", c.state);
        setAnimationMode (c.mode);
        SCOPED_TRACE (std::string (c.name) + " mode " + std::to_string (c.mode));
        EXPECT_EQ (argbOf (button.getOnColour()), argbOf (juce::Colour (c.on)));
        EXPECT_EQ (argbOf (button.getOffColour()), argbOf (juce::Colour (c.off)));
    }

    // While a rainbow runs the element's colours wait; "dimmed" is no style when it ends.
    GlowButton mute (nullptr, "mute3", &root);
    setAnimationMode (0);
    set ("mute3", "colour0", "ff0000ff");
    EXPECT_EQ (argbOf (mute.getOffColour()), argbOf (juce::Colour (0xffff4b00)));
    // The lower-case text gives a dimmed colour when it is written outside a rainbow, as in
    // ColoursFollowTheModel, but not when the style is read at the end of one.
    set ("mute3", "offStyle", "dimmed");
    setAnimationMode (3);
    EXPECT_EQ (argbOf (mute.getOnColour()), "ff0000ff");
    EXPECT_EQ (argbOf (mute.getOffColour()), "00000000");
}

TEST_F (GlowButtons, StateTexts)
{
    GlowButton pad (nullptr, "sampleBottomLeft", &root);
    struct Case
    {
        juce::var state;
        bool down;
    };
    // The rows fit reading a leading integer and comparing it with 1: " 1x" gives 1, "2" gives 2,
    // and words or empty text give 0. A true value has the text 1.
    const Case cases[] { { "1", true },   { "2", false }, { "Playing", false }, { "Empty", false },
                         { " 1x", true }, { "", false },  { true, true } };
    for (const auto& c : cases)
    {
        // Back to 0 first, so that the button is up and the next write is a change.
        set ("sampleBottomLeft", "state", "0");
        set ("sampleBottomLeft", "state", c.state);
        EXPECT_EQ (pad.isDown(), c.down) << c.state.toString();
    }

    GlowButton mute (nullptr, "mute4", &root);
    mute.setClickingTogglesState (true);
    set ("mute4", "state", "1");
    EXPECT_TRUE (mute.getToggleState());
    EXPECT_EQ (get ("mute4", "state").toString(), "1"); // taken silently, not written back
}

TEST_F (GlowButtons, PressesWriteTheState)
{
    // Declared before the buttons and so destroyed after them; each button leaves the window in
    // its own destructor.
    juce::Component window;
    window.setSize (200, 100);
    GlowButton mute (nullptr, "mute1", &root);
    GlowButton pad (nullptr, "sampleTopLeft", &root);
    mute.setClickingTogglesState (true);
    window.addAndMakeVisible (mute);
    window.addAndMakeVisible (pad);
    mute.setBounds (0, 0, 60, 24);
    pad.setBounds (100, 0, 60, 24);
    SyntheticMouse mouse (window);
    const juce::Point<int> centre (30, 12);

    mouse.moveTo (mute, centre);
    mouse.press (mute, centre);
    EXPECT_EQ (get ("mute1", "state"), juce::var (true)); // at mouse-down
    mouse.release (mute, centre);
    EXPECT_EQ (get ("mute1", "state"), juce::var (true));
    mouse.click (mute, centre);
    EXPECT_EQ (get ("mute1", "state"), juce::var (false));

    set ("sampleTopLeft", "state", "Empty");
    mouse.moveTo (pad, centre);
    // Moving onto the pad is enough to replace the text Empty by false. As the pad does not
    // toggle, it then holds true only while pressed.
    EXPECT_EQ (get ("sampleTopLeft", "state"), juce::var (false));
    mouse.press (pad, centre);
    EXPECT_EQ (get ("sampleTopLeft", "state"), juce::var (true));
    mouse.release (pad, centre);
    EXPECT_EQ (get ("sampleTopLeft", "state"), juce::var (false));
}

TEST_F (GlowButtons, LogoStartsCyan)
{
    LogoGlowButton logo (nullptr, "logoX", &root);
    EXPECT_EQ (argbOf (logo.getOnColour()), "ff00ffff");
    // Cyan dimmed from ff to 9f in green and blue. The undimmed colour is stored both in the model
    // and in the component's own properties.
    EXPECT_EQ (argbOf (logo.getOffColour()), "ff009f9f");
    EXPECT_EQ (logo.getProperties()["colour0"].toString(), "ff00ffff");
    EXPECT_EQ (get ("logoX", "colour0").toString(), "ff00ffff");
    EXPECT_EQ (logo.getWidth(), 60);
}
