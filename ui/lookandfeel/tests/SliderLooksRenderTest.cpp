/*
 * Checks the sliders, faders and encoders by drawing them and sampling pixels at positions worked
 * out from the slider itself. SliderFixture sets up a plain slider with a given look and calls the
 * look's drawing method directly, so the value box does not cover the picture. The fader and
 * encoder tests render the real components instead. In the encoder tests onRing() turns an angle
 * into a pixel, and the expected colours are matched loosely because shading lies over the ring.
 */
#include "LookTestSupport.h"

#include "ui/lookandfeel/EQBassFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQBassSliderLookAndFeel.h"
#include "ui/lookandfeel/EQMidSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleFineTuneSliderLookAndFeel.h"
#include "ui/lookandfeel/EQTrebleSliderLookAndFeel.h"
#include "ui/lookandfeel/EncoderLookAndFeel.h"
#include "ui/lookandfeel/FaderLookAndFeel.h"
#include "ui/lookandfeel/LookColours.h"
#include "ui/lookandfeel/SettingsFaderLookAndFeel.h"
#include "ui/lookandfeel/SubmixSliderLookAndFeel_V1.h"

#include "ui/deviceview/Encoder.h"
#include "ui/deviceview/FaderMeter.h"
#include "core/SettingKeys.h"

namespace
{
// A settings-style slider of the given look, style and text box below.
struct SliderFixture
{
    // The range is set before the value, which would otherwise be clipped to the old range. The
    // bounds come last, so the layout is computed with the style, the text box and the look
    // already in place.
    SliderFixture (juce::LookAndFeel* look, juce::Slider::SliderStyle style, int w, int h, int textBoxHeight = 20,
                   juce::Slider::TextEntryBoxPosition box = juce::Slider::TextBoxBelow)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (box, false, w, textBoxHeight);
        slider.setRange (0.0, 100.0, 1.0);
        slider.setValue (50.0, juce::dontSendNotification);
        // The slider's own background is made transparent, so any field colour found in an image
        // was painted by the look.
        slider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
        slider.setLookAndFeel (look);
        slider.setBounds (0, 0, w, h);
    }

    // The look is detached before the slider member is destroyed.
    ~SliderFixture() { slider.setLookAndFeel (nullptr); }

    // Asks the look anew at each call, so the answer follows the scale that is active at that
    // moment.
    juce::Slider::SliderLayout layout() { return slider.getLookAndFeel().getSliderLayout (slider); }

    float position() { return (float) slider.getPositionOfValue (slider.getValue()); }

    // The slider's own drawing, without the value box on top.
    juce::Image paint()
    {
        const auto area = layout().sliderBounds;
        return draw (slider.getWidth(), slider.getHeight(), [&] (juce::Graphics& g) {
            // The two zeros are the positions of a minimum and a maximum thumb, which sliders with
            // a single value do not have.
            slider.getLookAndFeel().drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                                      position(), 0.0f, 0.0f, slider.getSliderStyle(), slider);
        });
    }

    juce::Slider slider;
};
} // namespace

TEST (SettingsFader, LayoutThumbAndValueBoxFollowTheScale)
{
    struct Case
    {
        float scale;
        int radius, inset, fontHeight;
    };
    // The inset is the thumb radius plus 1, so 17 and 25. The font height 19 × 1.5 = 28.5 becomes
    // the whole number 28.
    for (const auto& c : { Case { 1.0f, 16, 17, 19 }, Case { 1.5f, 24, 25, 28 } })
    {
        // The scale has to be set before the fixture is built, because the slider computes its
        // layout as it gets its bounds.
        ScopedUiScale scaled (c.scale);
        SliderFixture fixture (SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearVertical, 60, 300);

        EXPECT_EQ (fixture.slider.getLookAndFeel().getSliderThumbRadius (fixture.slider), c.radius);
        // The inset is taken off at both ends and the value box once: 300 - 20 - 34 leaves 246 at
        // normal scale, 300 - 20 - 50 leaves 230 at 1.5.
        EXPECT_EQ (fixture.layout().sliderBounds, juce::Rectangle<int> (0, c.inset, 60, 300 - 20 - 2 * c.inset));

        // The look hands over a new label, which the caller has to delete.
        std::unique_ptr<juce::Label> box (fixture.slider.getLookAndFeel().createSliderTextBox (fixture.slider));
        EXPECT_FLOAT_EQ (box->getFont().getHeight(), (float) c.fontHeight);
        EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
        EXPECT_EQ (box->findColour (juce::Label::textColourId), LookColours::accent);
    }
}

