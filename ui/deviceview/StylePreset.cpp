#include "StylePreset.h"

#include "core/EmbeddedResources.h"

juce::var StylePreset::valueOf (const juce::var& parameter)
{
    const auto value = parameter["value"];
    if ((bool) parameter["isIntType"])
        return (int) (double) value;
    return (double) (float) (double) value;
}

void StylePreset::apply (juce::ValueTree& tree, const juce::var& style)
{
    auto* parameters = style["parameters"].getDynamicObject();
    if (parameters == nullptr)
        return;
    for (const auto& parameter : parameters->getProperties())
        tree.setProperty (parameter.name, valueOf (parameter.value), nullptr);
}

juce::var StylePreset::parseResource (const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    if (data == nullptr)
        return {};
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}
