/*
 * Offers a popup menu whose entries are picked by number: ids 1 to 8 index a fixed name table,
 * translated once at construction, and the same id comes back from show.
 */
#include "BrowserItemActionMenu.h"

#include "core/TranslationManager.h"

#include "ui/lookandfeel/PopUpMenuLookAndFeel.h"

namespace
{
// In the order of the Item enum: rename is 3 and reads index 2, "Rename".
const char* const browserItemNames[] = { "New Profile", "Duplicate",       "Rename", "Delete",
                                         "Save",        "Import (legacy)", "Export", "Open File Location" };
}

BrowserItemActionMenu::BrowserItemActionMenu()
{
    for (const auto* name : browserItemNames)
        names.add (translateText (name));
    menu.setLookAndFeel (PopUpMenuLookAndFeel::getInstance());
}

BrowserItemActionMenu::~BrowserItemActionMenu()
{
    menu.setLookAndFeel (nullptr);
}

// Gives the untranslated name, unlike the menu entries.
juce::String BrowserItemActionMenu::itemName (int id)
{
    return id >= 1 && id <= 8 ? juce::String (browserItemNames[id - 1]) : juce::String();
}

void BrowserItemActionMenu::addItem (int id)
{
    menu.addItem (id, id >= 1 && id <= names.size() ? names[id - 1] : juce::String(), true, false);
}

int BrowserItemActionMenu::show()
{
    return menu.show();
}
