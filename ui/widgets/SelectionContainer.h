#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The device picture's list of selectable elements and the selection among them.
// It is never shown; the picture selects and deselects through `selection`.
class SelectionContainer : public juce::Component
{
public:
    SelectionContainer() = default;
    ~SelectionContainer() override;

    // Ignores null and components already listed.
    void addSelectableComponent (juce::Component* component);
    // Deselects everything, telling the selection's listeners before returning,
    // then forgets the selectable components.
    void clear();

    const juce::Array<juce::Component*>& getSelectableComponents() const noexcept { return selectableComponents; }

    juce::Array<juce::Component*> selectableComponents;
    juce::SelectedItemSet<juce::Component*> selection;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SelectionContainer)
};
