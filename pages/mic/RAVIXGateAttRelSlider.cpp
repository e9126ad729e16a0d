/*
 * Converts between slider positions and gate times through a table that is built once, on first
 * use, and grows coarser as the times get longer.
 */
#include "RAVIXGateAttRelSlider.h"

#include "ValueEntryText.h"

namespace
{
const std::vector<double>& gateTimeTable()
{
    // Steps of 10, 50 and 100 give 20, 16 and 10 entries, so positions run from 0 to 45.
    static const std::vector<double> table = [] {
        std::vector<double> times;
        for (int ms = 10; ms <= 200; ms += 10)
            times.push_back (ms);
        for (int ms = 250; ms <= 1000; ms += 50)
            times.push_back (ms);
        for (int ms = 1100; ms <= 2000; ms += 100)
            times.push_back (ms);
        return times;
    }();
    return table;
}
} // namespace

juce::String RAVIXGateAttRelSlider::textForValue (double value)
{
    return ValueEntryText::tableText (gateTimeTable(), value, "ms");
}

double RAVIXGateAttRelSlider::valueForText (const juce::String& text)
{
    return ValueEntryText::tableValue (gateTimeTable(), text, "ms", true);
}
