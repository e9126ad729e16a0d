#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether the texts of a component tree can be read as they are drawn. The root and each visible
// component below it are painted on their own and the glyphs their looks draw are measured: a
// text whose glyphs leave the component's width is cut off on the screen; a button's text keeps
// the clearance to the button's left and right edges; and no text comes within the clearance of a
// visible sibling drawn over it, to its left or right. Heights are left out: they follow each font's own metrics, which
// the stand-in fonts of a development machine do not share with the platform's. Returns one line
// per text that does not fit, naming the component, its text and the extent of its glyphs.
juce::StringArray textsThatDoNotFit (juce::Component& root, float clearance);
