#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A left-button mouse event at a point of the waveform view's marker strip, as the view hears it
// through its listener on the strip.
inline juce::MouseEvent markerStripEvent (juce::Component& strip, int x, int y = 50, int clicks = 1)
{
    const juce::Point<float> position ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &strip, &strip, now, position, now, clicks, false);
}
