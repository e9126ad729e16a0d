#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The ready-made menu of item actions of the profile and mic profile browsers.
class BrowserItemActionMenu
{
public:
    enum Item
    {
        newProfile = 1,
        duplicate,
        rename,
        remove,
        save,
        importLegacy,
        exportItem,
        openFileLocation
    };

    BrowserItemActionMenu();
    ~BrowserItemActionMenu();

    // Ids outside 1 to 8 get an empty name.
    void addItem (int id);
    // Shows the menu and waits; the chosen id or 0.
    int show();
    juce::PopupMenu& getMenu() noexcept { return menu; }
    static juce::String itemName (int id);

private:
    juce::PopupMenu menu;
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserItemActionMenu)
};
