/*
 * Holds the conversions between numbers, text and table positions that the sliders build on.
 * Showing a table value goes from tableIndex to the entry and through numberText; reading one goes
 * from before through readNumber to lookUp. The functions keep no state, and the tables passed in
 * must be ascending and not empty.
 */
#include "ValueEntryText.h"

#include <cmath>
#include <sstream>

juce::String ValueEntryText::numberText (double number)
{
    std::ostringstream text;
    // Keeps the decimal point a full stop whatever the global C++ locale is.
    text.imbue (std::locale::classic());
    text.precision (6);
    text << number;
    return juce::String (text.str());
}

std::optional<double> ValueEntryText::readNumber (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    if (! std::isfinite (number))
        return std::nullopt;
    return number;
}

juce::String ValueEntryText::before (const juce::String& text, const juce::String& marker, bool ignoreCase)
{
    return text.upToFirstOccurrenceOf (marker, false, ignoreCase);
}

int ValueEntryText::tableIndex (double value, size_t tableSize)
{
    const auto last = (double) tableSize - 1.0;
    // NaN must be caught here, as it would fail both comparisons and reach the cast to int.
    if (std::isnan (value) || value <= 0.0)
        return 0;
    if (value >= last)
        return (int) last;
    return (int) std::nearbyint (value);
}

int ValueEntryText::lookUp (const std::vector<double>& table, double number)
{
    // For 13 in the table 10, 12, 14 the scan stops at 14 and returns the index of 12.
    for (size_t index = 0; index < table.size(); ++index)
    {
        if (table[index] == number)
            return (int) index;
        if (table[index] > number)
            return index == 0 ? 0 : (int) index - 1;
    }
    return (int) table.size() - 1;
}

juce::String ValueEntryText::tableText (const std::vector<double>& table, double value, const juce::String& unit)
{
    return numberText (table[(size_t) tableIndex (value, table.size())]) + unit;
}

double ValueEntryText::tableValue (const std::vector<double>& table, const juce::String& text,
                                   const juce::String& marker, bool ignoreCase)
{
    const auto part = before (text, marker, ignoreCase);
    const auto number = part.isEmpty() ? 1.0 : readNumber (part).value_or (1.0);
    return lookUp (table, number);
}
