#pragma once

#include <juce_core/juce_core.h>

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
    static bool readSize (const void* data, size_t size, Size& result);

    // Empty when the picture may be decoded: a known format no wider or taller than maxSide;
    // otherwise why not.
    static juce::String check (const void* data, size_t size, int maxSide);
};
