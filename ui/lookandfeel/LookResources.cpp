#include "LookResources.h"

#include "core/EmbeddedResources.h"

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

std::unique_ptr<juce::Drawable> LookResources::drawableFromSvg (const char* svgText)
{
    const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText));

    if (xml == nullptr)
        return nullptr;

    return juce::Drawable::createFromSVG (*xml);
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
