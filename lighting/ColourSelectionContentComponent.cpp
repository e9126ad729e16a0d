/*
 * Shows two grids of colour swatches, one filled from the predefined palette at construction and
 * one refreshed from the recent palette. A click hands the swatch's colour to the enclosing
 * ColourSelectionManager and then adds it to the recent palette. Neither palette is owned here:
 * both must be non-null, and the recent one must outlive this component, whose destructor still
 * calls it. The layout computed in resized() is also what paint() uses to place its separator
 * lines.
 */
#include "ColourSelectionContentComponent.h"

#include "ColourSelectionManager.h"

#include "LightingFont.h"

#include "core/TranslationManager.h"
#include "ui/lookandfeel/UiScale.h"

ColourSelectionContentComponent::ColourSelectionContentComponent (ColourPalette* recentColours,
                                                                  ColourPalette* predefinedColours)
    : predefinedHeader ("predefinedColoursHeader", translateText ("PREDEFINED COLORS")),
      recentHeader ("recentlyUsedColoursHeader", translateText ("RECENT COLORS")), recentPalette (recentColours),
      predefinedPalette (predefinedColours)
{
    for (auto* header : { &predefinedHeader, &recentHeader })
    {
        header->setColour (juce::Label::textColourId, juce::Colour (0xffd7d7d7));
        header->setFont (fontWithScaledHeight (12.0f, 0.1f));
        addAndMakeVisible (header);
    }

    for (int i = 0; i < predefinedPalette->size(); ++i)
    {
        auto* swatch = predefinedSwatches.add (new RectangularColouredButton (
            "predefinedColoursButton" + juce::String (i), predefinedPalette->getColour (i)));
        swatch->addListener (this);
        addAndMakeVisible (swatch);
    }

    refreshRecentSwatches();
    recentPalette->addChangeListener (this);
}

ColourSelectionContentComponent::~ColourSelectionContentComponent()
{
    for (auto* swatches : { &predefinedSwatches, &recentSwatches })
        for (auto* swatch : *swatches)
            swatch->removeListener (this);

    // The palette lives on after this component, so staying registered would leave it with a
    // dangling listener.
    recentPalette->removeChangeListener (this);
}

void ColourSelectionContentComponent::refreshRecentSwatches()
{
    // Existing buttons are reused and only missing ones are made: with 3 swatches and 5 colours,
    // indexes 3 and 4 are added.
    if (recentSwatches.size() < recentPalette->size())
    {
        for (int i = recentSwatches.size(); i < recentPalette->size(); ++i)
        {
            auto* swatch = recentSwatches.add (
                new RectangularColouredButton ("recentColourButton" + juce::String (i), recentPalette->getColour (i)));
            swatch->addListener (this);
            addAndMakeVisible (swatch);
        }
        // New swatches have no bounds yet, and adding children does not trigger a layout by
        // itself.
        resized();
    }

    // Every position is recoloured, not just the new ones, since a palette change can affect any
    // index.
    for (int i = 0; i < recentPalette->size(); ++i)
    {
        recentSwatches[i]->setColour (recentPalette->getColour (i));
        recentSwatches[i]->repaint();
    }
}

void ColourSelectionContentComponent::buttonClicked (juce::Button* button)
{
    auto* swatch = dynamic_cast<RectangularColouredButton*> (button);
    if (swatch == nullptr || ! (predefinedSwatches.contains (swatch) || recentSwatches.contains (swatch)))
        return;

    // Taken as a copy, so recolouring the swatches as a result of the calls below cannot change
    // the value being passed on.
    const auto colour = swatch->colour;
    // The picker is looked up through the parents at click time; without one, the colour still
    // goes to the recent palette.
    if (auto* picker = findParentComponentOfClass<ColourSelectionManager>())
        picker->setColour (colour, true);

    recentPalette->addColour (colour);
}

void ColourSelectionContentComponent::layOutGrid (CellGrid& grid, juce::Rectangle<int> area,
                                                  juce::OwnedArray<RectangularColouredButton>& swatches)
{
    grid.area = area;
    grid.marginX = grid.marginY = grid.gapX = grid.gapY = margin;
    grid.computeCells();

    // Swatches beyond the number of computed cells get empty bounds, which hides them without
    // removing them.
    for (int i = 0; i < swatches.size(); ++i)
        swatches[i]->setBounds (i < grid.cells.size() ? grid.cells[i] : juce::Rectangle<int>());
}

void ColourSelectionContentComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Must be set before layOutGrid(), which uses it for the grid's margins and gaps.
    margin = scaledLength (spacing);
    // Integer division drops fractions: a height of 250 with a margin of 10 gives headers of 19
    // and grids of 83, so the grids start at y 49 and 171.
    headerHeight = (h - 2 * margin) / 12;
    gridHeight = (h - 5 * margin) * 5 / 12;

    predefinedHeader.setBounds (margin, margin, w, headerHeight);
    layOutGrid (predefinedGrid, { margin, headerHeight + 3 * margin, w - 8, gridHeight }, predefinedSwatches);
    recentHeader.setBounds (margin, headerHeight + 3 * margin + gridHeight, w, headerHeight);
    layOutGrid (recentGrid, { margin, 2 * headerHeight + 5 * margin + gridHeight, w - 8, gridHeight }, recentSwatches);
}

void ColourSelectionContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff353937));

    const auto w = getWidth();
    const auto thickness = (float) scaledLength (2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff59b1b6), (float) margin, 0.0f,
                                             juce::Colours::transparentBlack, (float) (w + margin), 0.0f, false));

    // Each line sits one margin below its header and one above its grid, at y 39 and 161 for a
    // height of 250 and a margin of 10; a change to the offsets in resized() must be repeated
    // here.
    for (const auto y : { headerHeight + 2 * margin, 2 * headerHeight + 4 * margin + gridHeight })
        g.fillRect (juce::Rectangle<float> ((float) margin, (float) y, (float) w, thickness));
}
