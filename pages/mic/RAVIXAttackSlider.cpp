/*
 * Converts between slider positions and attack times by way of the shared table helpers: position
 * 10 shows 12ms, and typed 13ms falls back to position 10.
 */
#include "RAVIXAttackSlider.h"

#include "ValueEntryText.h"

namespace
{
const std::vector<double>& attackTable()
{
    static const std::vector<double> table {
        0.001, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 23, 26, 30, 35, 40
    };
    return table;
}
} // namespace

juce::String RAVIXAttackSlider::textForValue (double value)
{
    return ValueEntryText::tableText (attackTable(), value, "ms");
}

double RAVIXAttackSlider::valueForText (const juce::String& text)
{
    return ValueEntryText::tableValue (attackTable(), text, "ms", true);
}
