#include "SelectionContainer.h"

SelectionContainer::~SelectionContainer()
{
    clear();
}

void SelectionContainer::addSelectableComponent (juce::Component* component)
{
    if (component != nullptr)
        selectableComponents.addIfNotAlreadyThere (component);
}

void SelectionContainer::clear()
{
    selection.deselectAll();
    // deselectAll only queues the change message; listeners expect to hear it now.
    selection.dispatchPendingMessages();
    selectableComponents.clearQuick();
    selectableComponents.minimiseStorageOverheads();
}