TEST (SettingsFader, VerticalTrackCoverThumbAndFields)
{
    SliderFixture fixture (SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearVertical, 60, 300);
    const auto image = fixture.paint();
    // The value is the middle of the range, so the thumb is at 17 + 246 / 2 = 140. The samples at
    // 30 above and below it, rows 110 and 170, are clear of the thumb and inside the track.
    const int pos = (int) fixture.position();

    // The strip lies behind the value box, in the lowest 20 of the 300 rows.
    EXPECT_PIXEL (image, 2, 290, LookColours::titleBar); // value strip
    EXPECT_PIXEL (image, 2, 100, LookColours::panel); // slider field
    EXPECT_PIXEL (image, 30, pos, LookColours::accent); // thumb
    EXPECT_PIXEL (image, 37, pos, LookColours::accent); // 17 across: x 22 … 38
    EXPECT_PIXEL (image, 40, pos, LookColours::panel);
    EXPECT_PIXEL (image, 30, pos + 30, LookColours::accent); // track below the thumb
    EXPECT_PIXEL (image, 30, pos - 30, LookColours::darkField); // cover above it

    // A track colour recolours track and value text; the thumb follows the thumb colour only.
    fixture.slider.setColour (juce::Slider::trackColourId, juce::Colours::orange);
    fixture.slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);
    const auto coloured = fixture.paint();
    EXPECT_PIXEL (coloured, 30, pos + 30, juce::Colours::orange);
    EXPECT_PIXEL (coloured, 30, pos, juce::Colours::red);
    std::unique_ptr<juce::Label> box (fixture.slider.getLookAndFeel().createSliderTextBox (fixture.slider));
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colours::orange);
}

TEST (SettingsFader, NoValueBoxNoStrip)
{
    SliderFixture fixture (SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearVertical, 60, 300, 20,
                           juce::Slider::NoTextBox);
    const auto image = fixture.paint();
    // Without a value box the field runs to the bottom, so even row 298 has the panel colour and
    // not that of the strip.
    EXPECT_PIXEL (image, 2, 298, LookColours::panel);
}

TEST (SettingsFader, ThumbGrowsWithTheScale)
{
    for (auto [scale, diameter] : { std::pair { 1.0f, 17 }, std::pair { 1.5f, 25 } })
    {
        ScopedUiScale scaled (scale);
        SliderFixture fixture (SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearVertical, 60, 300);
        const auto image = fixture.paint();
        const int pos = (int) fixture.position();
        // For the diameter 25 the thumb runs from 30 - 12 = 18 to 42. Columns 19 and 41 must be
        // inside it, columns 16 and 44 outside.
        const int left = 30 - diameter / 2;
        EXPECT_PIXEL (image, left + 1, pos, LookColours::accent) << scale;
        EXPECT_PIXEL (image, left + diameter - 2, pos, LookColours::accent) << scale;
        EXPECT_PIXEL (image, left - 2, pos, LookColours::panel) << scale;
        EXPECT_PIXEL (image, left + diameter + 1, pos, LookColours::panel) << scale;
    }
}

