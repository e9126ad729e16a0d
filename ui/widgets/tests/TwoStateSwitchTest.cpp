#include "ui/widgets/TwoStateSwitch.h"
#include "WidgetTestSupport.h"

namespace
{
struct ClickRecorder : juce::Button::Listener
{
    explicit ClickRecorder (TwoStateSwitch& s) : target (s) { target.addListener (this); }
    ~ClickRecorder() override { target.removeListener (this); }
    void buttonClicked (juce::Button*) override { states.add (target.getSwitchState()); }

    TwoStateSwitch& target;
    juce::Array<int> states;
};
} // namespace

class TwoStateSwitchTest : public WidgetTest
{
protected:
    // Runs the desktop animator tick by tick and records where the knob (or the
    // proxy standing in for it while it slides) is seen.
    static juce::Array<int> slideUntilResting (TwoStateSwitch& sw)
    {
        juce::Array<int> positions;
        auto& animator = juce::Desktop::getInstance().getAnimator();
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;

        // Looked at once at least: on a slow machine the slide may be over before the first look.
        do
        {
            settle (10);

            for (auto* child : sw.getChildren())
                if (child != &sw.getIndicator() && child->isVisible()
                    && child->getWidth() == sw.getIndicator().getWidth())
                    positions.addIfNotAlreadyThere (child->getX());
        } while (animator.isAnimating (&sw.getIndicator()) && juce::Time::getMillisecondCounter() < deadline);

        settle (30); // the animator's last change message
        return positions;
    }
};

TEST_F (TwoStateSwitchTest, KnobPlacesAndTrack)
{
    const auto track = TwoStateSwitch::trackArea (100, 40, 2);
    EXPECT_EQ (track, juce::Rectangle<int> (2, 2, 96, 36));
    EXPECT_EQ (TwoStateSwitch::knobPlace (1, track, 2), juce::Rectangle<int> (2, 2, 48, 36));
    EXPECT_EQ (TwoStateSwitch::knobPlace (0, track, 2), juce::Rectangle<int> (50, 2, 48, 36));

    const auto narrow = TwoStateSwitch::trackArea (3, 40, 2);
    EXPECT_TRUE (narrow.isEmpty());
    EXPECT_EQ (TwoStateSwitch::knobPlace (0, narrow, 2).getWidth(), 0);

    TwoStateSwitch sw ("switch");
    sw.setSize (100, 40);
    EXPECT_EQ (sw.getSwitchState(), 1);
    EXPECT_EQ (sw.getIndicator().getBounds(), juce::Rectangle<int> (2, 2, 48, 36));
    EXPECT_EQ (sw.getIndicator().getText(), "ON");
}

TEST_F (TwoStateSwitchTest, ClickSlidesTheKnobThenCaptionAndColourFollow)
{
    juce::Component window;
    window.setSize (200, 100);
    TwoStateSwitch sw ("switch");
    sw.setBounds (10, 10, 100, 40);
    sw.setStateColour (juce::Colour (0xffaa0000));
    window.addAndMakeVisible (sw);
    ClickRecorder recorder (sw);
    SyntheticMouse mouse (window);

    mouse.clickCentre (sw);
    EXPECT_EQ (recorder.states, juce::Array<int> ({ 0 }));
    EXPECT_EQ (sw.getIndicator().getText(), "ON"); // changes when the slide ends

    const auto seen = slideUntilResting (sw);
    ASSERT_FALSE (seen.isEmpty());
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_GT (seen[i], seen[i - 1]); // moving right, step by step
    EXPECT_EQ (sw.getIndicator().getBounds(), juce::Rectangle<int> (50, 2, 48, 36));
    EXPECT_NEAR (sw.getIndicator().getAlpha(), 0.75f, 0.01f);
    EXPECT_EQ (sw.getIndicator().getText(), "OFF");
    EXPECT_EQ (sw.getIndicator().getFillColour(), juce::Colour (0xffaa0000));

    // Two quick clicks: the second starts from wherever the knob is.
    mouse.clickCentre (sw);
    settle (40);
    mouse.clickCentre (sw);
    slideUntilResting (sw);
    EXPECT_EQ (sw.getSwitchState(), 0);
    EXPECT_EQ (sw.getIndicator().getBounds(), juce::Rectangle<int> (50, 2, 48, 36));
    EXPECT_EQ (sw.getIndicator().getText(), "OFF");
}

