#pragma once

#include <juce_core/juce_core.h>

// The level properties of "mixerTree" a channel fader can show, by list index. The first ten
// are the sources the fader settings page offers, in the same order.
class FaderLevelSources
{
public:
    static const juce::StringArray& names();
    // Empty for an index outside the list.
    static juce::String nameAt (int listIndex);
};
