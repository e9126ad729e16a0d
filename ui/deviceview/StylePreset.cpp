/*
 * Turns embedded style texts into parsed objects and writes their parameters onto a model tree.
 * parseResource finds or fills a cache shared by all threads, and apply converts each member
 * through valueOf.
 */
#include "StylePreset.h"

#include "core/EmbeddedResources.h"

#include <mutex>
#include <string>
#include <unordered_map>

juce::var StylePreset::valueOf (const juce::var& parameter)
{
    const auto value = parameter["value"];
    if ((bool) parameter["isIntType"])
        return (int) (double) value;
    // The detour through float changes the number: 0.1 becomes about 0.1000000015.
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
    // The device picture's buttons and encoders ask for the same styles again and again.
    static std::mutex lock;
    static std::unordered_map<std::string, juce::var> parsed;
    if (resourceName == nullptr)
        return {};
    {
        const std::scoped_lock hold (lock);
        if (const auto found = parsed.find (resourceName); found != parsed.end())
            return found->second;
    }
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);
    if (data == nullptr)
        return {};
    auto style = juce::JSON::parse (juce::String::fromUTF8 (data, size));
    // Parsing runs outside the lock, so two threads may parse the same style at once. try_emplace
    // keeps the first result and both callers get that one.
    const std::scoped_lock hold (lock);
    return parsed.try_emplace (resourceName, std::move (style)).first->second;
}
