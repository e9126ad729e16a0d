#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures of the fader strips' mute buttons, by the skin the settings name.
class MutePictures
{
public:
    static juce::Image glow();
    // "RavixColor" equal to "white" in any letter case picks the white button; the Mini has
    // a white button of its own.
    static juce::Image base (bool mini);
    static bool isWhiteSkin();
};
