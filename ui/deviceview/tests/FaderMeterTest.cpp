/*
 * Checks a fader that shows a mixer level from 0 to 255 as a slider from 0 to 100 and up to 15 lit
 * segments. Levels written to the mixer tree move the meter, while a drag changes only the meter
 * until its release writes the level back as text. The element's listIndex chooses which level is
 * followed. The last two tests cover the strips that hold a meter and the mute pictures, which
 * depend on a user setting that outlives a test.
 */
#include "ElementTestSupport.h"

#include "core/SettingKeys.h"
#include "core/UserSettings.h"
#include "testing/ProgramEnvironment.h"
#include "ui/deviceview/FaderMeter.h"
#include "ui/deviceview/FaderStrip.h"
#include "ui/deviceview/FaderStripMini.h"
#include "ui/deviceview/MutePictures.h"
#include "ui/lookandfeel/LookResources.h"

namespace
{
const auto& faderMeterEnvironment = programEnvironment<LookTestEnvironment>();

class FaderMeters : public ElementTest
{
protected:
    juce::ValueTree mixer() { return element ("mixerTree"); }

    // Presses the knob's track where the slider takes the position, then releases it.
    void dragTo (FaderMeter& meter, double position, const std::function<void()>& whileHeld = {})
    {
        juce::Component window;
        window.setSize (100, 300);
        window.addAndMakeVisible (meter);
        meter.setTopLeftPosition (0, 0);
        SyntheticMouse mouse (window);
        // The slider turns the value into a pixel, which is rounded; the check after the press
        // confirms that this pixel maps back to exactly the wanted value.
        const juce::Point<int> at (meter.getWidth() / 2,
                                   juce::roundToInt (meter.getSlider().getPositionOfValue (position)));
        mouse.moveTo (meter, at);
        mouse.press (meter, at);
        ASSERT_EQ (meter.getSlider().getValue(), position);
        if (whileHeld)
            whileHeld();
        mouse.release (meter, at);
        window.removeChildComponent (&meter);
    }
};

// Counts the coalesced repaint requests.
class CountingMeter : public FaderMeter
{
public:
    using FaderMeter::FaderMeter;
    void handleAsyncUpdate() override
    {
        ++repaints;
        FaderMeter::handleAsyncUpdate();
    }
    int repaints = 0;
};
} // namespace

TEST_F (FaderMeters, LevelChangesMoveKnobAndSegments)
{
    FaderMeter meter ("FaderMeter0", &root);
    struct Case
    {
        juce::var level;
        double slider;
        int segments;
    };
    // The rows fit level * 100 / 255 and level * 15 / 255, both rounded: 128 gives 50.2 and 7.53,
    // so 50 and 8 segments; 17 gives 6.7 and 1.0, so 7 and 1. Levels may be text or numbers.
    const Case cases[] { { "255", 100, 15 }, { "0", 0, 0 }, { "128", 50, 8 }, { 17, 7, 1 }, { "64", 25, 4 } };
    for (const auto& c : cases)
    {
        mixer().setProperty ("micLevel", c.level, nullptr);
        EXPECT_EQ (meter.getSlider().getValue(), c.slider) << c.level.toString();
        EXPECT_EQ (meter.getLitSegmentCount(), c.segments) << c.level.toString();
    }
    // Another channel's level is not this fader's.
    mixer().setProperty ("chatLevel", "0", nullptr);
    EXPECT_EQ (meter.getLitSegmentCount(), 4);
}

TEST_F (FaderMeters, ListIndexChoosesTheLevelAndCountsItsOwnWay)
{
    mixer().setProperty ("musicLevel", 17, nullptr);
    FaderMeter meter ("FaderMeter0", &root);
    set ("FaderMeter0", "listIndex", "2");
    EXPECT_EQ (meter.getSlider().getValue(), 7.0);
    EXPECT_EQ (meter.getLitSegmentCount(), 2); // integer part of 1.0 plus one
    // The detour over 18 makes 17 a change again, so the meter takes it as a level change and
    // rounds 1.0 to 1 segment, where the new list index gave 2.
    mixer().setProperty ("musicLevel", 18, nullptr);
    mixer().setProperty ("musicLevel", 17, nullptr);
    EXPECT_EQ (meter.getLitSegmentCount(), 1); // rounded
    mixer().removeProperty ("musicLevel", nullptr);
    // Going to index 0 and back makes the meter choose its source afresh, now with no level
    // stored.
    set ("FaderMeter0", "listIndex", "0");
    set ("FaderMeter0", "listIndex", "2");
    EXPECT_EQ (meter.getLitSegmentCount(), 15); // a missing level is full scale
}

