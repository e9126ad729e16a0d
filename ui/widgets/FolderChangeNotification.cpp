/*
 * Shortens a path by walking whole code points and counting the UTF-16 units each one needs.
 */
#include "FolderChangeNotification.h"

juce::String FolderChangeNotification::limitToWindowsPathLength (const juce::String& fullPath)
{
    constexpr size_t maxUnits = 259;
    size_t units = 0;
    juce::String cut;

    for (auto p = fullPath.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const size_t needed = c >= 0x10000 ? 2 : 1;

        // With 258 units used, a character needing 2 would reach 260, so the cut ends at 258.
        if (units + needed > maxUnits)
            break;

        units += needed;
        cut << juce::String::charToString (c);
    }

    return cut;
}
