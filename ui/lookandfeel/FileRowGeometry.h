#pragma once

#include <juce_graphics/juce_graphics.h>

// What the rows of the file lists and trees show, and where.
namespace FileRowGeometry
{
// The part of a full path after its last separator.
juce::String nameAfterLastSeparator (const juce::String& fullPath);

// Wide lists show plain files without their extension.
juce::String profileRowText (const juce::String& fullPath, const juce::String& filename, int width, bool isDirectory);

bool isLastLoadedProfile (const juce::String& fullPath, const juce::String& lastLoadedProfile);

struct MicProfileRow
{
    juce::String text;
    bool marked = false;
};

MicProfileRow micProfileRow (const juce::String& fullPath, const juce::String& filename, bool isDirectory,
                             const juce::String& loadedFullPath, const juce::String& loadedName, bool dirty);

int textIndent (float scale);

// The check mark's square at the left of a row.
juce::Rectangle<float> markerArea (int rowHeight, float scale);

juce::Rectangle<float> plusMinusArea (juce::Rectangle<float> area, float scale);
} // namespace FileRowGeometry
