#pragma once

#include "ListButton.h"

#include <cstdint>

// A titled, scrollable column of toggle rows. The owner listens as a change
// listener and reads selectedIndex, eventFlags, droppedDescription and dropIndex,
// clearing the flag bits it has handled. Change messages are synchronous.
class StaticItemListComponent : public juce::Component,
                                public juce::Button::Listener,
                                public juce::ChangeBroadcaster
{
public:
    enum EventBits : uint32_t
    {
        rightClickBit = 1u << 0,
        doubleClickBit = 1u << 1,
        dropBit = 1u << 2
    };

    struct Layout
    {
        juce::Rectangle<int> title, viewport, content;
        juce::Array<juce::Rectangle<int>> rows; // one per visible row
    };

    // The name is not kept; the list's component name stays unset.
    StaticItemListComponent (const juce::String& name, const juce::String& title, bool notifyFirstSelection,
                             bool radioMode, bool unusedFlag, bool itemsDraggable);
    ~StaticItemListComponent() override;

    void addItem (const juce::String& nameOfComponent, const juce::String& text);
    ListButton* getItem (int index) const;
    int getNumItems() const noexcept { return rows.size(); }

    // Out-of-range indexes do nothing.
    void selectItem (int index, juce::NotificationType notification);
    void deselectItem (int index);
    // Shows the item at the index as chosen without notification, or no item at all when
    // none has that index.
    void showOnly (int index);
    void hideItem (int index);
    void showAllItems();
    int getNumVisibleItems() const;
    void setItemText (int index, const juce::String& text);
    void setTitleTooltip (const juce::String& text);
    void setItemTooltip (const juce::String& nameOfComponent, const juce::String& text);
    void setItemIcons (const juce::OwnedArray<juce::XmlElement>& svgDocuments);
    void setAcceptedDropDescriptions (const juce::StringArray& descriptions);

    // Called by a row that received a drop.
    void itemDroppedOnItem (const juce::String& description, const juce::String& nameOfComponent);

    static Layout computeLayout (int width, int height, bool hasTitle, int visibleRows);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Viewport& getViewport() const noexcept { return viewport; }

    int selectedIndex = 0;
    uint32_t eventFlags = 0;
    juce::String droppedDescription;
    int dropIndex = -1;

private:
    bool isValidIndex (int index) const noexcept { return juce::isPositiveAndBelow (index, rows.size()); }

    juce::Label titleLabel;
    juce::OwnedArray<ListButton> rows;
    juce::Viewport viewport;
    juce::Component viewportContent;
    bool notifyFirstSelection;
    bool radioMode;
    bool unusedFlag;
    bool itemsDraggable;
    bool acceptsDrops = false;
    juce::StringArray acceptedDescriptions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticItemListComponent)
};
