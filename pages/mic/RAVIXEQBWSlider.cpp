/*
 * Shows slider positions as bandwidths from an ascending table, with words at its two ends, and
 * reads typed numbers back as positions.
 */
#include "RAVIXEQBWSlider.h"

#include "ValueEntryText.h"

namespace
{
const std::vector<double>& bandwidthTable()
{
    static const std::vector<double> table { 0.1,  0.11, 0.12, 0.14, 0.18, 0.22, 0.25, 0.28, 0.31, 0.35, 0.4,
                                             0.46, 0.54, 0.63, 0.74, 0.87, 1,    1.18, 1.36, 1.56, 1.79, 2.04,
                                             2.34, 2.68, 3.09, 3.58, 4.16, 4.84, 5.64, 6.57, 7.61, 8.77, 10 };
    return table;
}
} // namespace

juce::String RAVIXEQBWSlider::textForValue (double value)
{
    // The 33 entries fill positions 0 to 32, so these two are the ends.
    if (value == 0.0)
        return "Narrow";
    if (value == 32.0)
        return "Wide";
    return ValueEntryText::tableText (bandwidthTable(), value, {});
}

double RAVIXEQBWSlider::valueForText (const juce::String& text)
{
    if (text.isEmpty())
        return 0.0;
    // Typed 1.1 gives 16, the position of 1, because the next entry, 1.18, is already above it.
    const auto number = ValueEntryText::readNumber (text);
    return number.has_value() ? ValueEntryText::lookUp (bandwidthTable(), *number) : 0.0;
}
