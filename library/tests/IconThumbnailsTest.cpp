/*
 * Writes small one-colour PNG files into a temporary home and asks an IconThumbnails object for
 * them by file and cell side, then checks the size, colour and held bytes of what comes back.
 * TemporaryHome is created first in each test, so the folder outlives the thumbnails read from it.
 */
#include "library/IconThumbnails.h"

#include "testing/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
juce::File writePicture (const juce::File& file, int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream png;
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, png));
    EXPECT_TRUE (file.replaceWithData (png.getData(), png.getDataSize()));
    return file;
}

TEST (IconThumbnailsTest, APictureIsFittedIntoItsCellWithItsAspectAndNeverEnlarged)
{
    TemporaryHome home;
    IconThumbnails thumbnails;
    struct Case
    {
        int width, height, side, expectedWidth, expectedHeight;
    };
    // The longer side is brought down to the cell and the other follows: 300 x 900 in a cell of
    // 112 gives 300 * 112 / 900 = 37.3, so 37 wide. 4000 x 1 would shrink to no height at all, so
    // one pixel is kept.
    for (const auto& c : { Case { 1000, 500, 56, 56, 28 }, Case { 300, 900, 112, 37, 112 }, Case { 32, 32, 56, 32, 32 },
                           Case { 4000, 1, 56, 56, 1 } })
    {
        const auto file = writePicture (
            home.getFolder().getChildFile (juce::String (c.width) + "x" + juce::String (c.height) + ".png"), c.width,
            c.height, juce::Colours::orange);
        const auto thumbnail = thumbnails.get (file, c.side);
        EXPECT_EQ (thumbnail.getWidth(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ (thumbnail.getHeight(), c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ (thumbnail.getPixelAt (thumbnail.getWidth() / 2, thumbnail.getHeight() / 2), juce::Colours::orange);
    }
    EXPECT_TRUE (thumbnails.get (home.getFolder().getChildFile ("missing.png"), 56).isNull());
}

TEST (IconThumbnailsTest, WhatIsHeldStaysUnderTheCapWhateverTheFolderHolds)
{
    TemporaryHome home;
    const size_t cap = 10 * 56 * 56 * 4;
    IconThumbnails thumbnails (cap);
    const auto picture = writePicture (home.getFolder().getChildFile ("one.png"), 128, 128, juce::Colours::teal);
    for (int i = 0; i < 100; ++i)
    {
        const auto copy = home.getFolder().getChildFile ("icon" + juce::String (i) + ".png");
        ASSERT_TRUE (picture.copyFileTo (copy));
        EXPECT_TRUE (thumbnails.get (copy, 56).isValid());
        EXPECT_LE (thumbnails.getHeldBytes(), cap);
    }
    // The cap is 125440 bytes, ten thumbnails of 56 x 56 at four bytes a pixel. The lower bound
    // rules out a store that meets the cap by keeping nothing.
    EXPECT_GE (thumbnails.getHeldBytes(), cap / 2);
}

TEST (IconThumbnailsTest, AReplacedPictureIsReadAgain)
{
    TemporaryHome home;
    IconThumbnails thumbnails;
    const auto file = writePicture (home.getFolder().getChildFile ("icon.png"), 64, 64, juce::Colours::red);
    EXPECT_EQ (thumbnails.get (file, 56).getPixelAt (10, 10), juce::Colours::red);
    writePicture (file, 64, 48, juce::Colours::blue);
    // The new time differs from the first write even where the file system keeps coarse times.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    EXPECT_EQ (thumbnails.get (file, 56).getPixelAt (10, 10), juce::Colours::blue);
}
} // namespace
