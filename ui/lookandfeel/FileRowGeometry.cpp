/*
 * Works out the text, mark and rectangles of file rows from strings, sizes and a scale, without
 * painting or touching the disk.
 */
#include "FileRowGeometry.h"

#include "UiScale.h"

#include <juce_core/juce_core.h>

namespace FileRowGeometry
{
juce::String nameAfterLastSeparator (const juce::String& fullPath)
{
    // A path without a separator comes back whole, and one that ends in a separator gives an empty
    // string.
    return fullPath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
}

juce::String profileRowText (const juce::String& fullPath, const juce::String& filename, int width, bool isDirectory)
{
    if (width > 250 && ! isDirectory)
        return juce::File::createFileWithoutCheckingPath (fullPath).getFileNameWithoutExtension();

    return filename;
}

bool isLastLoadedProfile (const juce::String& fullPath, const juce::String& lastLoadedProfile)
{
    // Folders are not compared, so files of the same name in two folders both match.
    return nameAfterLastSeparator (fullPath) == lastLoadedProfile;
}

MicProfileRow micProfileRow (const juce::String& fullPath, const juce::String& filename, bool isDirectory,
                             const juce::String& loadedFullPath, const juce::String& loadedName, bool dirty)
{
    const auto name = nameAfterLastSeparator (fullPath);
    // The name decides only while no full path is known.
    const bool nameMatch = loadedFullPath.isEmpty() && name == loadedName;
    const int lastDot = name.lastIndexOfChar ('.');
    // Testing for above 0 keeps a name such as .hidden whole, while take.1.xml becomes take.1.
    auto displayName = lastDot > 0 ? name.substring (0, lastDot) : name;

    MicProfileRow row;
    row.marked = fullPath == loadedFullPath || nameMatch;

    if (row.marked && dirty)
        displayName << "*";

    row.text = isDirectory ? filename : displayName;
    return row;
}

int textIndent (float scale)
{
    return scaledLength (48.0f, scale);
}

juce::Rectangle<float> markerArea (int rowHeight, float scale)
{
    const float side = (float) scaledLength (16.0f, scale);
    // With a side of 16, a row 24 high puts the square at x 16, y 4.
    return { side, ((float) rowHeight - side) / 2.0f, side, side };
}

juce::Rectangle<float> plusMinusArea (juce::Rectangle<float> area, float scale)
{
    return area.reduced ((float) scaledLength (5.0f, scale));
}
} // namespace FileRowGeometry
