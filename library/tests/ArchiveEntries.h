#pragma once

#include <juce_graphics/juce_graphics.h>

// A strip picture of the device's size, different for each seed, as a profile packs it.
inline juce::MemoryBlock stripPictureBytes (int seed)
{
    juce::Image image (juce::Image::ARGB, 156, 64, true);
    image.clear ({ seed * 10, 0, 20, 64 }, juce::Colours::white);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}

// What the framework's own reader finds in an archive the tests wrote.
inline juce::MemoryBlock archiveEntryBytes (const juce::File& archive, const juce::String& name)
{
    juce::ZipFile zip (archive);
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
    juce::MemoryBlock bytes;
    if (in != nullptr)
        in->readIntoMemoryBlock (bytes);
    return bytes;
}

inline juce::StringArray archiveEntryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}
