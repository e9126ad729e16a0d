#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// How code below the shell puts a text on the status bar. The shell installs the carrier; until
// it does (and after it removes it), posted texts go nowhere. Any thread may post.
namespace StatusPosting
{
enum Position
{
    left = 0,
    centre = 1,
    right = 2
};

using Carrier = std::function<void (const juce::String& text, int position)>;

// Installs the carrier; an empty one removes it.
void setCarrier (Carrier carrier);
void post (const juce::String& text, int position);
} // namespace StatusPosting
