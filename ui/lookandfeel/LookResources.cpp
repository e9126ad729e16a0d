#include "LookResources.h"

#include "core/EmbeddedResources.h"

#include <mutex>
#include <string>
#include <unordered_map>

juce::Image LookResources::image (const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

juce::Image LookResources::decodedImage (const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);

    if (data == nullptr)
        return {};

    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

std::unique_ptr<juce::Drawable> LookResources::drawable (const char* resourceName)
{
    int size = 0;
    const char* data = EmbeddedResources::find (resourceName, size);

    if (data == nullptr)
        return nullptr;

    return drawableFromSvg (juce::String::fromUTF8 (data, size).toRawUTF8());
}

namespace
{
struct ParsedDrawings
{
    std::mutex lock;
    std::unordered_map<std::string, std::unique_ptr<juce::Drawable>> byText;
    int parses = 0;
};

ParsedDrawings& parsedDrawings()
{
    static ParsedDrawings drawings;
    return drawings;
}
} // namespace

std::unique_ptr<juce::Drawable> LookResources::drawableFromSvg (const char* svgText)
{
    // The pages ask for the same few icons and boxes many times; a copy of a parsed drawing
    // costs far less than reading the SVG again. An unreadable text is remembered too.
    auto& drawings = parsedDrawings();
    const std::scoped_lock hold (drawings.lock);
    auto [entry, isNew] = drawings.byText.try_emplace (svgText);
    if (isNew)
    {
        ++drawings.parses;
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
            entry->second = juce::Drawable::createFromSVG (*xml);
    }
    return entry->second != nullptr ? entry->second->createCopy() : nullptr;
}

int LookResources::svgTextsParsed()
{
    auto& drawings = parsedDrawings();
    const std::scoped_lock hold (drawings.lock);
    return drawings.parses;
}

juce::Image LookResources::iconImage (const char* resourceName, int size)
{
    const auto drawing = drawable (resourceName);

    if (drawing == nullptr)
        return {};

    juce::Image image (juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g (image);
        drawing->drawWithin (g, { 0.0f, 0.0f, (float) size, (float) size }, juce::RectanglePlacement::centred, 1.0f);
    }
    return image;
}
