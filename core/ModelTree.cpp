/*
 * Builds the root tree, turns colours into text and back, and screens loaded data in two forms.
 * checkSize walks parsed XML, so a file can be refused before a tree is built from it.
 * dropNonFiniteNumbers walks the built tree beside the model and uses holdsNumber to decide which
 * properties count as numeric.
 */
#include "ModelTree.h"

#include "NumberText.h"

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
    // The hex text has no leading zeros, so a transparent colour needs the padding: 0x00ff8000
    // gives "ff8000", stored as "00FF8000".
    return juce::String::toHexString (static_cast<juce::int64> (colour.getARGB())).paddedLeft ('0', 8).toUpperCase();
}

juce::String ModelTree::checkSize (const juce::XmlElement& xml)
{
    int elements = 0, attributes = 0;
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack.
    juce::Array<const juce::XmlElement*> pending { &xml };
    while (! pending.isEmpty())
    {
        const auto* element = pending.removeAndReturn (pending.size() - 1);
        if (++elements > maxElements)
            return "it holds more than " + juce::String (maxElements) + " elements";
        const auto own = element->getNumAttributes();
        if (own > maxAttributesPerElement)
            return "its element \"" + element->getTagName() + "\" holds " + juce::String (own)
                   + " attributes, more than " + juce::String (maxAttributesPerElement);
        attributes += own;
        if (attributes > maxAttributes)
            return "it holds more than " + juce::String (maxAttributes) + " attributes";
        for (const auto* child : element->getChildIterator())
            pending.add (child);
    }
    return {};
}

bool ModelTree::holdsNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return true;
    // A numeric text counts too: the root's loudness is the string "100", so a loaded "nan" there
    // is dropped.
    return value.isString() && NumberText::isHeldAsWritten (value.toString());
}

void ModelTree::dropNonFiniteNumbers (juce::ValueTree loaded, const juce::ValueTree& model)
{
    if (! model.isValid())
        return;
    // Runs backwards because a removal shifts the properties behind it.
    for (int i = loaded.getNumProperties(); --i >= 0;)
    {
        const auto name = loaded.getPropertyName (i);
        const auto& value = loaded[name];
        if (! value.isString())
            continue;
        const auto text = value.toString();
        if (NumberText::isWhollyANumber (text) && ! NumberText::isHeldAsWritten (text) && holdsNumber (model[name]))
            loaded.removeProperty (name, nullptr);
    }
    // Tree handles share their data, so removals in these copies reach the caller's tree.
    for (auto child : loaded)
        dropNonFiniteNumbers (child, model.getChildWithName (child.getType()));
}
