/*
 * Places a page of fixed scaled size in a viewport that is centred across the tab and scrolls once
 * the tab is smaller than the page.
 */
#include "SystemConfig.h"

#include "ui/lookandfeel/UiScale.h"

// page is declared before root, so it receives modelRoot before the move empties it.
SystemConfig::SystemConfig (std::shared_ptr<juce::ValueTree> modelRoot) : page (modelRoot), root (std::move (modelRoot))
{
    addAndMakeVisible (viewport);
    // false keeps the viewport from deleting the page, which is a member here.
    viewport.setViewedComponent (&page, false);
    viewport.setScrollBarThickness (8);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffd7d7d7));
}

SystemConfig::~SystemConfig()
{
    viewport.setViewedComponent (nullptr, false);
}

void SystemConfig::addActionListener (juce::ActionListener* listener)
{
    page.addActionListener (listener);
}

void SystemConfig::resized()
{
    page.setBounds (0, 0, scaledLength (1078), scaledLength (287));
    const int width = juce::jmin (page.getWidth(), getWidth() - scaledLength (64));
    // At a scale of 1, a height of 600 gives 300 - 143 = 157; a height of 300 would give 7, so the
    // minimum of 24 applies.
    const int top = juce::jmax (getHeight() / 2 - scaledLength (287) / 2, scaledLength (24));
    viewport.setBounds ((int) ((float) (getWidth() - width) * 0.5f), top, width, juce::jmax (0, getHeight() - top));
}

void SystemConfig::visibilityChanged()
{
    // Nothing on the picture stays selected while the SYSTEM tab shows.
    if (isVisible() && viewport.isVisible() && deviceImage != nullptr)
    {
        deviceImage->clearSelection();
        deviceImage->showSelectionMask ({});
    }
}
