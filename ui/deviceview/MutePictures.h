#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The pictures of the fader strips' mute buttons, by the skin the settings name.
class MutePictures
{
public:
    static juce::Image glow();
    // "RavixColor" equal to "white" in any letter case picks the white button; the Mini has
    // a white button of its own.
    static juce::Image base (bool mini);
    // The same pictures, decoded when the button is first drawn; the skin is the one named now.
    static std::function<juce::Image()> glowSource();
    static std::function<juce::Image()> baseSource (bool mini);
    static bool isWhiteSkin();
};
