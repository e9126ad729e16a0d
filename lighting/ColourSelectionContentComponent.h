#pragma once

#include "ui/widgets/CellGrid.h"
#include "ui/widgets/ColourPalette.h"
#include "ui/widgets/RectangularColouredButton.h"

// The swatch view of a colour picker: the predefined colours and up to ten recent colours,
// each as a grid of five by two under its header.
class ColourSelectionContentComponent : public juce::Component,
                                        public juce::Button::Listener,
                                        public juce::ChangeListener
{
public:
    ColourSelectionContentComponent (ColourPalette* recentColours, ColourPalette* predefinedColours);
    ~ColourSelectionContentComponent() override;

    // Creates the swatches the recent colours need and gives every one its colour.
    void refreshRecentSwatches();

    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshRecentSwatches(); }
    void paint (juce::Graphics&) override;
    void resized() override;

    int getNumRecentSwatches() const noexcept { return recentSwatches.size(); }
    RectangularColouredButton& getRecentSwatch (int index) { return *recentSwatches[index]; }
    RectangularColouredButton& getPredefinedSwatch (int index) { return *predefinedSwatches[index]; }

    CellGrid recentGrid, predefinedGrid;

private:
    static constexpr float spacing = 4.0f;

    void layOutGrid (CellGrid& grid, juce::Rectangle<int> area, juce::OwnedArray<RectangularColouredButton>& swatches);

    int margin = 0, headerHeight = 0, gridHeight = 0;
    juce::Label predefinedHeader, recentHeader;
    juce::OwnedArray<RectangularColouredButton> predefinedSwatches, recentSwatches;
    ColourPalette* recentPalette;
    ColourPalette* predefinedPalette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelectionContentComponent)
};
