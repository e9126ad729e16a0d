/*
 * Draws the parts of a file row, with positions from FileRowGeometry at the current uiScale. The
 * constructor gets three drawings, which the const paint methods reuse; each is tested for null
 * first, so a drawing that did not load is left out. parseDrawingsAhead needs no painter and is
 * meant to run before the first one is built.
 */
#include "FileRowPainter.h"

#include "AppFonts.h"
#include "FileRowGeometry.h"
#include "LookColours.h"
#include "LookResources.h"
#include "UiScale.h"

namespace
{
// A 24-unit check mark, recoloured to the accent when drawn.
const char* const checkMarkSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
    R"(<path fill="#000000" d="M9 16.17 4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z"/></svg>)";
} // namespace

FileRowPainter::FileRowPainter()
    : checkMark (LookResources::drawableFromSvg (checkMarkSvg)), plus (LookResources::drawable ("sample_add_svg")),
      minus (LookResources::drawable ("sample_delete_svg"))
{
    // replaceColour matches the exact colour, so the fill in checkMarkSvg has to stay black for
    // the accent to apply.
    if (checkMark != nullptr)
        checkMark->replaceColour (juce::Colours::black, LookColours::accent);
}

void FileRowPainter::parseDrawingsAhead()
{
    // This list has to name the same drawings as the constructor.
    LookResources::parseTextAhead (checkMarkSvg);
    LookResources::parseAhead ("sample_add_svg");
    LookResources::parseAhead ("sample_delete_svg");
}

juce::Font FileRowPainter::rowFont (bool selected)
{
    return fontWithHeight (selected ? appBoldFont : appRegularFont, scaledPointSize (13.0f), 0.05f);
}

void FileRowPainter::paintName (juce::Graphics& g, int width, int height, const juce::Font& font,
                                const juce::String& text)
{
    const int x = FileRowGeometry::textIndent (uiScale);
    g.setColour (LookColours::lightText);
    g.setFont (font);
    g.drawFittedText (text, x, 0, width - x, height, juce::Justification::centredLeft, 1);
}

void FileRowPainter::paintCheckMark (juce::Graphics& g, int height) const
{
    if (checkMark != nullptr)
        checkMark->drawWithin (g, FileRowGeometry::markerArea (height, uiScale), juce::RectanglePlacement::centred,
                               1.0f);
}

void FileRowPainter::paintPlusMinus (juce::Graphics& g, const juce::Rectangle<float>& area, bool isOpen) const
{
    // Both operands are lvalues of one type, so the choice yields a reference and no ownership
    // moves.
    if (auto* drawing = (isOpen ? minus : plus).get())
        drawing->drawWithin (g, FileRowGeometry::plusMinusArea (area, uiScale), juce::RectanglePlacement::centred,
                             1.0f);
}
