/*
 * Converts between slider positions and ratios through an ascending table; 2.5:1 is cut at the
 * colon, read as 2.5 and found at position 7.
 */
#include "RAVIXRatioSlider.h"

#include "ValueEntryText.h"

namespace
{
const std::vector<double>& ratioTable()
{
    static const std::vector<double> table { 1, 1.1, 1.2, 1.4, 1.6, 1.8, 2, 2.5, 3.2, 4, 5.6, 8, 16, 32, 64 };
    return table;
}
} // namespace

juce::String RAVIXRatioSlider::textForValue (double value)
{
    return ValueEntryText::tableText (ratioTable(), value, ":1");
}

double RAVIXRatioSlider::valueForText (const juce::String& text)
{
    return ValueEntryText::tableValue (ratioTable(), text, ":", false);
}
