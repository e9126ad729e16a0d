/*
 * Draws a toggle row from fonts prepared in resized and an icon that is either given or made on
 * demand. The two setIcon overloads replace each other's result, so the last call wins.
 * paintButton runs a pending maker once and keeps its image for later paints.
 */
#include "ListButton.h"

#include "ui/lookandfeel/AppFonts.h"
#include "ui/lookandfeel/UiScale.h"

ListButton::ListButton (const juce::String& nameOfComponent, juce::Justification justificationToUse, float nominalSize)
    : DragDropToggleButton (nameOfComponent), justification (justificationToUse), nominalFontSize (nominalSize)
{}

void ListButton::setIcon (const juce::Image& image)
{
    icon = image;
    // Drops a maker still waiting, which would otherwise overwrite this image at the next paint.
    iconMaker = nullptr;
    hasIcon = true;
    repaint();
}

void ListButton::setIcon (std::function<juce::Image()> makeIcon)
{
    icon = {};
    iconMaker = std::move (makeIcon);
    hasIcon = true;
    repaint();
}

juce::Rectangle<int> ListButton::textArea (int width, int height, juce::Justification justification, bool withIcon)
{
    // Left-aligned text gets a margin: if lengths scale by 1, a row 200 wide without an icon has
    // text from 8 to 192.
    if (justification.getFlags() == juce::Justification::centredLeft)
        return { scaledLength (8.0f), 0, width - scaledLength (withIcon ? 32.0f : 16.0f), height };

    return { 0, 0, withIcon ? width - scaledLength (32.0f) : width, height };
}

juce::Rectangle<int> ListButton::iconArea (int width)
{
    // The icon starts 31 from the right edge and is 24 wide, which leaves a margin of 7.
    return { width - scaledLength (31.0f), scaledLength (7.0f), scaledLength (24.0f), scaledLength (24.0f) };
}

void ListButton::resized()
{
    // The fraction is cut off before scaling, so 14.5 counts as 14.
    const auto height = scaledPointSize ((float) (int) nominalFontSize);
    regularFont = fontWithHeight (appRegularFont, height, 0.05f);
    boldFont = fontWithHeight (appBoldFont, height, 0.05f);
}

void ListButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();

    if (on)
        g.fillAll (onColour);
    else
        g.fillAll (down || highlighted || dragOver ? juce::Colour (0xff49514e) : offColour);

    g.setFont (on ? boldFont : regularFont);
    g.setColour (on ? offColour : juce::Colour (isEnabled() ? 0xffd7d7d7 : 0x7fd7d7d7));
    g.drawText (getButtonText(), textArea (getWidth(), getHeight(), justification, hasIcon), justification, true);

    if (hasIcon && iconMaker != nullptr)
    {
        icon = iconMaker();
        // Cleared even if the maker gave an empty image, so it is not tried again.
        iconMaker = nullptr;
    }
    if (hasIcon)
        g.drawImage (icon, iconArea (getWidth()).toFloat(), juce::RectanglePlacement::stretchToFit);
}
