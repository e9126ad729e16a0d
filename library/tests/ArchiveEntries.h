#pragma once

#include <juce_core/juce_core.h>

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