TEST (SettingsFader, HorizontalGrooveAndFill)
{
    SliderFixture fixture (SettingsFaderLookAndFeel::getInstance(), juce::Slider::LinearHorizontal, 300, 40, 0,
                           juce::Slider::NoTextBox);
    const auto image = fixture.paint();
    const int pos = (int) fixture.position();
    EXPECT_PIXEL (image, pos - 40, 20, LookColours::accent);
    EXPECT_PIXEL (image, pos + 40, 20, LookColours::darkField);
    EXPECT_PIXEL (image, pos + 40, 18, LookColours::darkField);
    // The horizontal style has no field around the groove. The groove is centred on row 20 and
    // covers row 18, but row 16 stays transparent.
    EXPECT_EQ (pixel (image, pos + 40, 16).getAlpha(), 0);
    EXPECT_PIXEL (image, pos, 20, LookColours::accent);
}

TEST (Equaliser, FamilyShades)
{
    struct Case
    {
        juce::LookAndFeel* look;
        juce::Colour strip, field, cover;
    };
    // The colours are the strip behind the value, the field around the track and the cover above
    // the thumb. The fine-tune treble look shares the shades of the plain treble one, and for bass
    // the cover matches the strip.
    const Case cases[] = {
        { EQBassSliderLookAndFeel::getInstance(), juce::Colour (0xff353937), juce::Colour (0xff252927),
          juce::Colour (0xff353937) },
        { EQMidSliderLookAndFeel::getInstance(), juce::Colour (0xff3b413f), juce::Colour (0xff353937),
          juce::Colour (0xff252927) },
        { EQTrebleSliderLookAndFeel::getInstance(), juce::Colour (0xff535c59), juce::Colour (0xff3b413f),
          juce::Colour (0xff252927) },
        { EQTrebleFineTuneSliderLookAndFeel::getInstance(), juce::Colour (0xff535c59), juce::Colour (0xff3b413f),
          juce::Colour (0xff252927) },
    };

    for (const auto& c : cases)
    {
        SliderFixture fixture (c.look, juce::Slider::LinearVertical, 60, 300);
        // Orange shows which looks take their track from the slider's colour and which keep the
        // accent.
        fixture.slider.setColour (juce::Slider::trackColourId, juce::Colours::orange);
        const auto image = fixture.paint();
        const int pos = (int) fixture.position();
        // Of the four looks here the bass one alone follows the track colour. The thumb stays in
        // the accent for all of them.
        const bool followsTrack = c.look == EQBassSliderLookAndFeel::getInstance();

        EXPECT_PIXEL (image, 2, 290, c.strip);
        EXPECT_PIXEL (image, 2, 100, c.field);
        EXPECT_PIXEL (image, 30, pos - 30, c.cover);
        EXPECT_PIXEL (image, 30, pos + 30, followsTrack ? juce::Colours::orange : LookColours::accent);
        EXPECT_PIXEL (image, 30, pos, LookColours::accent);
    }
}

TEST (Equaliser, PlainLooksDrawEveryStyleVerticallyFineTuneLooksDrawHorizontal)
{
    // A plain look given a horizontal slider still draws the vertical cover centred on its width.
    SliderFixture plain (EQMidSliderLookAndFeel::getInstance(), juce::Slider::LinearHorizontal, 300, 60, 0,
                         juce::Slider::NoTextBox);
    const auto plainImage = plain.paint();
    // The width is 300, so the vertical cover is found at x = 150, and x = 10 shows the field.
    EXPECT_PIXEL (plainImage, 150, 30, juce::Colour (0xff252927));
    EXPECT_PIXEL (plainImage, 10, 30, juce::Colour (0xff353937));

    // The fine-tune look's horizontal thumb is r − 1 = 15 across; its vertical one 17.
    SliderFixture fine (EQBassFineTuneSliderLookAndFeel::getInstance(), juce::Slider::LinearHorizontal, 300, 40, 0,
                        juce::Slider::NoTextBox);
    const auto fineImage = fine.paint();
    const int pos = (int) fine.position();
    // A thumb 15 across reaches 7 pixels to either side of row 20, so row 14 is inside it and row
    // 11 outside.
    EXPECT_PIXEL (fineImage, pos, 20 - 6, LookColours::accent);
    EXPECT_PIXEL (fineImage, pos, 20 - 9, juce::Colour (0xff252927)); // the field around it
    EXPECT_PIXEL (fineImage, pos + 40, 20, juce::Colour (0xff353937)); // groove in the cover shade

    std::unique_ptr<juce::Label> horizontalBox (fine.slider.getLookAndFeel().createSliderTextBox (fine.slider));
    // The value text is light beside a horizontal slider and in the accent colour under a vertical
    // one.
    EXPECT_EQ (horizontalBox->findColour (juce::Label::textColourId), LookColours::lightText);

    SliderFixture fineVertical (EQBassFineTuneSliderLookAndFeel::getInstance(), juce::Slider::LinearVertical, 60, 300);
    std::unique_ptr<juce::Label> verticalBox (
        fineVertical.slider.getLookAndFeel().createSliderTextBox (fineVertical.slider));
    EXPECT_EQ (verticalBox->findColour (juce::Label::textColourId), LookColours::accent);
    // While a value is being typed the text is light, although the label shows it in the accent.
    EXPECT_EQ (verticalBox->findColour (juce::TextEditor::textColourId), LookColours::lightText);
}

