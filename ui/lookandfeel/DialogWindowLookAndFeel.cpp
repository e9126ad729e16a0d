/*
 * Paints a dialog's title bar and makes its close button. The name is measured first,
 * TitleBarGeometry places icon and name from that width, and the icon then pushes the name to the
 * right. The button paints itself later, over the bar.
 */
#include "DialogWindowLookAndFeel.h"

#include "AppFonts.h"
#include "DialogWindowLookAndFeel_DocumentWindowButton.h"
#include "LookColours.h"
#include "TitleBarGeometry.h"
#include "UiScale.h"

void DialogWindowLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                          int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                          bool drawTitleTextOnLeft)
{
    if (w * h == 0)
        return;

    g.fillAll (LookColours::titleBar);

    const auto font = fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f);
    // Rounded up, since a width cut to whole pixels could be too small for the name and shorten it
    // with an ellipsis.
    const int nameW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    const auto iconSize = TitleBarGeometry::iconSize (font.getHeight(), icon);
    auto placement = TitleBarGeometry::titlePlacement (w, titleSpaceX, titleSpaceW, nameW, iconSize.iconW,
                                                       drawTitleTextOnLeft);

    // The icon pointer is followed only when its computed width is above zero.
    if (iconSize.iconW > 0)
    {
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, placement.textX, (h - iconSize.iconH) / 2, iconSize.iconW, iconSize.iconH,
                           juce::RectanglePlacement::centred, false);
        // Both change by the same amount, so the right edge stays: x 10 and width 120 with an icon
        // of 20 become 30 and 100.
        placement.textX += iconSize.iconW;
        placement.textW -= iconSize.iconW;
    }

    // Replaces the fill that the icon's opacity applied to, so the name isn't dimmed in an
    // inactive window.
    g.setColour (LookColours::lightText);
    g.setFont (font);
    g.drawText (window.getName(), placement.textX, 0, placement.textW, h, juce::Justification::centredLeft, true);
}

juce::Button* DialogWindowLookAndFeel::createDocumentWindowButton (int buttonType)
{
    // Dialogs can only be closed, whatever buttons their caller asks for.
    if (buttonType != juce::DocumentWindow::closeButton)
        return nullptr;

    // Drawn in a unit square; the button scales it to its own size. The window that asked for the
    // button owns it.
    juce::Path cross;
    cross.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.1f);
    cross.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, 0.1f);
    return new DialogWindowLookAndFeel_DocumentWindowButton ("close", LookColours::lightText, cross, cross);
}
