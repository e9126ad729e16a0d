#include "DragDropToggleButton.h"

#include "StaticItemListComponent.h"

DragDropToggleButton::DragDropToggleButton (const juce::String& nameOfComponent) : juce::Button (nameOfComponent)
{
    setClickingTogglesState (true);
}

bool DragDropToggleButton::descriptionIsAccepted (const juce::String& description, const juce::StringArray& accepted)
{
    for (const auto& text : accepted)
        if (description.contains (text))
            return true;

    return false;
}

void DragDropToggleButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        rightClicked = true;
    }
    else
    {
        if (dragEnabled)
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
                container->startDragging (getButtonText() + internalDragSuffix, this, juce::ScaledImage(), false);

        if (e.getNumberOfClicks() > 1)
            doubleClicked = true;
    }

    // Last, so that a right click or a double click still toggles and reaches the list.
    juce::Button::mouseDown (e);
}

bool DragDropToggleButton::isInterestedInDragSource (const SourceDetails& details)
{
    // The drag starts on the press, so a plain click would otherwise drop the row
    // onto itself and report a drop the user never made.
    if (details.sourceComponent.get() == this)
        return false;

    return acceptsDrops && descriptionIsAccepted (details.description.toString(), acceptedDescriptions);
}

void DragDropToggleButton::itemDragEnter (const SourceDetails&)
{
    dragOver = true;
    repaint();
}

void DragDropToggleButton::itemDragExit (const SourceDetails&)
{
    dragOver = false;
    repaint();
}

void DragDropToggleButton::itemDropped (const SourceDetails& details)
{
    if (auto* list = findParentComponentOfClass<StaticItemListComponent>())
        list->itemDroppedOnItem (details.description.toString(), getName());

    dragOver = false;
    repaint();
}
