#include "ModelTree.h"

std::shared_ptr<juce::ValueTree> ModelTree::createRoot()
{
    auto root = std::make_shared<juce::ValueTree> (rootType);
    root->setProperty (version, 3.0, nullptr);
    root->setProperty (loudness, "100", nullptr);
    return root;
}

juce::Identifier ModelTree::elementProperty (const juce::String& elementName, const juce::String& suffix)
{
    return elementName + suffix;
}

juce::Colour ModelTree::colourFromText (const juce::var& value)
{
    return juce::Colour (static_cast<juce::uint32> (value.toString().getHexValue64()));
}

juce::String ModelTree::colourToText (juce::Colour colour)
{
    return juce::String::toHexString (static_cast<juce::int64> (colour.getARGB())).paddedLeft ('0', 8).toUpperCase();
}
