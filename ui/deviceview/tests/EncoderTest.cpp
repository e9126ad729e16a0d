/*
 * Exercises an Encoder in both directions against the element model under root: a gesture on the
 * knob ends up in one of the element's six bank children, and writes to the model move the knob or
 * recolour its ring. An encoder is built before bank() is used, because its constructor creates
 * the banks that bank() only looks up. selectBank() decides which bank counts as current, and
 * turn() plays the mouse gesture whose result is read back from the model.
 */
#include "ElementTestSupport.h"

#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/DefaultElementColours.h"
#include "ui/deviceview/Encoder.h"

#include <set>
#include <vector>

namespace
{
const auto& encoderEnvironment = programEnvironment<LookTestEnvironment>();

class Encoders : public ElementTest
{
protected:
    // Child names join the element, "preset" and the number, as in reverbEncoderpreset3. A name
    // with no child gives an invalid tree, whose properties read as void and cast to 0.
    juce::ValueTree bank (const juce::String& encoder, int n)
    {
        return element (encoder).getChildWithName (encoder + "preset" + juce::String (n));
    }
    void selectBank (const juce::String& bankName)
    {
        element ("selectedContext").setProperty ("selectedEffectBank", bankName, nullptr);
    }

    // A mouse gesture on the knob: pressed, turned to the position, released.
    void turn (Encoder& encoder, double position, const std::function<void()>& whileHeld = {})
    {
        juce::Component window;
        window.setSize (200, 200);
        window.addAndMakeVisible (encoder);
        encoder.setBounds (0, 0, 162, 162);
        SyntheticMouse mouse (window);
        const juce::Point<int> centre (81, 81);
        mouse.moveTo (encoder, centre);
        mouse.press (encoder, centre);
        // setValue stands in for the drag: it runs between press and release, so the value changes
        // while the button is held, and whileHeld can look at the model before the gesture ends.
        encoder.setValue (position);
        if (whileHeld)
            whileHeld();
        mouse.release (encoder, centre);
        window.removeChildComponent (&encoder);
    }
};
} // namespace

TEST_F (Encoders, GestureWritesTheKnobOfTheSelectedBankAtItsEnd)
{
    selectBank ("effects3");
    Encoder reverb ("reverbEncoder", &root, false);
    // The model still holds 0 while the button is down; 13 arrives with the release, as an int and
    // not as the double the slider works with.
    turn (reverb, 13, [&] { EXPECT_EQ ((int) bank ("reverbEncoder", 3)["REVERB_KNOB_POSITION"], 0); });
    const auto written = bank ("reverbEncoder", 3)["REVERB_KNOB_POSITION"];
    EXPECT_TRUE (written.isInt());
    EXPECT_EQ ((int) written, 13);
    for (const int other : { 1, 2, 4, 5, 6 })
        EXPECT_EQ ((int) bank ("reverbEncoder", other)["REVERB_KNOB_POSITION"], 0) << other;

    Encoder echo ("echoEncoder", &root, false);
    turn (echo, 7);
    EXPECT_EQ ((int) bank ("echoEncoder", 3)["DELAY_KNOB_POSITION"], 7);
    EXPECT_FALSE (bank ("echoEncoder", 3).hasProperty ("ECHO_KNOB_POSITION"));
}

TEST_F (Encoders, CurrentBankFromTheSelection)
{
    Encoder gender ("genderEncoder", &root, true);
    bank ("genderEncoder", 1).setProperty ("GENDER_KNOB_POSITION", "-12", nullptr);
    EXPECT_EQ (gender.getValue(), -12.0); // no selection: bank 1

    selectBank ("EFFECTS2");
    // Neither the switch to bank 2 nor a write to bank 1 moves the knob from -12; the write to
    // bank 2 below does.
    bank ("genderEncoder", 1).setProperty ("GENDER_KNOB_POSITION", "5", nullptr);
    EXPECT_EQ (gender.getValue(), -12.0);
    bank ("genderEncoder", 2).setProperty ("GENDER_KNOB_POSITION", "-7", nullptr);
    EXPECT_EQ (gender.getValue(), -7.0);

    set ("genderEncoder", "value", "3");
    EXPECT_EQ (gender.getValue(), 3.0);
    gender.setValueSilently (9);
    EXPECT_EQ (gender.getValue(), 9.0);
    EXPECT_EQ ((int) bank ("genderEncoder", 2)["GENDER_KNOB_POSITION"], -7);
}

