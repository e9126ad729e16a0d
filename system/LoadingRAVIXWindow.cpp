/*
 * Draws the logo scaled to fit and centred inside margin pixels per side; a null drawable leaves
 * just the background.
 */
#include "LoadingRAVIXWindow.h"

#include "ui/lookandfeel/LookResources.h"

LoadingRAVIXWindow::LoadingRAVIXWindow() : logo (LookResources::drawable ("ravix_logo_svg"))
{}

void LoadingRAVIXWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff252927));
    if (logo != nullptr)
        logo->drawWithin (g, getLocalBounds().reduced (margin).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
