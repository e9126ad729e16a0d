#pragma once

#include <juce_graphics/juce_graphics.h>

// What the screen shows in an area (screen pixels), read from the desktop as a person sees it,
// not drawn again by the window: a stale window reads stale. Windows only.
namespace ScreenCapture
{
juce::Image capture (juce::Rectangle<int> area);
}
