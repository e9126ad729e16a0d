#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

// The size a PNG, JPEG or GIF picture declares in its header, read without decoding it, so that a
// small file declaring an enormous picture is refused before the decoder allocates for it.
class PictureHeader
{
public:
    struct Size
    {
        juce::int64 width = 0;
        juce::int64 height = 0;
    };

    // False when the bytes are not a PNG, JPEG or GIF header the framework's decoders would take.
    // A GIF's size is the largest of its canvas and of every frame it holds.
    static bool readSize (const void* data, size_t size, Size& result);

    // Empty when the picture may be decoded: a known format no wider or taller than maxSide;
    // otherwise why not.
    static juce::String check (const void* data, size_t size, int maxSide);

    // Any camera picture fits (4032 x 3024 is common), at 64 MB decoded at most.
    static constexpr int maxUserPictureSide = 4096;
    static constexpr juce::int64 maxUserPictureBytes = 32 * 1024 * 1024;

    // A picture from a folder the user can write: only a regular file within the byte cap whose
    // header passes check() is decoded. A null image otherwise, with the reason in why (empty
    // when the file decoded to nothing).
    static juce::Image loadFile (const juce::File& file, juce::String& why, int maxSide = maxUserPictureSide,
                                 juce::int64 maxBytes = maxUserPictureBytes);
};
