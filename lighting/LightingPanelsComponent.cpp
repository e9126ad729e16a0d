/*
 * Keeps the panel rectangles in design units and scales them at each paint, so a new interface
 * scale applies at the next repaint.
 */
#include "LightingPanelsComponent.h"

#include "ui/lookandfeel/UiScale.h"

#include <cmath>

LightingPanelsComponent::LightingPanelsComponent (std::initializer_list<juce::Rectangle<int>> designPanels)
    : juce::Component ("viewportComponent"), panels (designPanels)
{}

juce::Rectangle<int> LightingPanelsComponent::scaled (juce::Rectangle<int> design)
{
    // Halves round up here, so that a 287-pixel panel covers all 431 rows at scale 1.5.
    const auto scale = [] (int n) { return (int) std::lround ((double) n * (double) uiScale); };
    // Position and size are rounded separately: at 1.5, x 11 and width 11 both become 17.
    return { scale (design.getX()), scale (design.getY()), scale (design.getWidth()), scale (design.getHeight()) };
}

void LightingPanelsComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (panelColour));
    for (const auto& panel : panels)
        g.fillRect (scaled (panel));
}
