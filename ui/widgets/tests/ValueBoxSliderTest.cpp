/*
 * Counts how often a slider builds a new value box when look-and-feel changes reach it through its
 * parent page. Each case starts from a fresh, identically set up slider, applies one change, sends
 * the page change twice, and then compares the box with the slider's current values.
 */
#include "testing/ValueBoxes.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/widgets/ValueBoxSlider.h"
#include "WidgetTestSupport.h"

#include <functional>

class ValueBoxSliderTest : public WidgetTest
{};

// A look-and-feel change sent to the slider's page (the framework's tabs send one to the page
// that becomes current) keeps the value box while nothing the box is made from has changed; a
// change of what it is made from makes one new box, from the new values.
TEST_F (ValueBoxSliderTest, KeepsItsBoxThroughAPageLookChangeUnlessItsSourceChanged)
{
    using S = juce::Slider;
    // Declared outside the loop so that it outlives each slider that is switched to it.
    juce::LookAndFeel_V4 otherLook;
    struct Case
    {
        const char* what;
        std::function<void (S&)> change;
        int made;
    };
    const Case cases[] {
        { "nothing", [] (S&) {}, 0 },
        { "the same box style again", [] (S& s) { s.setTextBoxStyle (S::TextBoxBelow, false, 92, 33); }, 0 },
        { "a track colour of its own, the one its look gives",
          [] (S& s) { s.setColour (S::trackColourId, s.findColour (S::trackColourId)); }, 1 },
        { "a new track colour", [] (S& s) { s.setColour (S::trackColourId, juce::Colour (0xffff0000)); }, 1 },
        { "a new look", [&otherLook] (S& s) { s.setLookAndFeel (&otherLook); }, 1 },
        { "a new box size", [] (S& s) { s.setTextBoxStyle (S::TextBoxBelow, false, 60, 33); }, 1 },
        { "a read-only box", [] (S& s) { s.setTextBoxStyle (S::TextBoxBelow, true, 92, 33); }, 1 },
        { "a new style", [] (S& s) { s.setSliderStyle (S::LinearHorizontal); }, 1 },
        { "a new interface scale", [] (S&) { uiScale = 1.5f; }, 1 },
        { "a new tooltip", [] (S& s) { s.setTooltip ("Level"); }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        uiScale = 1.0f;
        juce::Component page;
        ValueBoxSlider slider (S::LinearVertical, S::NoTextBox);
        slider.setLookAndFeel (SettingsFaderLookAndFeel::getInstance());
        // The first and second cases rely on these exact values: setting 92 by 33 again must count
        // as no change.
        slider.setTextBoxStyle (S::TextBoxBelow, false, 92, 33);
        slider.setRange (0.0, 100.0, 1.0);
        slider.setValue (40.0);
        page.addAndMakeVisible (slider);
        page.setSize (92, 300);
        slider.setBounds (page.getLocalBounds());

        ValueBoxCounter counter (slider);
        c.change (slider);
        page.sendLookAndFeelChange();
        // The second send has nothing new to react to, so a box rebuilt on each look change would
        // push the count too high.
        page.sendLookAndFeelChange();
        // The counter stands at 1 when the change made no box, so 1 is taken off.
        EXPECT_EQ (counter.made - 1, c.made);

        auto* box = valueBoxOf (slider);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getText(), "40");
        EXPECT_EQ (box->getTooltip(), slider.getTooltip());
        EXPECT_EQ (box->isEditable(), slider.isTextBoxEditable());
        // The text colour rule belongs to this look, so the case that switches to another look
        // skips it.
        if (&slider.getLookAndFeel() == SettingsFaderLookAndFeel::getInstance())
        {
            // A track colour set on the slider itself wins; otherwise the accent colour is
            // expected.
            const auto value = slider.isColourSpecified (S::trackColourId) ? slider.findColour (S::trackColourId)
                                                                           : LookColours::accent;
            EXPECT_EQ (box->findColour (juce::Label::textColourId), value);
        }
        // Detaches the look while both it and the slider still exist.
        slider.setLookAndFeel (nullptr);
    }
    uiScale = 1.0f;
}
