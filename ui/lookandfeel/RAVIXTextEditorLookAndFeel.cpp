/*
 * Draws the text editor's scroll-bar thumb and runs a caret whose blinking follows the keyboard
 * focus. Each setCaretPosition call starts or stops the timer and updates the visibility at once;
 * from then on timerCallback flips it. The timer also ends itself at the first tick without focus,
 * so the blinking stops even if the caret is not placed again.
 */
#include "RAVIXTextEditorLookAndFeel.h"

#include "LookColours.h"
#include "MenuLookGeometry.h"

void RAVIXTextEditorLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width,
                                                int height, bool isScrollbarVertical, int thumbStartPosition,
                                                int thumbSize, bool isMouseOver, bool)
{
    const auto thumb = MenuLookGeometry::scrollbarThumb (x, y, width, height, isScrollbarVertical, thumbStartPosition,
                                                         thumbSize);
    g.setColour (isMouseOver ? juce::Colour (0xffdfdfdf) : LookColours::lightText);
    g.fillRoundedRectangle (thumb.toFloat(), 4.0f);
}

namespace
{
// The framework's blink interval.
constexpr int blinkMilliseconds = 380;
} // namespace

FocusedCaret::FocusedCaret (juce::Component* keyFocusOwner)
    : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner)
{}

FocusedCaret::~FocusedCaret()
{
    blink.stopTimer();
}

bool FocusedCaret::ownerHasFocus() const
{
    // Focus in a child of the owner does not count (false). Without an owner the caret acts as
    // focused.
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool FocusedCaret::shouldBeShown() const
{
    return owner == nullptr
           || (owner->hasKeyboardFocus (false) && ! owner->isCurrentlyBlockedByAnotherModalComponent());
}

void FocusedCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // Starting a running timer resets its countdown, so a caret that was just moved stays visible
    // for a full 380 ms. The base method is not called, as it would start the framework's own
    // timer.
    if (ownerHasFocus())
        blink.startTimer (blinkMilliseconds);
    else
        blink.stopTimer();
    setVisible (shouldBeShown());
    setBounds (characterArea.withWidth (2));
}

void FocusedCaret::Blink::timerCallback()
{
    // Focused but behind a modal window the caret hides and blinks on once that has gone.
    if (! caret.ownerHasFocus())
        stopTimer();
    caret.setVisible (caret.shouldBeShown() && ! caret.isVisible());
}

juce::CaretComponent* RAVIXTextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = new FocusedCaret (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, LookColours::accent);
    return caret;
}
