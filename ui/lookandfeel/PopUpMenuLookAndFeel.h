/*
 * Declares a shared look that replaces the menu background, item painting and font of
 * LookAndFeel_V4, and inherits the rest, such as item sizing. Components take the one instance
 * from getInstance, and JUCE deletes it at shutdown, so callers must not delete it.
 */
#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Context and drop-down menus: a dark field with plain left-aligned items.
class PopUpMenuLookAndFeel : public juce::LookAndFeel_V4,
                             public juce::DeletedAtShutdown,
                             public LookAndFeelSingleton<PopUpMenuLookAndFeel>
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
};
