#pragma once

#include <juce_graphics/juce_graphics.h>

#include <list>
#include <map>

// The icon list's pictures, each kept at the size it is drawn: a picture is decoded once, scaled
// down and let go, so that a folder of camera-sized pictures costs what its thumbnails do. The
// thumbnails drawn least recently are dropped once they hold more than maxBytes together.
// Message thread only.
class IconThumbnails
{
public:
    // Some hundred screens of thumbnails of 56 pixels, some dozen at twice that.
    static constexpr size_t defaultMaxBytes = 32 * 1024 * 1024;

    explicit IconThumbnails (size_t byteCap = defaultMaxBytes) : maxBytes (byteCap) {}

    // The picture of the file fitted into side x side pixels, its aspect kept (never enlarged);
    // null when it is no readable picture. A file changed since it was read is read again.
    juce::Image get (const juce::File& file, int side);

    size_t getHeldBytes() const noexcept { return heldBytes; }

private:
    struct Entry
    {
        juce::Time modified;
        juce::int64 fileBytes = 0;
        int side = 0;
        juce::Image picture;
        size_t bytes = 0;
    };
    using Recency = std::list<juce::String>;

    void forget (std::map<juce::String, std::pair<Entry, Recency::iterator>>::iterator found);

    size_t maxBytes;
    size_t heldBytes = 0;
    Recency recency;
    std::map<juce::String, std::pair<Entry, Recency::iterator>> entries;
};
