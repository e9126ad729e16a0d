#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Text editors: a track-less scroll-bar thumb and an accent caret.
class RAVIXTextEditorLookAndFeel : public juce::LookAndFeel_V4,
                                   public juce::DeletedAtShutdown,
                                   public LookAndFeelSingleton<RAVIXTextEditorLookAndFeel>
{
public:
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
};
