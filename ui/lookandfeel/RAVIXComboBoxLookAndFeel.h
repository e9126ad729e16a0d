/*
 * Declares a JUCE look that replaces the painting of combo boxes, their text labels and their
 * popup menus. JUCE calls these overrides during layout and painting; the class adds no fields of
 * its own, so nothing is remembered here from one call to the next. DeletedAtShutdown makes JUCE
 * delete a remaining instance at shutdown, so an instance has to live on the heap.
 */
#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Combo boxes and the menus they open: a flat dark box with a small arrow.
class RAVIXComboBoxLookAndFeel : public juce::LookAndFeel_V4,
                                 public juce::DeletedAtShutdown,
                                 public LookAndFeelSingleton<RAVIXComboBoxLookAndFeel>
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