TEST_F (FaderMeters, DragEndWritesTheLevelOnce)
{
    struct Case
    {
        double position;
        const char* written;
    };
    // A position is written as position * 255 / 100, rounded and kept as text: 63 gives 160.65 and
    // so 161, 1 gives 2.55 and so 3.
    const Case cases[] { { 63, "161" }, { 1, "3" }, { 0, "0" }, { 50, "128" }, { 100, "255" } };
    for (const auto& c : cases)
    {
        mixer().setProperty ("micLevel", "77", nullptr);
        FaderMeter meter ("FaderMeter0", &root);
        dragTo (meter, c.position, [&] {
            EXPECT_EQ (mixer()["micLevel"].toString(), "77") << "written while dragging";
            // While held, a position above 0 lights one segment more than the integer part of
            // position * 0.15, capped at 15: 63 gives 9.45 and so 10, while 100 reaches the cap.
            // Position 0 lights none.
            EXPECT_EQ (meter.getLitSegmentCount(),
                       c.position == 0 ? 0 : juce::jmin ((int) (c.position * 0.15f), 14) + 1);
        });
        EXPECT_EQ (mixer()["micLevel"].toString(), c.written) << c.position;
    }
}

TEST_F (FaderMeters, ListIndexOutsideTheSourcesFollowsNothing)
{
    for (const auto* index : { "11", "-1" })
    {
        FaderMeter meter ("FaderMeter1", &root);
        set ("FaderMeter1", "listIndex", index);
        PropertyWrites writes (mixer());
        // This write is the test's own and the only one the recorder may hold; the drag must add
        // nothing.
        mixer().setProperty ("micLevel", "0", nullptr);
        dragTo (meter, 40);
        EXPECT_EQ (writes.names, juce::StringArray ("mixerTree.micLevel")) << index;
        // Without the removal the next round would write an equal value, which a ValueTree does
        // not report, and the recorder would stay empty.
        mixer().removeProperty ("micLevel", nullptr);
    }
}

TEST_F (FaderMeters, RainbowRetroUsesTheDefaultColours)
{
    FaderMeter meter ("FaderMeter0", &root);
    set ("FaderMeter0", "colour1", "ff112233");
    EXPECT_EQ (meter.getLitColour(), juce::Colour (0xff112233));

    setAnimationMode (0);
    const juce::Colour lit (0xffd3ff00);
    EXPECT_EQ (meter.getLitColour(), lit);
    EXPECT_EQ (meter.getUnlitColour(), lit.withRotatedHue (0.5f));
    // The new colour0 is kept in the model but not shown while mode 0 or 2 runs; mode 4 brings it
    // out.
    set ("FaderMeter0", "colour0", "ff445566");
    EXPECT_EQ (meter.getUnlitColour(), lit.withRotatedHue (0.5f));

    setAnimationMode (2);
    EXPECT_EQ (meter.getUnlitColour(), juce::Colour (0xff00a2ff));

    setAnimationMode (4);
    EXPECT_EQ (meter.getLitColour(), juce::Colour (0xff112233));
    EXPECT_EQ (meter.getUnlitColour(), juce::Colour (0xff445566));
    EXPECT_EQ (meter.getProperties()["colour0"].toString(), "ff445566");
}

TEST_F (FaderMeters, SegmentsArePainted)
{
    mixer().setProperty ("micLevel", "128", nullptr);
    FaderMeter meter ("FaderMeter0", &root);
    meter.getSlider().setVisible (false);
    set ("FaderMeter0", "colour0", "ff0000ff");
    set ("FaderMeter0", "colour1", "ffff0000");
    const auto image = render (meter);
    // Segments are counted from the bottom, 13 pixels apart: segment 0 is at y 217, segment 14 at
    // 35. Level 128 lights the lower eight, so index 7 is red and index 8 is blue.
    for (int i = 0; i < 15; ++i)
    {
        const auto colour = i < 8 ? juce::Colours::red : juce::Colours::blue;
        EXPECT_PIXEL (image, 6, 217 - 13 * i + 3, colour);
        EXPECT_PIXEL (image, meter.getWidth() - 7, 217 - 13 * i + 3, colour);
    }
}

