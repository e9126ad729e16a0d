#include "LookResources.h"

#include "core/EmbeddedResources.h"

#include <atomic>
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
struct ParsedDrawing
{
    std::once_flag parsed;
    std::unique_ptr<juce::Drawable> drawing;
};

struct ParsedDrawings
{
    std::mutex lock;
    std::unordered_map<std::string, ParsedDrawing> byText;
    std::atomic<int> parses { 0 };
};

ParsedDrawings& parsedDrawings()
{
    static ParsedDrawings drawings;
    return drawings;
}

// The text's entry, parsed. The parse runs outside the map's lock: a thread that parses
// ahead holds up only whoever wants that same text.
const ParsedDrawing& parsedDrawing (const char* svgText)
{
    auto& drawings = parsedDrawings();
    ParsedDrawing* entry = nullptr;
    {
        const std::scoped_lock hold (drawings.lock);
        entry = &drawings.byText[svgText];
    }
    std::call_once (entry->parsed, [&] {
        ++drawings.parses;
        if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
            entry->drawing = juce::Drawable::createFromSVG (*xml);
    });
    return *entry;
}
} // namespace

std::unique_ptr<juce::Drawable> LookResources::drawableFromSvg (const char* svgText)
{
    // The pages ask for the same few icons and boxes many times; a copy of a parsed drawing
    // costs far less than reading the SVG again. An unreadable text is remembered too.
    const auto& entry = parsedDrawing (svgText);
    return entry.drawing != nullptr ? entry.drawing->createCopy() : nullptr;
}

void LookResources::parseAhead (const char* resourceName)
{
    int size = 0;
    if (const char* data = EmbeddedResources::find (resourceName, size))
        parsedDrawing (juce::String::fromUTF8 (data, size).toRawUTF8());
}

void LookResources::parseTextAhead (const char* svgText)
{
    parsedDrawing (svgText);
}

int LookResources::svgTextsParsed()
{
    return parsedDrawings().parses.load();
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
