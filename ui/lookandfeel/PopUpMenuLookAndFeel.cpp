/*
 * Paints pop-up menus in flat colours, taking item positions from MenuLookGeometry. Each item is
 * either a separator line or a text row, with an accent fill behind the text when highlighted.
 */
#include "PopUpMenuLookAndFeel.h"

#include "AppFonts.h"
#include "LookColours.h"
#include "MenuLookGeometry.h"

void PopUpMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.setColour (LookColours::darkField);
    // Fills whatever is being repainted, so the width and height arguments are not needed.
    g.fillRect (g.getClipBounds());
}

void PopUpMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool, bool isHighlighted, bool, bool, const juce::String& text,
                                              const juce::String&, const juce::Drawable*,
                                              const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (LookColours::lightText);
        g.drawRect (MenuLookGeometry::menuSeparatorLine (area), 1.0f);
        // Leaves before the highlight and text steps, so a separator shows neither.
        return;
    }

    if (isHighlighted)
    {
        g.setColour (LookColours::accent);
        g.fillRect (g.getClipBounds());
    }

    // Ticks, sub-menu arrows, shortcuts and icons are left out on purpose.
    g.setColour (textColour != nullptr ? *textColour : LookColours::lightText);
    g.setFont (getPopupMenuFont());
    g.drawText (text, MenuLookGeometry::menuItemTextArea (area), juce::Justification::topLeft, true);
}

juce::Font PopUpMenuLookAndFeel::getPopupMenuFont()
{
    // The base look measures items with this font too, so changing the height also changes the
    // size of the menu.
    return appRegularFont.withHeight (15.0f);
}
