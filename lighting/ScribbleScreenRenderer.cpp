/*
 * Draws the text and the icon on separate transparent layers, because each has its own darkness
 * threshold, then merges them pixel by pixel into pure black or pure transparency. The number is
 * measured first, since its width decides where the icon may start. writePng is independent of
 * render and takes any valid image.
 */
#include "ScribbleScreenRenderer.h"

#include "core/AppFolders.h"
#include "library/IconComponent.h"
#include "ui/lookandfeel/AppFonts.h"

#include <cmath>

namespace
{
// The light tone has alpha 0, so an untouched layer pixel can never pass as dark.
constexpr juce::uint32 darkPixel = 0xff000000u, lightPixel = 0x00ffffffu;
constexpr int numberLeft = 22, marginWithoutNumber = 11;
} // namespace

// The alpha test is needed because images with premultiplied colour give back a fully transparent
// pixel as black, which brightness alone would count as dark.
bool ScribbleScreenRenderer::isDarkIconPixel (juce::Colour pixel)
{
    return IconComponent::brightness (pixel) < 0.3f && pixel.getAlpha() != 0;
}

bool ScribbleScreenRenderer::isDarkTextPixel (juce::Colour pixel)
{
    return IconComponent::brightness (pixel) < 0.5f && pixel.getAlpha() != 0;
}

juce::Image ScribbleScreenRenderer::render (const Screen& screen)
{
    juce::Image iconLayer (juce::Image::ARGB, width, height, true);
    juce::Image output (juce::Image::ARGB, width, height, true);
    juce::Image textLayer (juce::Image::ARGB, width, height, true);
    iconLayer.clear (iconLayer.getBounds(), juce::Colour (lightPixel));
    textLayer.clear (textLayer.getBounds(), juce::Colour (lightPixel));

    int iconLeft = marginWithoutNumber;
    int textBand = 0;
    {
        // The inner scope ends this context before the layer's pixels are read for the merge.
        juce::Graphics text (textLayer);
        text.setFont (fontWithHeight (appRegularFont, 50.0f));
        text.setColour (juce::Colour (darkPixel));

        if (screen.channelNumber.isNotEmpty())
        {
            const auto numberWidth = (int) std::ceil (text.getCurrentFont().getStringWidthFloat (screen.channelNumber));
            text.drawText (screen.channelNumber, numberLeft, 0, numberWidth, 48, juce::Justification::topLeft, false);
            iconLeft = numberLeft + numberWidth;
        }

        if (screen.showText)
        {
            // Under an icon the text takes a fixed band, whatever size was chosen.
            text.setFont (fontWithHeight (appRegularFont, screen.showIcon ? 40.0f : screen.textHeight));
            // Both boxes are centred on x = 128, since 21 + 214 / 2 = 128. The tall one starts at
            // -4, which puts the line's middle at y = 60, a little above the centre of the
            // picture.
            const auto line = screen.text.substring (0, maxTextLength);
            const auto box = screen.showIcon ? juce::Rectangle<int> (21, 100, 214, 24)
                                             : juce::Rectangle<int> (21, -4, 214, 128);
            textBand = screen.showIcon ? 30 : 134;
            text.drawText (line, box, juce::Justification::centred, false);
        }
    }

    if (screen.showIcon && screen.icon.isValid())
    {
        // Centred between the number and the mirrored margin, above the text band.
        juce::Graphics icon (iconLayer);
        // Low quality avoids blending neighbouring pixels, which would create grey tones for the
        // threshold to decide on.
        icon.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        // A number 50 wide gives iconLeft = 72 and a width of 2 * (128 - 72) = 112, so the area
        // ends at 184, as far from the right edge as it starts from the left. With text the height
        // is 128 - 30 = 98.
        const juce::Rectangle<float> area ((float) iconLeft, 0.0f, 2.0f * (float) (128 - iconLeft),
                                           (float) (height - textBand));
        icon.drawImage (screen.icon, area, juce::RectanglePlacement::centred);
    }

    const juce::Image::BitmapData icons (iconLayer, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData texts (textLayer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (output, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto dark = isDarkIconPixel (icons.getPixelColour (x, y))
                              || isDarkTextPixel (texts.getPixelColour (x, y));
            // The comparison acts as an exclusive or: inverted turns dark pixels light and the
            // empty background black.
            pixels.setPixelColour (x, y, juce::Colour (dark != screen.inverted ? darkPixel : lightPixel));
        }
    }
    return output;
}

// Encodes in memory first, so a null picture or a failed encoding returns before the file is
// touched.
bool ScribbleScreenRenderer::writePng (const juce::Image& picture, const juce::File& file)
{
    juce::MemoryOutputStream encoded;
    if (! picture.isValid() || ! juce::PNGImageFormat().writeImageToStream (picture, encoded))
        return false;
    return writeDataToFile (file, encoded.getData(), encoded.getDataSize());
}
