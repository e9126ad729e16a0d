#pragma once

#include "LookAndFeelSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The caret of the text editors. The framework's caret blinks by a timer that, once the caret
// was placed, runs for as long as its editor exists, focused or not, on a hidden page too; this
// one blinks only while its editor has the keyboard focus (the editor places its caret again
// when it gains or loses the focus) and looks the same.
class FocusedCaret : public juce::CaretComponent
{
public:
    explicit FocusedCaret (juce::Component* keyFocusOwner);
    ~FocusedCaret() override;

    void setCaretPosition (const juce::Rectangle<int>& characterArea) override;
    bool isBlinking() const noexcept { return blink.isTimerRunning(); }

private:
    struct Blink : juce::Timer
    {
        explicit Blink (FocusedCaret& c) : caret (c) {}
        void timerCallback() override;
        FocusedCaret& caret;
    };

    bool ownerHasFocus() const;
    bool shouldBeShown() const;

    juce::Component* owner;
    Blink blink { *this };
};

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