TEST_F (FaderMeters, BurstsOfLevelChangesPaintOnce)
{
    CountingMeter meter ("FaderMeter0", &root);
    // Delivers what the constructor left pending, so that the count below starts with the loop.
    settle();
    meter.repaints = 0;
    // The texts differ from one another, so each write is a real change; no messages are delivered
    // in between, and the pending updates merge into one.
    for (int i = 0; i < 100; ++i)
        mixer().setProperty ("micLevel", juce::String (i), nullptr);
    settle();
    EXPECT_EQ (meter.repaints, 1);
}

TEST_F (FaderMeters, NewMeterShowsTheLevelTheModelHolds)
{
    mixer().setProperty ("micLevel", "255", nullptr);
    set ("FaderMeter0", "listIndex", "0");
    PropertyWrites writes (mixer());
    FaderMeter meter ("FaderMeter0", &root);
    settle();
    EXPECT_EQ (meter.getSlider().getValue(), 100.0);
    EXPECT_EQ (meter.getLitSegmentCount(), 15);
    EXPECT_TRUE (writes.names.isEmpty()) << writes.names.joinIntoString (" ");
}

TEST_F (FaderMeters, StripsAndTheirParts)
{
    FaderStrip strip ("FaderStrip0", nullptr, &root, "scribble1", "FaderMeter0", "mute1");
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 68, 391));
    EXPECT_EQ (strip.getScribbleStrip().getBounds(), juce::Rectangle<int> (2, 0, 64, 39));
    EXPECT_EQ (strip.getScribbleStrip().getName(), "scribble1");
    EXPECT_EQ (strip.getScribbleStrip().getProperties()["type"].toString(), "scribble");
    EXPECT_EQ (strip.getMeter().getBounds(), juce::Rectangle<int> (2, 58, 64, 258));
    EXPECT_EQ (strip.getMeter().getProperties()["fn"].toString(), "slider");
    EXPECT_EQ (strip.getMuteButton().getBounds(), juce::Rectangle<int> (0, 350, 68, 41));
    EXPECT_EQ (strip.getMuteButton().getProperties()["type"].toString(), "mixermute");
    EXPECT_TRUE (strip.getMuteButton().getClickingTogglesState());

    FaderStripMini mini ("FaderStrip1", nullptr, &root, "FaderMeter1", "mute2");
    EXPECT_EQ (mini.getMeter().getBounds(), juce::Rectangle<int> (2, 0, 64, 258));
    EXPECT_EQ (mini.getMuteButton().getBounds(), juce::Rectangle<int> (0, 284, 69, 43));
    EXPECT_TRUE (mini.getMuteButton().getClickingTogglesState());

    // The shell registers the real strips.
    FaderStrip::registerScribbleStripMaker ([] (juce::Component*, const juce::String& name, juce::ValueTree*) {
        return std::make_unique<juce::Label> (name, "strip");
    });
    FaderStrip registered ("FaderStrip2", nullptr, &root, "scribble3", "FaderMeter2", "mute3");
    EXPECT_NE (dynamic_cast<juce::Label*> (&registered.getScribbleStrip()), nullptr);
    // The maker is shared by all strips, so it is cleared again; strips built later in this
    // program would otherwise get labels.
    FaderStrip::registerScribbleStripMaker ({});
}

TEST_F (FaderMeters, MutePicturesFollowTheSkin)
{
    struct Case
    {
        const char* skin;
        const char* full;
        const char* mini;
    };
    // The skin is matched without regard to letter case. The black skin and an empty setting use
    // one picture for both sizes.
    const Case cases[] {
        { "WHITE", "mute_button_white_png", "mute_button_mini_white_png" },
        { "white", "mute_button_white_png", "mute_button_mini_white_png" },
        { "black", "mute_button_png", "mute_button_png" },
        { "", "mute_button_png", "mute_button_png" },
    };
    for (const auto& c : cases)
    {
        UserSettings::get().setValue (SettingKeys::RavixColor, c.skin);
        // The == of juce::Image compares the shared pixel data and not the pixels, so both calls
        // must hand out the same picture.
        EXPECT_EQ (MutePictures::base (false), LookResources::image (c.full)) << c.skin;
        EXPECT_EQ (MutePictures::base (true), LookResources::image (c.mini)) << c.skin;
    }
    // The setting outlives the test, so it is removed for the ones that run later.
    UserSettings::get().removeValue (SettingKeys::RavixColor);
    EXPECT_TRUE (MutePictures::glow().isValid());
    EXPECT_TRUE (MutePictures::glow().hasAlphaChannel());
}