TEST (SubmixSlider, ThumbRestsOnTheValueAndAreaStopsAboveTheBox)
{
    SliderFixture below (SubmixSliderLookAndFeel_V1::getInstance(), juce::Slider::LinearVertical, 60, 300, 20);
    // The area ends 11 above the 20 pixel value box, at 269, while 17 are kept free at the top.
    // The gap below can be smaller because the thumb sits above its value.
    EXPECT_EQ (below.layout().sliderBounds.getBottom(), 300 - 20 - 11);
    EXPECT_EQ (below.layout().sliderBounds.getY(), 17);
    EXPECT_EQ (below.layout().textBoxBounds.getBottom(), 300);

    SliderFixture above (SubmixSliderLookAndFeel_V1::getInstance(), juce::Slider::LinearVertical, 60, 300, 20,
                         juce::Slider::TextBoxAbove);
    // With the box on top the area starts at 20 + 17 = 37 and keeps 17 free at both ends, so 246
    // remain.
    EXPECT_EQ (above.layout().sliderBounds, juce::Rectangle<int> (0, 37, 60, 300 - 20 - 34));

    below.slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);
    const auto image = below.paint();
    const int pos = (int) below.position();
    // The thumb stands on the value and does not straddle it: 8 above the position is thumb, 3
    // below it is not.
    EXPECT_PIXEL (image, 30, pos - 8, juce::Colours::red);
    EXPECT_FALSE (closeTo (pixel (image, 30, pos + 3), juce::Colours::red, 30));

    SliderFixture horizontal (SubmixSliderLookAndFeel_V1::getInstance(), juce::Slider::LinearHorizontal, 300, 40, 0,
                              juce::Slider::NoTextBox);
    horizontal.slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);
    // The thumb colour applies to the vertical style. The horizontal thumb keeps the accent even
    // with red set.
    EXPECT_PIXEL (horizontal.paint(), (int) horizontal.position(), 20, LookColours::accent);
}

