/*
 * Paints combo boxes and their popup menus as flat filled rectangles, with shapes from
 * MenuLookGeometry and colours from LookColours. getPopupMenuFont is the one source of the font:
 * menu items use it directly, and the box's label gets it through getComboBoxFont. The label
 * starts out empty in createComboBoxTextBox and receives its bounds and font in
 * positionComboBoxText.
 */
#include "RAVIXComboBoxLookAndFeel.h"

#include "AppFonts.h"
#include "LookColours.h"
#include "MenuLookGeometry.h"
#include "UiScale.h"

void RAVIXComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.setColour (LookColours::panel);
    g.fillRect (g.getClipBounds());
}

void RAVIXComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool, bool isHighlighted, bool, bool, const juce::String& text,
                                                  const juce::String&, const juce::Drawable*,
                                                  const juce::Colour* textColour)
{
    // A separator leaves just the menu background, with no line drawn.
    if (isSeparator)
        return;

    // The highlight wins over an item's own textColour: a coloured item is drawn in the panel
    // colour on accent while highlighted.
    if (isHighlighted)
    {
        g.setColour (LookColours::accent);
        g.fillRect (g.getClipBounds());
        g.setColour (LookColours::panel);
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : LookColours::lightText);
    }

    g.setFont (getPopupMenuFont());
    g.drawText (text, area, juce::Justification::centred, true);
}

juce::Font RAVIXComboBoxLookAndFeel::getPopupMenuFont()
{
    return fontWithHeight (appRegularFont, scaledPointSize (16.0f), 0.1f);
}

void RAVIXComboBoxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                             juce::ComboBox& box)
{
    g.setColour (LookColours::darkField);
    g.fillRect (0, 0, width, height);

    const auto arrow = MenuLookGeometry::comboArrow (width, height);
    juce::Path triangle;
    triangle.addTriangle (arrow.a, arrow.b, arrow.c);

    // withAlpha replaces the alpha of the found colour, so a disabled box shows its arrow at a
    // fifth of full strength.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 1.0f : 0.2f));
    g.fillPath (triangle);
}

juce::Font RAVIXComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return getPopupMenuFont();
}

juce::Label* RAVIXComboBoxLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    // The combo box takes ownership of the label.
    return new juce::Label ({}, {});
}

void RAVIXComboBoxLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (MenuLookGeometry::comboTextArea (box.getWidth(), box.getHeight()));
    label.setFont (getComboBoxFont (box));
}
