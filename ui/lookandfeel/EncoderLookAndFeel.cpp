/*
 * Paints a rotary slider in layers from the back: value arcs, knob disc, ring picture, rotated
 * knob picture, then three translucent gradients. The arcs come from EncoderGeometry at snapped
 * angles, while the knob picture turns by the unsnapped angle, so it moves smoothly between
 * detents. Colours and the centred flag come from the slider's EncoderLookState, pictures and
 * shades from the colour setting read on each draw.
 */
#include "EncoderLookAndFeel.h"

#include "EncoderLookState.h"
#include "LookResources.h"

EncoderLookAndFeel::EncoderLookAndFeel()
    : positionToAngle (EncoderGeometry::makePositionToAngle()), positionToStep (EncoderGeometry::makePositionToStep())
{}

void EncoderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A cross-cast: the state is a separate base of the encoder object, so a plain slider yields
    // null and nothing is drawn.
    const auto* state = dynamic_cast<const EncoderLookState*> (&slider);
    if (state == nullptr)
        return;

    const auto skin = EncoderGeometry::skinFor (settings.getValue (SettingKeys::RavixColor));
    auto knob = LookResources::image (skin.knobPicture);
    if (knob.isValid() && width > 0 && height > 0)
        knob = knob.rescaled (width, height, juce::Graphics::mediumResamplingQuality);

    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    const float radius = (float) EncoderGeometry::ringRadius (width, height);
    const juce::Rectangle<float> ring (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    const bool highlighted = enabled && slider.isMouseOverOrDragging();

    const auto& table = state->isCentred ? positionToAngle : positionToStep;
    for (const auto& arc : EncoderGeometry::valueArcs (state->isCentred, table, sliderPos, rotaryStartAngle,
                                                       rotaryEndAngle, state->colour0, state->colour1, skin.marker))
    {
        juce::Path segment;
        // The hole takes 0.7 of the radius and the disc below 0.6: a 60 by 60 encoder has a ring
        // radius of 28, a hole of 19.6 and a disc of 16.8.
        segment.addPieSegment (ring, arc.from, arc.to, 0.7f);
        g.setColour (arc.colour);
        g.fillPath (segment);
    }

    g.setColour (EncoderGeometry::knobDiscColour (state->colour2, enabled, highlighted));
    const float discRadius = 0.6f * radius;
    g.fillEllipse (cx - discRadius, cy - discRadius, 2.0f * discRadius, 2.0f * discRadius);

    // Images are drawn with the opacity of the current colour. The marker is opaque in both skins,
    // so this keeps the disc's 0xb3 alpha from fading the two pictures.
    g.setColour (skin.marker);
    const auto ringPicture = LookResources::image (skin.ringPicture);
    if (ringPicture.isValid())
        g.drawImageWithin (ringPicture, 0, 0, width, height, juce::RectanglePlacement::centred, false);

    if (knob.isValid())
        g.drawImageTransformed (
            knob, juce::AffineTransform::rotation (EncoderGeometry::knobRotation (state->isCentred, angle), cx, cy));

    const float fullTurn = 6.28312f;
    juce::Path outerShade;
    outerShade.addPieSegment (ring, 0.0f, fullTurn, 0.67f);
    g.setGradientFill (juce::ColourGradient (skin.lowerShade, cx, (float) height, skin.upperShade, cx, 0.0f, false));
    g.fillPath (outerShade);

    const float innerRadius = juce::jmin ((float) height / 3.55f, (float) width / 3.55f) - 2.0f;
    juce::Path innerShade;
    innerShade.addPieSegment ({ cx - innerRadius, cy - innerRadius, 2.0f * innerRadius, 2.0f * innerRadius }, 0.0f,
                              fullTurn, 0.65f);
    g.setGradientFill (juce::ColourGradient (skin.upperShade, cx, cy - innerRadius / 2.0f, skin.lowerShade, cx,
                                             cy + innerRadius / 2.0f, false));
    g.fillPath (innerShade);

    const float dot = (float) width * 0.34f;
    // This gradient runs the other way from the two above: the upper shade sits at the bottom.
    g.setGradientFill (
        juce::ColourGradient (skin.upperShade, cx, cy + dot / 2.0f, skin.lowerShade, cx, cy - dot, false));
    g.fillEllipse (cx - dot / 2.0f, cy - dot / 2.0f + 1.0f, dot, dot);
}
