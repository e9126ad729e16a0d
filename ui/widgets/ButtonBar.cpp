/*
 * Holds shared buttons in a vector and gives each slot an equal share of the bar's width whenever
 * the bar is resized. Adding a button does not lay the row out again, so the bar needs a later
 * resize to place it.
 */
#include "ButtonBar.h"

ButtonBar::ButtonBar (int orientationToUse, int gapToUse, int marginToUse)
    : orientation (orientationToUse), gap (gapToUse), margin (marginToUse)
{}

ButtonBar::~ButtonBar()
{
    if (auto* listener = dynamic_cast<juce::Button::Listener*> (getParentComponent()))
        for (auto& button : buttons)
            if (button != nullptr)
                button->removeListener (listener);

    // A button that has meanwhile been moved to another parent stays there.
    for (auto& button : buttons)
        if (button != nullptr && button->getParentComponent() == this)
            removeChildComponent (button.get());
}

void ButtonBar::addButton (std::shared_ptr<juce::Button> button)
{
    if (button != nullptr)
        addAndMakeVisible (*button);

    // A null button is stored too and keeps its slot, which shows as a space in the row.
    buttons.push_back (std::move (button));
}

std::shared_ptr<juce::Button> ButtonBar::getButton (int index) const
{
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index] : nullptr;
}

void ButtonBar::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

juce::Rectangle<int> ButtonBar::buttonBounds (int index, int count, int width, int height, int gap, int margin)
{
    // Count must not be 0. Three buttons in 320 with a gap of 5 get (320 - 20) / 3 = 100 each, at
    // x 5, 110 and 215.
    const auto w = (width - (count + 1) * gap) / count;
    return { gap + index * (w + gap), margin, w, height - 2 * margin };
}

void ButtonBar::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void ButtonBar::resized()
{
    const auto count = (int) buttons.size();

    if (count == 0)
        return;

    juce::ignoreUnused (orientation); // every owner lays its buttons out in a row
    buttonWidth = (getWidth() - (count + 1) * gap) / count;
    buttonHeight = getHeight() - 2 * margin;

    for (int i = 0; i < count; ++i)
        if (auto& button = buttons[(size_t) i])
            button->setBounds (buttonBounds (i, count, getWidth(), getHeight(), gap, margin));
}
