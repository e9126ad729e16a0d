/*
 * Turns a picture named by a profile into the packed bytes of a scribble strip, and reads the
 * strip's number from such a name. loadBitmap puts the name through isBareFileName before it
 * builds a path, then loads, scales and packs the picture. Each refusal or failed load ends in an
 * empty block.
 */
#include "ScribblePicture.h"

#include "core/AppFolders.h"
#include "core/PictureHeader.h"
#include "core/TranslationManager.h"

#include <juce_graphics/juce_graphics.h>

bool ScribblePicture::isBareFileName (const juce::String& fileName)
{
    // Windows drops trailing dots and spaces, so ". ." would still name the parent.
    const auto significant = fileName.trimCharactersAtEnd (". ");
    return significant.isNotEmpty() && ! fileName.containsAnyOf ("/\\:") && ! fileName.startsWithChar ('~');
}

int32_t ScribblePicture::stripIndex (const juce::String& fileName)
{
    const auto baseName = fileName.fromLastOccurrenceOf ("\\", false, false)
                              .fromLastOccurrenceOf ("/", false, false)
                              .upToLastOccurrenceOf (".", false, false);
    if (! baseName.contains ("scribble"))
        return -1;
    const auto afterScribble = baseName.fromFirstOccurrenceOf ("scribble", false, false);
    // Without digits the number reads as 0, so the result is -1, as for a name lacking the word.
    // "scribble12b.png" reads 12 and gives 11.
    return afterScribble.initialSectionContainingOnly ("0123456789").getIntValue() - 1;
}

juce::MemoryBlock ScribblePicture::loadBitmap (const juce::String& fileName)
{
    juce::MemoryBlock bitmap;
    if (! isBareFileName (fileName))
    {
        DBG ("Scribble picture refused, not a bare file name: " << fileName);
        return bitmap;
    }
    const auto file = getAppDataFolder().getChildFile (fileName);
    if (! file.exists())
        return bitmap;
    juce::String why;
    const auto picture = PictureHeader::loadFile (file, why, kMaxSide, kMaxFileBytes);
    // A stated reason warns the user; a picture that is merely invalid gives the empty block
    // silently.
    if (why.isNotEmpty())
    {
        showWarningMessage (translateText ("Scribble Strip Picture Refused"),
                            file.getFullPathName() + translateText (" was not used: ") + why + ".");
        return bitmap;
    }
    if (! picture.isValid())
        return bitmap;

    const auto scaled = picture.rescaled (kWidth, kHeight, juce::Graphics::lowResamplingQuality);
    auto testIcon = getAppDataFolder().getChildFile ("testIcon.png");
    // An output stream on an existing file starts at its end, so without this the new PNG would
    // follow the old one's bytes.
    testIcon.deleteFile();
    if (juce::FileOutputStream stream (testIcon, 16384); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (scaled, stream);

    for (int band = 0; band * 8 < scaled.getHeight(); ++band)
    {
        // Columns 14 to 141 make 128 bytes a band, and 64 rows make 8 bands: 1024 bytes.
        for (int x = 14; x <= scaled.getWidth() - 15; ++x)
        {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8 && band * 8 + bit < scaled.getHeight(); ++bit)
            {
                const auto pixel = scaled.getPixelAt (x, band * 8 + bit);
                const bool opaqueBlack = pixel.getAlpha() == 255 && (pixel.getARGB() & 0x00FFFFFFu) == 0;
                // A band column that is black only in its top row gives 0xFE; a transparent pixel
                // counts as lit.
                if (! opaqueBlack)
                    byte = (uint8_t) (byte | (1u << bit));
            }
            bitmap.append (&byte, 1);
        }
    }
    return bitmap;
}
