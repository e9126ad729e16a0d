/*
 * Loads a drawing by resource name, swaps its black for a given colour and builds a button's three
 * state images from one icon.
 */
#include "LibraryIcons.h"

#include "ui/lookandfeel/LookResources.h"

std::unique_ptr<juce::Drawable> LibraryIcons::recoloured (const char* resourceName, juce::Colour colour)
{
    auto drawing = LookResources::drawable (resourceName);
    if (drawing != nullptr)
        drawing->replaceColour (juce::Colours::black, colour);
    return drawing;
}

void LibraryIcons::setButtonImages (juce::DrawableButton& button, const char* resourceName)
{
    const auto normal = recoloured (resourceName, juce::Colour (0xb3d7d7d7));
    const auto over = recoloured (resourceName, juce::Colour (0xffd7d7d7));
    const auto down = recoloured (resourceName, juce::Colour (0xff59b1b6));
    // The button copies the drawings, so these may go when the function ends.
    button.setImages (normal.get(), over.get(), down.get());
}
