#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// A short most-recently-used list of colours, most recent first, with a fixed
// capacity. Colours are compared by their whole ARGB value, alpha included, so
// transparent black is an ordinary entry. Only addColour announces a change.
class ColourPalette : public juce::ChangeBroadcaster
{
public:
    static constexpr int defaultCapacity = 10;
    // The first row of swatches; getColours serves the rows after it.
    static constexpr int firstRowSize = 5;

    ColourPalette();
    // Holds the list as given, duplicates included; capacity is its size.
    explicit ColourPalette (const juce::Array<juce::Colour>& initialColours);

    // Puts the colour in front, removing an equal older entry and dropping the
    // oldest one when full; a palette of capacity 0 stores nothing.
    void addColour (juce::Colour colour);

    juce::Array<juce::Colour> getFirstColours() const;
    // The colours from index 5 up to lastIndex inclusive; throws std::out_of_range
    // unless the palette holds more than 5 colours and lastIndex is below the count.
    juce::Array<juce::Colour> getColours (int lastIndex) const;
    void checkIndex (int index) const;

    juce::Colour getMostRecentColour() const;
    juce::Colour takeMostRecentColour();
    void removeColour (juce::Colour colour);

    bool isEmpty() const noexcept { return count == 0; }
    bool isFull() const noexcept { return count == capacity; }
    int size() const noexcept { return count; }
    int getCapacity() const noexcept { return capacity; }
    juce::Colour getColour (int index) const { return colours[index]; }
    const juce::Array<juce::Colour>& getAllColours() const noexcept { return colours; }
    uint32_t getLastRemovedColour() const noexcept { return lastRemovedColour; }

private:
    void removeAt (int index);

    juce::Array<juce::Colour> colours;
    // The same colours as ARGB values, in the same order; equality searches run here.
    juce::Array<uint32_t> argbValues;
    uint32_t lastRemovedColour = 0xffffffff;
    int capacity = defaultCapacity;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPalette)
};
