#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The number handling the value-entry sliders share: how a shown number is written, how a
// typed text is read, and how a value picks a table entry and back.
class ValueEntryText
{
public:
    // At most six significant digits, no trailing zeros, no point for whole numbers.
    static juce::String numberText (double number);

    // Leading blanks skipped, the longest leading number taken, no number reads as 0. A number
    // that is not finite ("nan", "inf", "1e400") counts as unreadable: nothing.
    static std::optional<double> readNumber (const juce::String& text);

    // The text before the first occurrence of the marker (the whole text without one).
    static juce::String before (const juce::String& text, const juce::String& marker, bool ignoreCase);

    // The value rounded to a whole number (halves to the even neighbour) and held inside the table,
    // so that a value off the table shows the nearest end.
    static int tableIndex (double value, size_t tableSize);

    // The index of the greatest entry not above the number, limited to the ascending table.
    static int lookUp (const std::vector<double>& table, double number);

    // The table entry of the value followed by the unit.
    static juce::String tableText (const std::vector<double>& table, double value, const juce::String& unit);
    // The text before the unit marker read as a number (an empty or unreadable part as 1) and
    // looked up in the table.
    static double tableValue (const std::vector<double>& table, const juce::String& text, const juce::String& marker,
                              bool ignoreCase);
};
