#pragma once

#include "InputSelectorList.h"

#include <cstdint>

// An InputSelectorList framed with a title, an add button and an optional small
// toggle; a transient one accepts dropped audio files. The owner reads eventFlags,
// droppedItems and the list's selectedText when told of a change (synchronously)
// and clears the bits it handled.
class DynamicItemListComponent : public juce::Component,
                                 public juce::ChangeBroadcaster,
                                 public juce::Button::Listener,
                                 public juce::ChangeListener,
                                 public juce::DragAndDropTarget,
                                 public juce::FileDragAndDropTarget
{
public:
    enum EventBits : uint32_t
    {
        rowClickedBit = 1u << 0,
        addClickedBit = 1u << 1,
        droppedBit = 1u << 2,
        toggleClickedBit = 1u << 3
    };

    // The name only names the list ("<name>dynamicList"); the frame's own stays unset.
    DynamicItemListComponent (const juce::String& name, const juce::String& title, const juce::StringArray& defaults,
                              bool showToggle, bool acceptsDropsAndTransient);
    ~DynamicItemListComponent() override;

    bool addItem (const juce::String& text) { return list.addItem (text); }
    int getNumItems() const noexcept { return list.items.size(); }
    void selectItem (int index) { list.selectItem (index); }
    void selectItemByText (const juce::String& text);
    int getSelectedIndex() const { return list.getSelectedRow (0); }
    void refreshItems() { list.refreshItems(); }
    void setTitleTooltip (const juce::String& text) { titleLabel.setTooltip (text); }
    void setAddButtonTooltip (const juce::String& text) { addButton.setTooltip (text); }

    // Audio files are known by their extension, in any letter case.
    static bool isAudioFilePath (const juce::String& path);

    InputSelectorList& getList() noexcept { return list; }
    juce::ToggleButton& getToggle() noexcept { return toggle; }
    juce::DrawableButton& getAddButton() noexcept { return addButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    uint32_t eventFlags = 0;
    juce::StringArray droppedItems;

private:
    void report (uint32_t bit);

    juce::Label titleLabel;
    juce::DrawableButton addButton;
    InputSelectorList list;
    juce::ToggleButton toggle;
    const bool acceptsDrops;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicItemListComponent)
};
