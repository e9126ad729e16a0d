/*
 * Turns a raw microphone level into decibels and then into the number of pixels to cover, which
 * mask paints from the right edge. Silence covers the full width.
 */
#include "MicMeterScale.h"

#include <cmath>

float MicMeterScale::decibels (int rawLevel)
{
    // The device reports 4096 for a full-scale signal.
    const float relative = (float) rawLevel * 0.000244141f;
    return 20.0f * std::log10 (relative);
}

MicMeterScale::Reading MicMeterScale::read (int rawLevel)
{
    return readDecibels (decibels (rawLevel));
}

MicMeterScale::Reading MicMeterScale::readDecibels (float level)
{
    Reading reading;
    if (level >= clippingDecibels)
    {
        reading.clipping = true;
        level = 0.0f;
    }
    const double pixelsPerDecibel = (double) width / -(double) bottomDecibels;
    auto covered = (int) std::lround (-(double) std::max (bottomDecibels, level) * pixelsPerDecibel);
    covered = juce::jlimit (0, width, covered);
    // Shrinks the lit part to whole tens: -15 dB covers 119 and lights 119, so 9 more are covered
    // and 110 stay lit. A covered width of 0 is left alone, keeping all 238 lit.
    if (covered >= 1)
        covered += (width - covered) % 10;
    reading.coveredPixels = covered;
    return reading;
}

juce::Image MicMeterScale::mask (int coveredPixels)
{
    juce::Image image (juce::Image::ARGB, width, maskHeight, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xff2d3230));
    g.fillRect (width - coveredPixels, 0, coveredPixels, maskHeight);
    return image;
}