TEST_F (Encoders, HardtuneMovesThePitchKnobInOctaves)
{
    element ("hardtuneEffect");
    Encoder pitch ("pitchEncoder", &root, true);
    struct Case
    {
        bool hardtune;
        int range;
        // With hardtune on this is the complete list of stops; with it off it is a sample of the
        // 49 whole positions from -24 to 24.
        std::vector<double> reachable;
    };
    const Case cases[] {
        { true, 12, { -24, 0, 24 } },
        { true, 24, { -24, -12, 0, 12, 24 } },
        { false, 12, { -24, -23, -1, 0, 1, 13, 24 } },
    };
    for (const auto& c : cases)
    {
        bank ("pitchEncoder", 1).setProperty ("PITCH_RANGE", c.range, nullptr);
        // A ValueTree reports a property only when it changes, so the opposite state goes first to
        // make the second write count. The range is already in place by then.
        set ("hardtuneEffect", "state", ! c.hardtune);
        set ("hardtuneEffect", "state", c.hardtune);
        // Collects where the knob lands for 49 requested positions. With hardtune and range 12
        // they collapse to -24, 0 and 24; range 24 adds -12 and 12. The size check below rules out
        // extra stops.
        std::set<double> taken;
        for (int position = -24; position <= 24; ++position)
        {
            pitch.setValue (position, juce::dontSendNotification);
            taken.insert (pitch.getValue());
        }
        for (const double value : c.reachable)
            EXPECT_EQ (taken.count (value), 1u) << value << " range " << c.range;
        EXPECT_EQ (taken.size(), c.hardtune ? c.reachable.size() : 49u) << " range " << c.range;
    }
}

TEST_F (Encoders, AnimationModesAndRingColours)
{
    Encoder reverb ("reverbEncoder", &root, false);
    EXPECT_EQ (get ("reverbEncoder", "colour0").toString(), "ffff0000");
    EXPECT_EQ (get ("reverbEncoder", "colour1").toString(), "ff008000");
    EXPECT_EQ (get ("reverbEncoder", "colour2").toString(), "0");
    EXPECT_EQ (reverb.getProperties()["colour1"].toString(), "ff008000");

    Encoder pitch ("pitchEncoder", &root, true);
    setAnimationMode (4);
    set ("pitchEncoder", "colour0", "ff102030");
    set ("pitchEncoder", "colour2", "ff405060");
    EXPECT_EQ (pitch.colour0, juce::Colour (0xff102030));
    EXPECT_EQ (pitch.colour2, juce::Colour (0xff405060));

    // Mode 1 replaces the element's colours by ones derived from its default, with colour0 half a
    // hue turn away. Colours written meanwhile stay in the model and show once mode 5 is set.
    setAnimationMode (1);
    const auto pitchDefault = juce::Colour (
        (juce::uint32) DefaultElementColours::lookup ("pitchEncoder").getHexValue32());
    EXPECT_EQ (pitch.colour1, pitchDefault);
    EXPECT_EQ (pitch.colour2, pitchDefault);
    EXPECT_EQ (pitch.colour0, pitchDefault.withRotatedHue (0.5f));
    set ("pitchEncoder", "colour1", "ff999999");
    EXPECT_NE (pitch.colour1, juce::Colour (0xff999999));
    setAnimationMode (5);
    EXPECT_EQ (pitch.colour1, juce::Colour (0xff999999));
    EXPECT_EQ (pitch.colour0, juce::Colour (0xff102030));
}

