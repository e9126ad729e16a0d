/*
 * Keeps colours in two parallel arrays, one of colours and one of ARGB values, where an index
 * found in the second is used on the first. Insertions and removals must therefore change both
 * arrays and the count together.
 */
#include "ColourPalette.h"

#include <stdexcept>

ColourPalette::ColourPalette() = default;

ColourPalette::ColourPalette (const juce::Array<juce::Colour>& initialColours)
    : colours (initialColours), capacity (initialColours.size()), count (initialColours.size())
{
    for (auto colour : colours)
        argbValues.add (colour.getARGB());
}

void ColourPalette::addColour (juce::Colour colour)
{
    const auto argb = colour.getARGB();

    // Done before the check for a full list, so that adding a colour again only moves it to the
    // front and drops no other.
    if (const auto existing = argbValues.indexOf (argb); existing >= 0)
        removeAt (existing);

    if (count == capacity)
    {
        if (capacity == 0)
            return;

        // Records only colours pushed out here or taken from the front; moving or removing a
        // colour leaves it alone.
        lastRemovedColour = argbValues.getLast();
        colours.removeLast();
        argbValues.removeLast();
        --count;
    }

    colours.insert (0, colour);
    argbValues.insert (0, argb);
    ++count;

    sendChangeMessage();
}

juce::Array<juce::Colour> ColourPalette::getFirstColours() const
{
    juce::Array<juce::Colour> first;

    for (int i = 0; i < juce::jmin (firstRowSize, count); ++i)
        first.add (colours.getReference (i));

    return first;
}

juce::Array<juce::Colour> ColourPalette::getColours (int lastIndex) const
{
    checkIndex (lastIndex);

    juce::Array<juce::Colour> rest;

    // With lastIndex 7 this returns the entries at 5, 6 and 7; below 5 the result is empty.
    for (int i = firstRowSize; i <= lastIndex; ++i)
        rest.add (colours.getReference (i));

    return rest;
}

void ColourPalette::checkIndex (int index) const
{
    // The count condition makes even index 0 throw while there is only a first row.
    if (count <= firstRowSize || index >= count)
        throw std::out_of_range ("Index out of bounds");
}

juce::Colour ColourPalette::getMostRecentColour() const
{
    return isEmpty() ? juce::Colour() : colours.getFirst();
}

juce::Colour ColourPalette::takeMostRecentColour()
{
    if (isEmpty())
        return {};

    const auto first = colours.getFirst();
    lastRemovedColour = argbValues.getFirst();
    removeAt (0);
    return first;
}

void ColourPalette::removeColour (juce::Colour colour)
{
    if (const auto index = argbValues.indexOf (colour.getARGB()); index >= 0)
        removeAt (index);
}

void ColourPalette::removeAt (int index)
{
    colours.remove (index);
    argbValues.remove (index);
    --count;
}