TEST (Fader, VerticalFaderDrawsNoTrack)
{
    // The meter is given a pointer to the model, so the model is declared first and outlives it.
    juce::ValueTree model ("model");
    FaderMeter meter ("FaderMeter0", &model);
    auto& fader = meter.getSlider();
    fader.setRange (0.0, 1.0);
    fader.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    fader.setBounds (0, 0, 62, 300);
    EXPECT_EQ (fader.getLookAndFeel().getSliderThumbRadius (fader), 37);

    // The top of the range puts the cap at the upper end, far from the row sampled for a track.
    fader.setValue (1.0, juce::dontSendNotification);
    const auto image = render (fader);
    // Far from the cap nothing is painted: no track.
    EXPECT_EQ (pixel (image, 31, 250).getAlpha(), 0);

    // The cap picture fills a 35 × 70 box whose top is 35 above the value.
    const int pos = (int) fader.getPositionOfValue (1.0);
    // Whole-number halves give x = 31 - 17 = 14, so the cap covers columns 14 to 48. The samples
    // beside it are at 12 and 51.
    const juce::Rectangle<int> cap (62 / 2 - 35 / 2, pos - 35, 35, 70);
    EXPECT_GT (pixel (image, cap.getCentreX(), cap.getCentreY()).getAlpha(), 200);
    EXPECT_EQ (pixel (image, cap.getX() - 2, cap.getCentreY()).getAlpha(), 0);
    EXPECT_EQ (pixel (image, cap.getRight() + 2, cap.getCentreY()).getAlpha(), 0);

    auto* look = FaderLookAndFeel::getInstance();
    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    horizontal.setLookAndFeel (look);
    horizontal.setBounds (0, 0, 200, 40);
    EXPECT_EQ (look->getSliderThumbRadius (horizontal), 9);
    const auto sphere = render (horizontal);
    const int thumb = (int) horizontal.getPositionOfValue (horizontal.getValue());
    EXPECT_GT (pixel (sphere, thumb, 20).getAlpha(), 200);
    // The sphere is smaller than its radius of 9 suggests, as the row 9 above the centre is still
    // transparent.
    EXPECT_EQ (pixel (sphere, thumb, 20 - 9).getAlpha(), 0);
    horizontal.setLookAndFeel (nullptr);
}

namespace
{
// Turns an angle, measured clockwise from twelve o'clock, into a pixel of the 162 × 162 encoder,
// whose centre is 81. The cosine is subtracted because y grows downwards. At radius 67.15, three
// o'clock gives (148, 81).
juce::Point<int> onRing (float angle, float radius)
{
    return { juce::roundToInt (81.0f + radius * std::sin (angle)),
             juce::roundToInt (81.0f - radius * std::cos (angle)) };
}

juce::Image renderEncoder (Encoder& encoder, double value)
{
    encoder.setValue (value, juce::dontSendNotification);
    return render (encoder);
}

void setRingColours (Encoder& encoder, juce::Colour colour0, juce::Colour colour1, juce::Colour colour2)
{
    encoder.setEncoderColour (0, colour0.getARGB(), false);
    encoder.setEncoderColour (1, colour1.getARGB(), false);
    encoder.setEncoderColour (2, colour2.getARGB(), false);
}

// Mostly the given colour, allowing for the translucent shading on top.
bool nearly (juce::Colour actual, juce::Colour expected)
{
    return closeTo (actual, expected, 60);
}
} // namespace

TEST (Encoder, UnipolarArcsAndMarker)
{
    juce::ValueTree model ("model");
    Encoder reverb ("reverbEncoder", &model, false);
    reverb.setBounds (0, 0, 162, 162);
    // Red and green are far apart, so the two arcs cannot be confused under the shading. The third
    // colour is given with alpha 0.
    setRingColours (reverb, juce::Colours::red, juce::Colour (0xff00ff00), juce::Colour (0x000000ff));
    // 79 is the half width 81 less a margin of 2, and 0.85 of it, 67.15, lies on the coloured
    // ring.
    const float ring = 0.85f * 79.0f;
    // The angles count on past a full turn: the arc starts at 1.2π in the lower left, so three
    // o'clock is 2.5π and not 0.5π.
    const float threeOClock = 2.5f * juce::MathConstants<float>::pi;

    const auto atZero = renderEncoder (reverb, 0.0);
    // The same point is sampled at both ends of the range. It is red ahead of the value and green
    // once the value has passed it.
    auto p = onRing (threeOClock, ring);
    EXPECT_TRUE (nearly (pixel (atZero, p.x, p.y), juce::Colours::red)) << hex (pixel (atZero, p.x, p.y));
    p = onRing (1.2f * juce::MathConstants<float>::pi + 0.2f, ring);
    EXPECT_TRUE (nearly (pixel (atZero, p.x, p.y), juce::Colours::white)) << hex (pixel (atZero, p.x, p.y));

    const auto atTop = renderEncoder (reverb, 24.0);
    p = onRing (threeOClock, ring);
    EXPECT_TRUE (nearly (pixel (atTop, p.x, p.y), juce::Colour (0xff00ff00))) << hex (pixel (atTop, p.x, p.y));

    const auto middle = renderEncoder (reverb, 12.0);
    // 6.126106 is 1.95π, π / 20 before the top. Adding 0.2 puts the sample inside the marker, as
    // with the 1.2π start above, and just past the top at 6.283.
    p = onRing (6.126106f + 0.2f, ring);
    EXPECT_TRUE (nearly (pixel (middle, p.x, p.y), juce::Colours::white)) << hex (pixel (middle, p.x, p.y));
}

