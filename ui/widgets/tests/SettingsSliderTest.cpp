/*
 * Checks a titled settings slider: its layout, the slider type behind each kind, its listeners and
 * how often its value box is built. A kind number selects a factory from a table shared by the
 * whole program, and a kind without a factory gets a plain vertical slider. The first layout
 * matters, because until then the value box is read-only and not yet at its final size. Tests that
 * register a factory therefore also remove it, and they set a size before they check the layout.
 */
#include "testing/ValueBoxes.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/widgets/SettingsSlider.h"
#include "WidgetTestSupport.h"

#include <optional>

namespace
{
struct CountingListener : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

// Stands in for a page's value slider type.
struct MarkedSlider : juce::Slider
{};
} // namespace

class SettingsSliderTest : public WidgetTest
{};

TEST_F (SettingsSliderTest, LayoutAtTwoScales)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        // Set before the slider is built, because its measures depend on the scale.
        uiScale = scale;
        SettingsSlider slider ("unused", "Threshold", -60.0, 0.0, 1.0, SettingsSlider::plain, " dB");
        slider.setSize (80, 300);

        // The title is 33 high at scale 1 and 66 at scale 2, and the value box has the same
        // height. The slider gets the rest, 267 or 234 of the 300.
        const auto title = juce::roundToInt (33 * scale);
        EXPECT_EQ (slider.getTitleLabel().getBounds(), juce::Rectangle<int> (0, 0, 80, title));
        EXPECT_EQ (slider.getSlider().getBounds(), juce::Rectangle<int> (0, title, 80, 300 - title));
        EXPECT_EQ (slider.getSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_EQ (slider.getSlider().getTextBoxWidth(), 80);
        EXPECT_EQ (slider.getSlider().getTextBoxHeight(), title);
        EXPECT_EQ (slider.getTitleLabel().getText(), "Threshold");
        EXPECT_EQ (slider.getTitleLabel().getName(), "sliderTitle");
    }
}

TEST_F (SettingsSliderTest, KindsPickRegisteredSlidersAndOnlyTheWaveFormBoxIsReadOnly)
{
    // The factory stays registered until it is removed, so without the call to
    // unregisterSliderKind below later tests would get this slider type as well.
    SettingsSlider::registerSliderKind (SettingsSlider::ratio, [] { return std::make_unique<MarkedSlider>(); });

    SettingsSlider unknown ("n", "t", 0.0, 10.0, 0.5, 12, "");
    // An unknown kind keeps its number although it falls back to the plain slider, so getKind does
    // not prove that a factory was found.
    EXPECT_EQ (unknown.getKind(), 12);
    EXPECT_EQ (unknown.getSlider().getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (dynamic_cast<MarkedSlider*> (&unknown.getSlider()), nullptr);

    SettingsSlider ratio ("n", "t", 1.0, 10.0, 1.0, SettingsSlider::ratio, ":1");
    EXPECT_NE (dynamic_cast<MarkedSlider*> (&ratio.getSlider()), nullptr);
    // The factory only makes the slider; style, suffix, range and look are applied afterwards by
    // SettingsSlider, whatever type came back.
    EXPECT_EQ (ratio.getSlider().getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (ratio.getSlider().getTextValueSuffix(), ":1");
    EXPECT_EQ (ratio.getSlider().getMaximum(), 10.0);
    EXPECT_EQ (ratio.getSlider().getInterval(), 1.0);
    EXPECT_EQ (&ratio.getSlider().getLookAndFeel(), SettingsFaderLookAndFeel::getInstance());
    SettingsSlider::unregisterSliderKind (SettingsSlider::ratio);

    SettingsSlider waveForm ("n", "t", 0.0, 4.0, 1.0, SettingsSlider::waveForm, "");
    EXPECT_FALSE (ratio.getSlider().isTextBoxEditable()); // read-only before the first layout
    EXPECT_FALSE (waveForm.getSlider().isTextBoxEditable());

    // The first size triggers the layout, which makes the ratio box editable and leaves the wave
    // form box read-only.
    ratio.setSize (80, 200);
    waveForm.setSize (80, 200);
    EXPECT_TRUE (ratio.getSlider().isTextBoxEditable());
    EXPECT_FALSE (waveForm.getSlider().isTextBoxEditable());
}

TEST_F (SettingsSliderTest, ListenerOnceAndNoMouseWheel)
{
    SettingsSlider slider ("n", "t", 0.0, 100.0, 1.0, SettingsSlider::plain, "");
    slider.setSize (80, 300);
    CountingListener listener;
    slider.addListener (&listener);
    slider.addListener (&listener);
    // A null listener is ignored and a second registration has no effect, so one change of value
    // gives one call.
    slider.addListener (nullptr);

    // Notifies before it returns, so the count can be read without running the message loop.
    slider.getSlider().setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (listener.changes, 1);

    EXPECT_FALSE (slider.getSlider().isScrollWheelEnabled());
    slider.setParameterName ("MIC_GATE_THRESOLD");
    EXPECT_EQ (slider.getParameterName(), "MIC_GATE_THRESOLD");
    // The listener is destroyed before the slider, so it has to be taken off first.
    slider.getSlider().removeListener (&listener);
}

// A value box costs a label and its font and colours: one for the box shown until the first
// layout and one at the layout's size, none for setting the look, for laying out again at the
// same size or for destruction.
TEST_F (SettingsSliderTest, ValueBoxMadeOnceBeforeAndOnceAtTheFirstLayout)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<juce::Slider>()> make; // null: the plain kind's own slider
        // In the first two cases counting begins inside the factory, so it also covers what the
        // SettingsSlider constructor does to the slider. The plain slider can only be reached once
        // that constructor is done, and its expected count is one lower.
        int made; // counted from the slider's birth
    };
    const Case cases[] {
        { "a page's value slider, made with the framework's defaults", [] { return std::make_unique<juce::Slider>(); },
          3 },
        { "a vertical slider made with its box below",
          [] { return std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow); }, 3 },
        { "the plain kind (counted from the end of construction)", nullptr, 2 },
    };
    constexpr int testKind = 31;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Lives outside the inner block, so the count is read after the slider is gone and would
        // include a box made during destruction. It starts empty because the factory may have to
        // fill it.
        std::optional<ValueBoxCounter> counter;
        if (c.make)
            SettingsSlider::registerSliderKind (testKind, [&] {
                auto made = c.make();
                counter.emplace (*made);
                return made;
            });
        {
            SettingsSlider slider ("n", "t", 0.0, 100.0, 1.0, c.make ? testKind : SettingsSlider::plain, " %");
            // Still empty only in the plain case, where no factory ran.
            if (! counter)
                counter.emplace (slider.getSlider());
            slider.setBounds (0, 0, 92, 300);
            // Changes the height alone, and the next call only moves the slider. Neither alters
            // the size of the value box, so neither may build a new one.
            slider.setBounds (0, 0, 92, 280);
            slider.setBounds (10, 0, 92, 280);
            EXPECT_EQ (slider.getSlider().getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_EQ (&slider.getSlider().getLookAndFeel(), SettingsFaderLookAndFeel::getInstance());
        }
        EXPECT_EQ (counter->made, c.made);
        // The factory refers to this pass's case and counter, so it must not stay registered after
        // the pass. In the plain case there is nothing to remove.
        SettingsSlider::unregisterSliderKind (testKind);
    }
}
