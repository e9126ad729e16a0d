/*
 * Converts between slider positions and release times through an ascending table: typed 200ms
 * gives position 12, which shows 170ms, since the next entry is 230.
 */
#include "RAVIXReleaseSlider.h"

#include "ValueEntryText.h"

namespace
{
const std::vector<double>& releaseTable()
{
    static const std::vector<double> table { 0,   15,  25,  35,  45,  55,  65,   75,   85,   100,
                                             115, 140, 170, 230, 340, 680, 1000, 1500, 2000, 3000 };
    return table;
}
} // namespace

juce::String RAVIXReleaseSlider::textForValue (double value)
{
    return ValueEntryText::tableText (releaseTable(), value, "ms");
}

double RAVIXReleaseSlider::valueForText (const juce::String& text)
{
    return ValueEntryText::tableValue (releaseTable(), text, "ms", true);
}