TEST (Encoder, CentredArcsAndKnobDisc)
{
    juce::ValueTree model ("model");
    Encoder pitch ("pitchEncoder", &model, true);
    pitch.setBounds (0, 0, 162, 162);
    setRingColours (pitch, juce::Colours::red, juce::Colour (0xff00ff00), juce::Colour (0x000000ff));
    const float ring = 0.85f * 79.0f;
    const float twoPi = juce::MathConstants<float>::twoPi;

    // Value 0: the marker at the top, nothing at three o'clock but the shading.
    const auto centre = renderEncoder (pitch, 0.0);
    auto p = onRing (twoPi + 0.1f, ring);
    EXPECT_TRUE (nearly (pixel (centre, p.x, p.y), juce::Colours::white)) << hex (pixel (centre, p.x, p.y));
    p = onRing (twoPi + 1.57f, ring);
    // A low alpha shows that no arc reaches this far when the value is at its centre. The
    // translucent shading accounts for what remains.
    EXPECT_LT (pixel (centre, p.x, p.y).getAlpha(), 80);

    // Value 3: colour0 from the centre to the first detent on the right, the marker ending there.
    const auto right = renderEncoder (pitch, 3.0);
    p = onRing (6.6f, ring);
    EXPECT_TRUE (nearly (pixel (right, p.x, p.y), juce::Colours::white)) << hex (pixel (right, p.x, p.y));
    // 6.25 is slightly left of the top at 6.283, so the red must begin just before the centre
    // line.
    p = onRing (6.25f, ring);
    EXPECT_TRUE (nearly (pixel (right, p.x, p.y), juce::Colours::red)) << hex (pixel (right, p.x, p.y));

    // The knob disc between the shading rings: colour2 at 0xb3, grey when disabled.
    const auto disc = onRing (twoPi + 1.57f, 45.5f);
    // The colour was set with alpha 0, yet its blue appears at alpha 0xb3, so the look takes the
    // hue from the setting and the opacity from its own drawing.
    EXPECT_TRUE (closeTo (pixel (centre, disc.x, disc.y), juce::Colour (0xb30000ff), 6))
        << hex (pixel (centre, disc.x, disc.y));
    pitch.setEnabled (false);
    // The value is still 3 from above. The sample lies inside the ring at radius 45.5, so the
    // position of the marker does not affect it.
    const auto disabled = render (pitch);
    EXPECT_TRUE (closeTo (pixel (disabled, disc.x, disc.y), juce::Colour (0x80808080), 6))
        << hex (pixel (disabled, disc.x, disc.y));
}

TEST (Encoder, WhiteSkinMarker)
{
    juce::ValueTree model ("model");
    Encoder echo ("echoEncoder", &model, false);
    echo.setBounds (0, 0, 162, 162);
    // The same spot as the marker at value 0 in the unipolar test, where it is white without this
    // setting.
    const auto p = onRing (1.2f * juce::MathConstants<float>::pi + 0.2f, 0.85f * 79.0f);

    // Stored after the encoder was made, so the test also shows that a change of skin takes effect
    // on an existing encoder.
    UserSettings::get().setValue (SettingKeys::RavixColor, "WHITE");
    const auto white = renderEncoder (echo, 0.0);
    EXPECT_TRUE (nearly (pixel (white, p.x, p.y), juce::Colour (0xff555555))) << hex (pixel (white, p.x, p.y));
    // Removed so that encoders drawn later get the default marker again.
    UserSettings::get().removeValue (SettingKeys::RavixColor);
}
