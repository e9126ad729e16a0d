#pragma once

#include <juce_graphics/juce_graphics.h>

// Geometry of the fader, settings-fader, equaliser and submix slider looks.
// x, y, width, height are the slider area; sliderPos the value's pixel position.
namespace SliderLookGeometry
{
// Thumb radius of the settings-style sliders.
int settingsThumbRadius (float scale);

// Thumb radius of the device picture's faders (vertical: 60 % of the width).
int faderThumbRadius (bool isVertical, int componentWidth, int componentHeight);

// The fader cap picture's box, its top edge c above the value (c = r − 2).
juce::Rectangle<int> faderCapArea (int x, int width, float sliderPos, int thumbRadius);

// The round thumb of a settings slider (diameter r + 1), centred on the value.
juce::Rectangle<int> verticalThumb (int x, int width, float sliderPos, int diameter);
juce::Rectangle<int> horizontalThumb (int y, int height, float sliderPos, int diameter);

// The submix slider's vertical thumb sits on the value instead of around it.
juce::Rectangle<int> thumbAboveValue (int x, int width, float sliderPos, int diameter);

struct Track
{
    juce::Rectangle<float> back; // the full track or groove
    juce::Rectangle<float> front; // the cover (vertical) or the fill (horizontal)
};

// Vertical: the thin track and the dark cover from the top down to the thumb.
Track verticalTrack (int x, int y, int width, int height, float sliderPos, int thumbRadius);

// Horizontal: the dark groove and the coloured fill up to the thumb.
Track horizontalTrack (int x, int y, int width, int height, float sliderPos, int thumbRadius);

constexpr float trackCornerSize = 5.0f;

// The text strip and slider field a vertical settings slider paints first.
juce::Rectangle<int> valueStrip (int componentWidth, int componentHeight, int textBoxHeight);
juce::Rectangle<int> sliderField (int componentWidth, int componentHeight, int textBoxHeight);
} // namespace SliderLookGeometry
