/*
 * Turns one chosen colour into the property texts that an element should take. writesFor uses the
 * tree's type as the element's name, ruleFor picks the first matching row of the shared table, and
 * the row's words are appended to the name to form the property names. The texts are only
 * returned; the tree is not changed here.
 */
#include "GlobalColourRules.h"

#include "ColourText.h"

namespace
{
// The match is case-sensitive, and an empty list gives false, so ruleFor tests for empty lists
// itself.
bool containsAny (const juce::String& name, const juce::StringArray& parts)
{
    for (const auto& part : parts)
        if (name.contains (part))
            return true;
    return false;
}
} // namespace

const std::vector<GlobalColourRules::Rule>& GlobalColourRules::table()
{
    using V = Value;
    // Order decides: the Encoder row limited to reverb and echo must stay before the general one,
    // and the row without conditions must stay last because it matches every name.
    static const std::vector<Rule> rules {
        { { "sampleTop", "sampleBottom" },
          true,
          {},
          { { "colour0", V::chosen }, { "colour1", V::transparent } },
          false },
        { { "sampleBank" }, true, {}, { { "colour0", V::chosen }, { "colour2", V::transparent } }, false },
        { { "Fader" }, false, {}, { { "colour1", V::chosen }, { "colour0", V::transparent } }, false },
        { { "Encoder" },
          true,
          { "reverb", "echo" },
          { { "colour1", V::chosen }, { "colour0", V::transparent }, { "colour2", V::chosen } },
          false },
        { { "Encoder" },
          true,
          {},
          { { "colour1", V::chosen }, { "colour0", V::chosen }, { "colour2", V::chosen } },
          false },
        { { "scribble" }, false, {}, { { "colour0", V::chosenOrWhiteWhenClear } }, false },
        { {}, false, {}, { { "colour0", V::chosen } }, true },
    };
    return rules;
}

const GlobalColourRules::Rule& GlobalColourRules::ruleFor (const juce::String& elementName, bool fullSize)
{
    for (const auto& rule : table())
    {
        const auto nameMatches = rule.nameContainsAnyOf.isEmpty() || containsAny (elementName, rule.nameContainsAnyOf);
        const auto alsoMatches = rule.nameAlsoContainsAnyOf.isEmpty()
                                 || containsAny (elementName, rule.nameAlsoContainsAnyOf);
        // With fullSize false the Encoder rows are passed over, so a "reverbEncoder" falls to the
        // last row and gets colour0 only if it already has that property.
        if (nameMatches && alsoMatches && (fullSize || ! rule.fullSizeOnly))
            return rule;
    }
    return table().back();
}

juce::StringPairArray GlobalColourRules::writesFor (const juce::ValueTree& element, bool fullSize, juce::Colour chosen)
{
    const auto name = element.getType().toString();
    const auto& rule = ruleFor (name, fullSize);
    const auto chosenText = ColourText::write (chosen);
    juce::StringPairArray writes;
    for (const auto& write : rule.writes)
    {
        const auto property = name + write.word;
        if (rule.onlyExistingProperties && ! element.hasProperty (property))
            continue;
        switch (write.value)
        {
            case Value::chosen:
                writes.set (property, chosenText);
                break;
            case Value::transparent:
                writes.set (property, ColourText::write (juce::Colour (0x00000000u)));
                break;
            case Value::chosenOrWhiteWhenClear:
                // Only alpha counts, so 0x00ff0000 also becomes white.
                writes.set (property, chosen.getAlpha() == 0 ? "FFFFFFFF" : chosenText);
                break;
        }
    }
    return writes;
}
