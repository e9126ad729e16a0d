#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>

// Whether the texts of a component tree can be read as they are drawn. The root and each visible
// component below it are painted on their own and the glyphs their looks draw are measured: a
// text whose glyphs leave the component's width is cut off on the screen; a button's text keeps
// the clearance to the button's left and right edges; and no text comes within the clearance of a
// visible sibling drawn over it, to its left or right. Heights are left out: they follow each font's own metrics, which
// the stand-in fonts of a development machine do not share with the platform's. Returns one line
// per text that does not fit, naming the component, its text and the extent of its glyphs.
juce::StringArray textsThatDoNotFit (juce::Component& root, float clearance);

// The height of the largest font each text of a component tree is drawn with, by the component's
// path and text (visible components only).
using DrawnTextHeights = std::map<juce::String, float>;
DrawnTextHeights drawnTextHeights (juce::Component& root);

// The texts measured both times whose font height did not follow the interface scale from the
// first measurement to the second (ratio: the second scale over the first), within the rounding
// of a font height to whole pixels; one line per text with both heights.
juce::StringArray textsThatDoNotFollowTheScale (const DrawnTextHeights& before, const DrawnTextHeights& after,
                                                float ratio);

// The same for one tree: measured, laid out anew by `rescale` at `ratio` times the scale it had,
// and measured again.
juce::StringArray textsThatDoNotFollowTheScale (juce::Component& root, float ratio,
                                                const std::function<void()>& rescale);
