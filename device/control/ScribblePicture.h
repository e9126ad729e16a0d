#pragma once

#include "core/PictureHeader.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// A scribble strip's picture file turned into the device's monochrome bitmap: 156 x 64
// pixels, bands of eight rows, one byte per column 14..141, bit i lit for row 8 x band + i
// unless that pixel is opaque black (1024 bytes).
class ScribblePicture
{
public:
    // Profiles name the picture, so only a bare file name inside the application-data
    // folder is read: no separators, drive, parent or home references.
    static bool isBareFileName (const juce::String& fileName);
    // The bitmap, or an empty block when the name is refused or the file cannot be decoded. A file
    // that is not a regular file or declares more than kMaxSide pixels a side is refused with a
    // warning before anything is decoded.
    // The scaled picture is also written to "testIcon.png" in the application-data folder.
    static juce::MemoryBlock loadBitmap (const juce::String& fileName);
    // "scribble2.png" gives strip 1; a name without "scribble" and a number gives -1.
    static int32_t stripIndex (const juce::String& fileName);

    static constexpr int kWidth = 156;
    static constexpr int kHeight = 64;
    // The strip shows 156 x 64; the caps are those of every picture read from the user's folders.
    static constexpr int kMaxSide = PictureHeader::maxUserPictureSide;
    static constexpr juce::int64 kMaxFileBytes = PictureHeader::maxUserPictureBytes;
};