// A layout while the knob slides (a new interface scale as the profile sets the state) leaves the
// knob where the new size puts it, not where the slide was headed before.
TEST_F (TwoStateSwitchTest, ALayoutDuringASlideEndsTheKnobInItsNewPlace)
{
    juce::Component window;
    window.setSize (300, 100);
    TwoStateSwitch sw ("switch");
    sw.setBounds (10, 10, 100, 40);
    window.addAndMakeVisible (sw);

    sw.setSwitchState (0, true);
    settle (20);
    sw.setBounds (10, 10, 160, 64);
    slideUntilResting (sw);
    const auto track = TwoStateSwitch::trackArea (160, 64, 2);
    EXPECT_EQ (sw.getIndicator().getBounds(), TwoStateSwitch::knobPlace (0, track, 2));
}

TEST_F (TwoStateSwitchTest, SetStateShowsTheCaptionAtOnceAndSideLabelsHideIt)
{
    juce::Component window;
    window.setSize (200, 100);
    TwoStateSwitch sw ("switch");
    sw.setBounds (0, 0, 100, 40);
    window.addAndMakeVisible (sw);
    ClickRecorder recorder (sw);

    sw.setSwitchState (0, true);
    EXPECT_EQ (sw.getIndicator().getText(), "OFF");
    slideUntilResting (sw);
    EXPECT_EQ (sw.getIndicator().getX(), 50);
    EXPECT_NEAR (sw.getIndicator().getAlpha(), 0.75f, 0.01f);
    EXPECT_TRUE (recorder.states.isEmpty());

    sw.setSwitchState (7, false);
    EXPECT_EQ (sw.getSwitchState(), 0);

    // Without animation the knob waits for the next layout.
    sw.setSwitchState (1, false);
    EXPECT_EQ (sw.getIndicator().getX(), 50);
    sw.setBounds (0, 0, 100, 41);
    EXPECT_EQ (sw.getIndicator().getX(), 2);

    sw.setSideLabels ("A", "B");
    EXPECT_FALSE (sw.getIndicator().isCaptionShown());
    EXPECT_EQ (sw.getLeftCaption().getBounds(), juce::Rectangle<int> (15, 10, 20, 20));
    EXPECT_EQ (sw.getRightCaption().getBounds(), juce::Rectangle<int> (65, 10, 20, 20));
    bool takesClicks = true, childrenTakeClicks = true;
    sw.getLeftCaption().getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);
}

TEST_F (TwoStateSwitchTest, DisabledSwitchIsHalfOpaqueAndIgnoresClicks)
{
    juce::Component window;
    window.setSize (200, 100);
    TwoStateSwitch sw ("switch");
    sw.setBounds (0, 0, 100, 40);
    window.addAndMakeVisible (sw);
    ClickRecorder recorder (sw);
    SyntheticMouse mouse (window);

    sw.setEnabled (false);
    EXPECT_NEAR (sw.getAlpha(), 0.5f, 0.01f);
    mouse.clickCentre (sw);
    EXPECT_EQ (sw.getSwitchState(), 1);
    EXPECT_TRUE (recorder.states.isEmpty());

    sw.setEnabled (true);
    const auto image = render (sw);
    EXPECT_EQ (pixelAt (image, 99, 20), 0u); // outside the track: the border margin
    EXPECT_EQ (pixelAt (image, 52, 2), 0xff282828u); // track outline
    EXPECT_EQ (pixelAt (image, 25, 20), 0xff59b1b6u); // the knob's fill on the left half
}
