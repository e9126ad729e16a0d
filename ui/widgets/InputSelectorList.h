#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A list box of texts the user selects, renames and deletes. Unless transient, it
// keeps its rows in the user settings under "<component name>Strings" and refuses
// a text it already holds (letter case ignored). A left click on a row sends a
// synchronous change message; a rename from the context menu an asynchronous one.
class InputSelectorList : public juce::ListBox,
                          public juce::ChangeBroadcaster,
                          public juce::ListBoxModel
{
public:
    enum MenuChoice
    {
        noChoice = 0,
        renameChoice = 1,
        deleteChoice = 2
    };

    // Asks the user for a row's new text, starting from the current one; false
    // when cancelled. Without one installed, a plain modal text prompt asks.
    using RenamePrompt = std::function<bool (juce::Component& list, juce::String& text)>;
    static void setRenamePrompt (RenamePrompt prompt);

    InputSelectorList (const juce::String& nameOfComponent, const juce::StringArray& defaults, bool isTransient);
    ~InputSelectorList() override;

    bool addItem (const juce::String& text);
    bool renameItem (int index, const juce::String& text);
    void deleteItem (int index);
    void refreshItems();
    void saveItems();
    void selectItem (int index);
    void selectItemByText (const juce::String& text);

    juce::String getSettingsKey() const { return getName() + "Strings"; }
    bool isTransient() const noexcept { return transient; }

    // What the context menu does once the user chose; also stores the rows.
    void handleMenuChoice (int row, int choice);

    int getNumRows() override { return items.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;

    juce::StringArray items;
    juce::StringArray defaults;
    juce::String selectedText;
    int hoverRow = -1;

private:
    bool refuseDuplicate (const juce::String& text, const juce::String& title) const;
    void showContextMenu (int row);

    const bool transient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputSelectorList)
};
