#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed palette every look draws with.
namespace LookColours
{
inline const juce::Colour accent { 0xff59b1b6 };
inline const juce::Colour panel { 0xff353937 };
inline const juce::Colour darkField { 0xff252927 };
inline const juce::Colour buttonFace { 0xff2d3230 };
inline const juce::Colour titleBar { 0xff3b413f };
inline const juce::Colour hover { 0xff49514e };
inline const juce::Colour lightText { 0xffd7d7d7 };
inline const juce::Colour disabledText { 0x7fd7d7d7 };
inline const juce::Colour greyText { 0xff8c8f8e };
inline const juce::Colour trebleStrip { 0xff535c59 };
} // namespace LookColours

// The colour a fader thumb takes for its state: saturation ×1.3 when focused,
// else ×0.9 (capped at 1), then contrasted by 0.2 when down or 0.1 when over.
juce::Colour baseColourForState (juce::Colour colour, bool focused, bool over, bool down);
