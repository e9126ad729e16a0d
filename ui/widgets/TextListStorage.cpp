/*
 * Turns rows into one string and back. joinRows() writes the escapes that splitStoredValue() takes
 * out again in a single pass over the characters, while splitAtSeparators() treats a backslash
 * like any other character.
 */
#include "TextListStorage.h"

namespace TextListStorage
{
namespace
{
constexpr juce::juce_wchar separator = ';';
constexpr juce::juce_wchar escape = '\\';
} // namespace

juce::String joinRows (const juce::StringArray& rows)
{
    juce::String joined;

    for (int i = 0; i < rows.size(); ++i)
    {
        if (i > 0)
            joined << ";";

        for (auto c : rows[i])
        {
            if (c == separator || c == escape)
                joined << juce::String::charToString (escape);
            joined << juce::String::charToString (c);
        }
    }

    return joined;
}

juce::StringArray splitStoredValue (const juce::String& value)
{
    juce::StringArray rows;
    juce::String row;
    bool pieceOpen = false;

    for (auto p = value.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        pieceOpen = true;

        // Looks ahead before dropping the backslash: a\;b becomes the row a;b, while C:x written
        // with one backslash keeps it. At the end of the text the next character is the
        // terminating zero, so a last backslash also stands for itself.
        if (c == escape && (*p == separator || *p == escape))
        {
            row << juce::String::charToString (p.getAndAdvance());
        }
        else if (c == separator)
        {
            rows.add (row);
            row.clear();
            pieceOpen = false;
        }
        else
        {
            row << juce::String::charToString (c);
        }
    }

    // Finished pieces were added at their separator, so "a;b;" gives two rows and an empty value
    // gives none.
    if (pieceOpen)
        rows.add (row);

    return rows;
}

juce::StringArray splitAtSeparators (const juce::String& text)
{
    juce::StringArray pieces;
    auto rest = text;

    while (rest.isNotEmpty())
    {
        const auto at = rest.indexOfChar (separator);

        if (at < 0)
        {
            pieces.add (rest);
            break;
        }

        pieces.add (rest.substring (0, at));
        rest = rest.substring (at + 1);
    }

    return pieces;
}
} // namespace TextListStorage
