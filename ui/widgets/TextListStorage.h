#pragma once

#include <juce_core/juce_core.h>

// How an editable list keeps its rows in one settings value: rows joined with ";".
// A ";" or "\" inside a row is written with a "\" before it so that every text
// comes back as it was; values written before that (no escapes) read the same,
// as a "\" before any other character stands for itself.
namespace TextListStorage
{
juce::String joinRows (const juce::StringArray& rows);
juce::StringArray splitStoredValue (const juce::String& value);

// Plain cut at every ";" for texts that carry no escapes (drag descriptions):
// empty pieces between two ";" are kept, a final ";" adds nothing.
juce::StringArray splitAtSeparators (const juce::String& text);
} // namespace TextListStorage
