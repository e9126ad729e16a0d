/*
 * Turns effect settings into preset XML and back, and derives a file name and a root tag from the
 * preset's name. Writing makes one element for each effect group with the tree's properties as
 * attributes; reading accepts a file as soon as one known group is found.
 */
#include "PresetFile.h"

#include "core/GuardedXmlReader.h"
#include "core/RegularFile.h"
#include "core/TranslationManager.h"

namespace
{
bool canStandInXmlName (juce::juce_wchar c, bool first)
{
    if (juce::CharacterFunctions::isLetter (c) || c == '_')
        return true;
    if (first)
        return false;
    return juce::CharacterFunctions::isDigit (c) || c == '-' || c == '.';
}
} // namespace

const juce::StringArray& PresetFile::groupNames()
{
    // createText() pairs these names with the caller's trees by index, so the order is part of its
    // contract: echo comes before pitch.
    static const juce::StringArray names { "reverbEncoder",   "echoEncoder", "pitchEncoder",  "genderEncoder",
                                           "megaphoneEffect", "robotEffect", "hardtuneEffect" };
    return names;
}

juce::String PresetFile::valueText (const juce::var& value)
{
    if (value.isBool())
        return (bool) value ? "1" : "0";
    // Twenty decimal places are written instead of the shorter form toString() may choose.
    if (value.isDouble())
        return juce::String ((double) value, 20);
    return value.toString();
}

juce::String PresetFile::fileNameFor (const juce::String& presetName)
{
    // A blank name yields an empty string without the extension, which callers must check for.
    if (presetName.trim().isEmpty())
        return {};

    juce::String fileName;
    for (auto p = presetName.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool refused = c < 32 || juce::String (RegularFile::forbiddenNameCharacters).containsChar (c);
        fileName << (refused ? juce::juce_wchar ('_') : c);
    }
    // Dots alone would name the folder or its parent.
    if (fileName.containsOnly ("."))
        fileName = "_" + fileName;
    if (RegularFile::isReservedDeviceName (fileName))
        fileName = "_" + fileName;
    return fileName + ".preset";
}

juce::String PresetFile::rootTagFor (const juce::String& presetName)
{
    juce::String tag;
    // An empty tag marks the first character, where digits, '-' and '.' are not allowed: "3 Bells"
    // becomes "__Bells". The "name" attribute keeps the exact name, so nothing is lost.
    for (auto p = presetName.getCharPointer(); ! p.isEmpty(); ++p)
        tag << (canStandInXmlName (*p, tag.isEmpty()) ? *p : juce::juce_wchar ('_'));
    return tag.isEmpty() ? juce::String ("_") : tag;
}

juce::String PresetFile::createText (const juce::String& presetName, const juce::Array<juce::ValueTree>& groupTrees)
{
    juce::XmlElement root (rootTagFor (presetName));
    root.setAttribute ("name", presetName);
    for (int g = 0; g < groupNames().size(); ++g)
    {
        auto* element = root.createNewChildElement (groupNames()[g]);
        // An index past the end of the array gives an invalid tree without properties, so a
        // missing group is still written, as an empty element.
        const auto tree = groupTrees[g];
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            element->setAttribute (name, valueText (tree[name]));
        }
    }
    // The framework's default layout: declaration, wrap after 60 characters, CR LF.
    juce::MemoryOutputStream text;
    root.writeTo (text, juce::XmlElement::TextFormat());
    return text.toUTF8();
}

juce::ValueTree PresetFile::read (const juce::File& file, juce::String& error)
{
    auto xml = GuardedXmlReader::readFile (file, error);
    if (xml == nullptr)
        return {};

    auto preset = juce::ValueTree::fromXml (*xml);
    // One group is enough, so callers must expect other groups to be absent. An invalid tree means
    // failure.
    for (const auto& group : groupNames())
        if (preset.getChildWithName (group).isValid())
            return preset;

    error = translateText ("The file holds no effect settings.");
    return {};
}
