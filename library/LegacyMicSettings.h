#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The initial values of the mic trees ("dspTree", "setupTree", "micProfileUI"). Older versions
// kept these values in the user settings: a value found there is taken over and its key removed,
// so it is read only once.
class LegacyMicSettings
{
public:
    // Sets the tree's initial values: the Mini's equaliser rows when the product id is the Mini's,
    // the full-size rows otherwise.
    static void giveInitialValues (juce::ValueTree& tree, juce::PropertiesFile& settings, int productId);
};
