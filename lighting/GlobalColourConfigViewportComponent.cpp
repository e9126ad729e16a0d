/*
 * Paints the background behind the left column of the scrolled lighting page; resized stores the
 * scaled 460 by 287 rectangle that paint then fills.
 */
#include "GlobalColourConfigViewportComponent.h"

#include "LightingPanelsComponent.h"

GlobalColourConfigViewportComponent::GlobalColourConfigViewportComponent() : juce::Component ("viewportComponent")
{}

void GlobalColourConfigViewportComponent::resized()
{
    panelArea = LightingPanelsComponent::scaled ({ 0, 0, 460, 287 });
}

void GlobalColourConfigViewportComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (LightingPanelsComponent::panelColour));
    g.fillRect (panelArea);
}
