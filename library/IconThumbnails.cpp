/*
 * Caches shrunken pictures by file path and drops the least recently used ones when they exceed a
 * byte budget. The map and the recency list refer to each other and must change together; the
 * front of the list is the oldest entry.
 */
#include "IconThumbnails.h"

#include "core/PictureHeader.h"

namespace
{
// Halving steps before the last one keep the small picture from the aliasing of one large step.
juce::Image fitInto (juce::Image picture, int side)
{
    // The cap of 1.0 prevents enlarging. For a side of 56, 300 x 150 aims at 56 x 28: it is halved
    // to 150 x 75 and 75 x 37, then resized once more.
    const auto scale = juce::jmin (1.0, (double) side / juce::jmax (picture.getWidth(), picture.getHeight()));
    const auto width = juce::jmax (1, juce::roundToInt (picture.getWidth() * scale));
    const auto height = juce::jmax (1, juce::roundToInt (picture.getHeight() * scale));
    while (picture.getWidth() >= 2 * width && picture.getHeight() >= 2 * height)
        picture = picture.rescaled (picture.getWidth() / 2, picture.getHeight() / 2,
                                    juce::Graphics::highResamplingQuality);
    if (picture.getWidth() != width || picture.getHeight() != height)
        picture = picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
    return picture;
}
} // namespace

juce::Image IconThumbnails::get (const juce::File& file, int side)
{
    const auto key = file.getFullPathName();
    const auto modified = file.getLastModificationTime();
    const auto fileBytes = file.getSize();
    auto found = entries.find (key);
    if (found != entries.end())
    {
        auto& entry = found->second.first;
        if (entry.modified == modified && entry.fileBytes == fileBytes && entry.side == side)
        {
            // Splicing moves the node without invalidating the iterator stored in the map.
            recency.splice (recency.end(), recency, found->second.second);
            return entry.picture;
        }
        forget (found);
    }

    // An unreadable file is cached too, with an empty picture, so it isn't read again on each
    // paint.
    Entry entry { modified, fileBytes, side, {}, sizeof (Entry) };
    juce::String why;
    auto picture = PictureHeader::loadFile (file, why);
    if (picture.isValid())
    {
        entry.picture = fitInto (std::move (picture), side);
        entry.bytes += (size_t) entry.picture.getWidth() * (size_t) entry.picture.getHeight() * 4;
    }
    heldBytes += entry.bytes;
    const auto position = recency.insert (recency.end(), key);
    entries.emplace (key, std::make_pair (entry, position));
    // The newest entry stays even if it exceeds the budget alone.
    while (heldBytes > maxBytes && recency.size() > 1)
        forget (entries.find (recency.front()));
    return entry.picture;
}

void IconThumbnails::forget (std::map<juce::String, std::pair<Entry, Recency::iterator>>::iterator found)
{
    // The map entry goes last, as it holds both the size and the list position.
    heldBytes -= found->second.first.bytes;
    recency.erase (found->second.second);
    entries.erase (found);
}