TEST_F (Encoders, BankTreesOnAnEmptyModel)
{
    Encoder reverb ("reverbEncoder", &root, false);
    Encoder pitch ("pitchEncoder", &root, true);
    Encoder gender ("genderEncoder", &root, true);
    EXPECT_EQ (element ("reverbEncoder").getNumChildren(), 6);
    // Bank 6 is the last one; its style is 5, one less than its number.
    const auto first = bank ("reverbEncoder", 6);
    EXPECT_EQ (first.getPropertyName (0).toString(), "REVERB_KNOB_POSITION");
    EXPECT_EQ (first.getPropertyName (1).toString(), "REVERB_STYLE");
    EXPECT_EQ ((int) first["REVERB_STYLE"], 5);
    EXPECT_EQ (first.getPropertyName (2).toString(), "REVERB_TYPE");
    EXPECT_EQ ((int) first["REVERB_DECAY"], 150);
    EXPECT_EQ (first.getNumProperties(), 14);

    // Pitch ranges repeat every two banks and gender ranges every three, in step with the styles:
    // bank 4 has pitch style 1 with range 24, and gender style 0 with range 12.
    const int pitchRanges[] { 12, 24, 12, 24, 12, 24 }, genderRanges[] { 12, 25, 50, 12, 25, 50 };
    for (int n = 1; n <= 6; ++n)
    {
        const auto p = bank ("pitchEncoder", n);
        EXPECT_EQ (p.getNumProperties(), 3);
        EXPECT_EQ (p.getPropertyName (2).toString(), "PITCH_RANGE");
        EXPECT_EQ ((int) p["PITCH_RANGE"], pitchRanges[n - 1]);
        EXPECT_EQ ((int) p["PITCH_STYLE"], (n - 1) % 2);
        EXPECT_EQ ((int) bank ("genderEncoder", n)["GENDER_RANGE"], genderRanges[n - 1]);
        EXPECT_EQ ((int) bank ("genderEncoder", n)["GENDER_STYLE"], (n - 1) % 3);
    }
    EXPECT_EQ (get ("reverbEncoder", "selected").toString(), "0");
    EXPECT_EQ (element ("reverbEncoder")["active_set"].toString(), "0");
    EXPECT_EQ (element ("reverbEncoder")["colorGroup"].toString(), "encoderGroup");
    EXPECT_EQ (reverb.getMinimum(), 0.0);
    EXPECT_EQ (pitch.getMinimum(), -24.0);
}

TEST_F (Encoders, NewEncoderShowsTheModelAndKeepsItsBanks)
{
    auto stored = element ("reverbEncoder").getOrCreateChildWithName ("reverbEncoderpreset1", nullptr);
    stored.setProperty ("REVERB_KNOB_POSITION", 13, nullptr);
    stored.setProperty ("REVERB_STYLE", 4, nullptr);
    selectBank ("effects1");
    // Recording starts after the test's own writes and before the encoder exists, so a write made
    // by its constructor would be caught.
    PropertyWrites writes (stored);
    Encoder reverb ("reverbEncoder", &root, false);
    settle();
    EXPECT_EQ (reverb.getValue(), 13.0);
    EXPECT_TRUE (writes.names.isEmpty()) << writes.names.joinIntoString (" ");
    EXPECT_EQ (element ("reverbEncoder").getNumChildren(), 6);
    EXPECT_EQ ((int) stored["REVERB_STYLE"], 4);
    // A bank that already exists is taken as it is, without the defaults it lacks; the other five
    // are created with defaults, bank 2 with style 1.
    EXPECT_FALSE (stored.hasProperty ("REVERB_TYPE"));
    EXPECT_EQ ((int) bank ("reverbEncoder", 2)["REVERB_STYLE"], 1);
}
