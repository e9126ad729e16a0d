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

juce::CaretComponent* RAVIXTextEditorLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = new juce::CaretComponent (keyFocusOwner);
    caret->setColour (juce::CaretComponent::caretColourId, LookColours::accent);
    return caret;
}
